/*
 * Resolves caller names to paths, reads whole files under the record-file size cap, and saves,
 * appends, removes or replaces files under their folders' locks. FolderLocks sorts and
 * deduplicates the folders it locks, so every helper here takes its locks in one order, and each
 * lock is held until the helper returns. ReplaceSet collects whole files, then commits them as one
 * replacement per folder. The i32 helpers convert between int32 arrays and their byte form.
 */
#include "engine/collections_files.h"

#include "engine/userfile.h"
#include "platform/fileset.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace corvex::coll {

QString pathOf(std::string_view gbkName) { return lexor::resolveGbkPath(gbkName); }
QString pathOf(const QString& name) { return lexor::resolvePath(name); }

std::optional<lexor::Bytes> readAll(const QString& path) {
  lexor::ReadResult r = lexor::readFile(path, kMaxRecordFileBytes);
  if (!r) return std::nullopt;
  return std::move(r.data);
}

bool exists(const QString& path) { return QFileInfo(path).isFile(); }

namespace {

// Another program of the suite may save into the same folders: each save
// holds the lock of every folder it writes into, taken in one order.
class FolderLocks {
 public:
  // Sorting means two saves that share folders always lock them in the same order;
  // removeDuplicates keeps a folder from being locked twice. One failed lock clears m_ok, but the
  // locks already taken stay held until the object dies.
  explicit FolderLocks(QStringList folders) {
    folders.removeDuplicates();
    folders.sort();
    for (const QString& f : folders) {
      m_locks.push_back(std::make_unique<lexor::FolderLock>(f));
      if (!m_locks.back()->locked()) m_ok = false;
    }
  }
  bool ok() const { return m_ok; }

 private:
  std::vector<std::unique_ptr<lexor::FolderLock>> m_locks;
  bool m_ok = true;
};

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace

lexor::FolderLock lockFolderOf(const QString& path, lexor::FolderLock::Mode mode) {
  return lexor::FolderLock(folderOf(path), 5000, mode);
}

bool removeFiles(const QStringList& paths) {
  QStringList folders;
  for (const QString& p : paths) folders << folderOf(p);
  FolderLocks lock(folders);
  return lock.ok() && lexor::removeTogether(std::vector<QString>(paths.begin(), paths.end()));
}

bool replaceFile(const QString& path, std::span<const std::uint8_t> bytes) {
  FolderLocks lock({folderOf(path)});
  return lock.ok() && lexor::saveFile(path, bytes);
}

// The old file is read whole and saved again with `more` after it. A read failure, or a missing
// file with createMissing unset, returns false before anything is written.
bool appendFile(const QString& path, std::span<const std::uint8_t> more, bool createMissing) {
  FolderLocks lock({folderOf(path)});
  if (!lock.ok()) return false;
  lexor::Bytes all;
  if (exists(path)) {
    auto old = readAll(path);
    if (!old) return false;
    all = std::move(*old);
  } else if (!createMissing) {
    return false;
  }
  all.insert(all.end(), more.begin(), more.end());
  return lexor::saveFile(path, all);
}

// If the lock fails, the pending save is discarded and false is returned.
bool commitLocked(lexor::AtomicFile& file) {
  FolderLocks lock({folderOf(file.target())});
  if (!lock.ok()) {
    file.discard();
    return false;
  }
  return file.commit();
}

void ReplaceSet::add(const QString& path, lexor::Bytes bytes) {
  m_files.emplace_back(path, std::move(bytes));
}

bool ReplaceSet::commit() {
  QStringList folders;
  for (const auto& f : m_files) folders << folderOf(f.first);
  // With m_lock unset, the empty list takes no lock and ok() stays true.
  FolderLocks lock(m_lock ? folders : QStringList());
  if (!lock.ok()) return false;
  // One transaction per folder: the journal that finishes it lives beside its files.
  folders.removeDuplicates();
  bool ok = true;
  for (const QString& folder : folders) {
    std::vector<lexor::FileReplacement> set;
    for (const auto& [path, bytes] : m_files)
      if (folderOf(path) == folder) set.push_back({path, std::span<const std::uint8_t>(bytes)});
    // The call comes before `&& ok`, so every folder is still replaced after one fails; the result
    // is false if any folder failed.
    ok = lexor::replaceFiles(set) && ok;
  }
  return ok;
}

lexor::Bytes i32Bytes(std::span<const std::int32_t> values) {
  lexor::RecordWriter w(values.size() * 4);
  for (std::int32_t v : values) w.i32(v);
  return w.take();
}

// Only whole 4-byte values are read: 10 bytes give 2 values, and the last 2 bytes are dropped.
std::vector<std::int32_t> i32Values(std::span<const std::uint8_t> bytes) {
  std::vector<std::int32_t> out(bytes.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::int32_t>(lexor::getU32(bytes.data() + 4 * i));
  return out;
}

std::string_view firstLine(std::string_view s) {
  // "ab\r\ncd" gives "ab"; text with no CR or LF is returned whole.
  std::size_t cut = s.find_first_of("\r\n");
  return cut == std::string_view::npos ? s : s.substr(0, cut);
}

}  // namespace corvex::coll
