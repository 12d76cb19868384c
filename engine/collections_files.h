#pragma once
// File helpers shared by the card, notebook, user-book and root functions.
// Names come from the engine interface as GBK bytes and are looked up without
// regard to letter case; every replacement goes through lexor::AtomicFile.
#include "platform/files.h"
#include "platform/records.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvex::coll {

// Path of a name given by the caller (GBK, '\' or '/'), case-insensitively matched.
QString pathOf(std::string_view gbkName);
QString pathOf(const QString& name);

// Whole file, or nullopt when it cannot be opened or read.
std::optional<lexor::Bytes> readAll(const QString& path);
bool exists(const QString& path);
// Deletes files of one folder (or of sibling folders) as one transaction of
// the save helper, under their folders' locks: a crash leaves all or none.
// Missing files are skipped.
bool removeFiles(const QStringList& paths);

// Replaces a file with bytes through the save helper.
bool replaceFile(const QString& path, std::span<const std::uint8_t> bytes);
// Appends by replacing the file with its old bytes followed by `more`; a missing
// file is created when createMissing is set. A failure leaves the old file whole.
bool appendFile(const QString& path, std::span<const std::uint8_t> more, bool createMissing);

// The lock of path's folder, held while the returned object lives (check
// locked()). A change that reads records and commits them back takes it
// exclusively before its first read, so that no save of another program falls
// between; a reader of files that change together takes it shared, so that it
// reads one committed set. The saves made inside hold it once more (see
// lexor::FolderLock); none can be made inside a shared hold.
lexor::FolderLock lockFolderOf(const QString& path,
                               lexor::FolderLock::Mode mode = lexor::FolderLock::Mode::Exclusive);

// Commits a save that was written over several calls, under its folder's lock.
bool commitLocked(lexor::AtomicFile& file);

// Several files replaced together as one transaction of the save helper
// (lexor::replaceFiles, one per folder): a failure or a crash at any moment
// leaves the whole old set or the whole new one.
class ReplaceSet {
 public:
  // Saves of user files hold the folder locks; a build of shipped data does not.
  explicit ReplaceSet(bool lockFolders = true) : m_lock(lockFolders) {}
  void add(const QString& path, lexor::Bytes bytes);
  bool commit();

 private:
  std::vector<std::pair<QString, lexor::Bytes>> m_files;
  bool m_lock;
};

// 32-bit little-endian arrays (indexes, tags, card ids).
lexor::Bytes i32Bytes(std::span<const std::int32_t> values);
std::vector<std::int32_t> i32Values(std::span<const std::uint8_t> bytes);

// Text up to its first CR or LF.
std::string_view firstLine(std::string_view s);

}  // namespace corvex::coll
