#include "engine/userfile.h"

#include "platform/files.h"

#include <QFileInfo>

namespace corvex {

bool saveUserFile(const QString& path, std::span<const std::uint8_t> data) {
  // Another program of the suite may save into the same user folder.
  lexor::FolderLock lock(QFileInfo(path).absolutePath());
  if (!lock.locked()) return false;
  return lexor::saveFile(path, data);
}

}  // namespace corvex
