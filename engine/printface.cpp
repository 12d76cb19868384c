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

QString userFontFolder() {
  const QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // The base directory specification ignores a relative XDG_DATA_HOME.
  const QString base = !data.isEmpty() && QDir::isAbsolutePath(data) ? data : QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(base + QStringLiteral("/fonts"));
}

FaceInstall installPrintFace() {
  const QString source = QDir(lexor::programFolder()).filePath(QStringLiteral("font/") + QLatin1String(kFace));
  if (!QFileInfo(source).isFile()) return FaceInstall::NoSource;
  const lexor::ReadResult face = lexor::readFile(source, kMaxFontBytes);
  if (!face || face.data.empty()) return FaceInstall::NoSource;
  const QString folder = userFontFolder();
  const QString target = QDir(folder).filePath(QLatin1String(kFace));
  if (QFileInfo(target).isFile()) {
    const lexor::ReadResult there = lexor::readFile(target, kMaxFontBytes);
    if (there && there.data == face.data) return FaceInstall::AlreadyThere;
  }
  if (!QDir().mkpath(folder) || !lexor::saveFile(target, face.data)) return FaceInstall::Failed;
  return FaceInstall::Copied;
}

}  // namespace corvex
