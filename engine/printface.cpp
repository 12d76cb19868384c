#include "engine/printface.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace corvex {

namespace {
constexpr char kFace[] = "Qelktprn.ttf";
constexpr std::uint64_t kMaxFontBytes = 64ull << 20;

// Whether two files hold the same bytes, read a block at a time side by
// side: every start compares the installed face with the program's, and
// neither is read whole for that.
bool sameContent(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!lexor::openForReading(fa, QIODevice::Unbuffered) || !lexor::openForReading(fb, QIODevice::Unbuffered))
    return false;
  const qint64 size = fa.size();
  if (size <= 0 || size != fb.size() || static_cast<std::uint64_t>(size) > kMaxFontBytes) return false;
  constexpr qint64 kBlock = 32 * 1024;
  char x[kBlock], y[kBlock];
  for (qint64 done = 0; done < size;) {
    const qint64 want = std::min(kBlock, size - done);
    if (fa.read(x, want) != want || fb.read(y, want) != want) return false;
    if (std::memcmp(x, y, static_cast<std::size_t>(want)) != 0) return false;
    done += want;
  }
  // Both ended where their sizes said: neither grew while it was read.
  return fa.read(x, 1) == 0 && fb.read(y, 1) == 0;
}
}  // namespace

QString userFontFolder() { return QDir::cleanPath(lexor::userDataHome() + QStringLiteral("/fonts")); }

FaceInstall installPrintFace() {
  const QString source = QDir(lexor::programFolder()).filePath(QStringLiteral("font/") + QLatin1String(kFace));
  if (!QFileInfo(source).isFile()) return FaceInstall::NoSource;
  const QString folder = userFontFolder();
  const QString target = QDir(folder).filePath(QLatin1String(kFace));
  if (sameContent(source, target)) return FaceInstall::AlreadyThere;
  const lexor::ReadResult face = lexor::readFile(source, kMaxFontBytes);
  if (!face || face.data.empty()) return FaceInstall::NoSource;
  if (!QDir().mkpath(folder) || !lexor::saveFile(target, face.data)) return FaceInstall::Failed;
  return FaceInstall::Copied;
}

}  // namespace corvex
