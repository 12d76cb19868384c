/*
 * Saves user files under their folder's lock. saveUserFile always takes the lock;
 * saveMissingUserFile takes it only when heldHere says it is not already held, then saves only
 * when the file is still absent.
 */
#include "engine/userfile.h"

#include "platform/files.h"

#include <QFileInfo>
#include <optional>

namespace corvex {

bool saveUserFile(const QString& path, std::span<const std::uint8_t> data) {
  // Another program of the suite may save into the same user folder.
  lexor::FolderLock lock(QFileInfo(path).absolutePath());
  if (!lock.locked()) return false;
  return lexor::saveFile(path, data);
}

bool saveMissingUserFile(const QString& path, std::span<const std::uint8_t> data) {
  const QString folder = QFileInfo(path).absolutePath();
  std::optional<lexor::FolderLock> lock;
  if (!lexor::FolderLock::heldHere(folder)) {
    lock.emplace(folder);
    if (!lock->locked()) return false;
  }
  // A size of 0 or more means the file already exists, so it is kept unchanged and reported as
  // present.
  if (lexor::fileSize(path) >= 0) return true;
  return lexor::saveFile(path, data);
}

}  // namespace corvex
