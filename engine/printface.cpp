#include "engine/printface.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace corvex {

namespace {
constexpr char kFace[] = "Qelktprn.ttf";
constexpr std::uint64_t kMaxFontBytes = 64ull << 20;
}  // namespace

QString userFontFolder() { return QDir::cleanPath(lexor::userDataHome() + QStringLiteral("/fonts")); }

FaceInstall installPrintFace() {
  const QString source = QDir(lexor::programFolder()).filePath(QStringLiteral("font/") + QLatin1String(kFace));
  if (!QFileInfo(source).isFile()) return FaceInstall::NoSource;
  const lexor::ReadResult face = lexor::readFile(source, kMaxFontBytes);
  if (!face || face.data.empty()) return FaceInstall::NoSource;
  const QString folder = userFontFolder();
  const QString target = QDir(folder).filePath(QLatin1String(kFace));
  // Start-up reads the installed copy only when it could be the same face.
  const QFileInfo installed(target);
  if (installed.isFile() && installed.size() == static_cast<qint64>(face.data.size())) {
    const lexor::ReadResult there = lexor::readFile(target, kMaxFontBytes);
    if (there && there.data == face.data) return FaceInstall::AlreadyThere;
  }
  if (!QDir().mkpath(folder) || !lexor::saveFile(target, face.data)) return FaceInstall::Failed;
  return FaceInstall::Copied;
}

}  // namespace corvex
