#pragma once
// Reading and replacing files safely.
//
// Every rewrite of a user file goes through AtomicFile / saveFile: the new
// content goes to a temporary file in the same folder, every write is checked,
// the file is flushed and synced, renamed over the target and the folder is
// synced. A failed save leaves the old file as it was and no temporary behind.
//
// A save killed before its rename leaves its temporary file: it is named
// ".<target>~save.<pid>.XXXXXX" and holds an flock while it is written. The
// next save of the same target removes such files while it holds the
// folder's lock, as does removeStaleSaveFiles for a whole folder; a file whose
// writer still lives (its process, or its lock in this process) is left alone.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexor {

// CannotOpen: missing or not to be opened; NotRegularFile: a folder, FIFO,
// socket or device, refused without waiting on it; Unfinished: the folder
// holds a set of files a crash left half replaced, which cannot be finished
// here now (a read-only folder, a writer that never lets go): read, it could
// give a mixed set.
enum class ReadError { None, CannotOpen, CannotRead, TooLarge, NotRegularFile, Unfinished };

struct ReadResult {
  ReadError error = ReadError::None;
  std::vector<std::uint8_t> data;
  explicit operator bool() const { return error == ReadError::None; }
};

// Reads a whole file, refusing anything larger than maxBytes. Only regular
// files are read; the open never blocks (a FIFO without a writer). A journal
// left in the file's folder (one of the suite's folders) is finished first.
ReadResult readFile(const QString& path, std::uint64_t maxBytes = 256ull << 20);
// The same for a file the learner chose (a word list, a .gds file, a backup
// to restore): capped, regular files only, never blocking, and nothing in
// its folder is recovered, written or deleted.
ReadResult readChosenFile(const QString& path, std::uint64_t maxBytes);
// The first maxBytes of a file at most (all of a shorter one), same rules.
ReadResult readFileStart(const QString& path, std::uint64_t maxBytes);
// Reads up to len bytes at offset of the open file fd, again after an
// interruption: the bytes read, fewer at the file's end or on an error.
std::size_t readAt(int fd, void* out, std::size_t len, std::uint64_t offset);

// Opens file (by its fileName()) for reading under the same rules as
// readFile: a regular file only, and the open never waits on a FIFO. For
// readers that keep a handle and seek. False when it cannot be opened.
bool openForReading(QFile& file, QIODevice::OpenMode extra = {});
// openForReading for a file the learner chose: no recovery in its folder.
bool openChosenForReading(QFile& file);

// Why a file met in a folder listing was left behind.
enum class Refusal { BadName, Link, NotRegularFile, TooLarge, Damaged, CannotRead, CannotWrite };
struct RefusedFile {
  QString name;  // as listed
  Refusal why;
};
using RefusedFiles = std::vector<RefusedFile>;
Refusal refusalOf(ReadError e);
// What stops the entry `name` of `folder` from being read as a file of that
// folder: a name that is no single path component, a symbolic link leading
// out of the folder, anything but a regular file, more than maxBytes.
// Nothing when it can be read (it may still fail to).
std::optional<Refusal> screenListedFile(const QString& folder, const QString& name, std::uint64_t maxBytes);

// Calls each(name, type, folderFd) for every entry of folder but "." and "..";
// type is the listing's DT_ value (DT_UNKNOWN where the file system does not
// say) and folderFd the open folder, for fstatat and unlinkat. The listing
// goes through a buffer on the stack: folders are listed for every file the
// suite saves or looks up in another case, and opendir's heap buffer was a
// large part of that. False when the folder cannot be opened.
template <class Each>
bool forEachEntry(const char* folder, Each&& each);

// Size of a file, or -1 when it does not exist or is not a regular file.
std::int64_t fileSize(const QString& path);

class AtomicFile {
 public:
  explicit AtomicFile(QString target);
  ~AtomicFile();  // an uncommitted file is discarded
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool open();
  bool write(const void* data, std::size_t len);
  bool write(std::string_view s) { return write(s.data(), s.size()); }
  bool write(std::span<const std::uint8_t> b) { return write(b.data(), b.size()); }
  // Overwrites bytes already written (sizes in a header known only at the end).
  bool writeAt(std::uint64_t offset, const void* data, std::size_t len);
  // Flush and sync the temporary, keeping it open and locked (the first half
  // of commit, for a set of files committed together).
  bool sync();
  // From now on neither a failed commit nor a discard removes the temporary:
  // a journal names it, and whoever finishes the journal renames it.
  void keepTemporary() { m_keep = true; }
  // Flush, sync, rename over the target, sync the folder.
  bool commit();
  // Rename over the target without waiting for the disk: for a cache, which
  // a crash may lose (its old content or an empty file stays) but which no
  // reader sees half written.
  bool commitUnsynced();
  void discard();
  bool failed() const { return m_failed; }
  // The system's error number of the step that failed (ENOSPC for a full
  // disk); 0 when nothing failed or the step gave none.
  int error() const { return m_error; }
  const QString& target() const { return m_target; }
  const QString& tempPath() const { return m_temp; }

  // Test hook: the next saves fail once this many bytes were written in total
  // (-1 switches it off). Lets tests show that a failure midway keeps old files.
  static void setFailAfterBytesForTesting(std::int64_t bytes);
  // Test hook: fail at commit (rename) time.
  static void setFailCommitForTesting(bool fail);

 private:
  // The rename over the target, after a sync of the file and followed by one
  // of its folder when `durable`.
  bool renameOverTarget(bool durable);

  QString m_target;
  QString m_folder;  // the target's folder, absolute
  QString m_temp;
  QByteArray m_tempBytes, m_targetBytes;  // the temporary and the target (in m_folder) as the system spells them
  int m_fd = -1;
  bool m_failed = false;
  int m_error = 0;
  bool m_committed = false;
  bool m_synced = false;
  bool m_keep = false;
};

// Removes the temporary files of killed saves in folder (all targets), when
// the folder's lock can be had at once. The number of files removed.
int removeStaleSaveFiles(const QString& folder);

// An empty folder beside target, named as a temporary of the save helper: a
// whole folder is built there and renamed into place last. One left by a
// process that is gone is removed as its stale temporaries are. Empty when it
// cannot be made.
QString makeScratchFolder(const QString& target);

// True when name is a temporary file of the save helper for target (a file
// name, no folder); any target when target is empty.
bool isSaveTempName(const QString& name, const QString& target = QString());

// Why a write failed, as the learner is told it: the usual causes in words
// of ours ("磁盘空间不足" for ENOSPC), any other as the system says it.
QString writeErrorText(int error);

// Writes all of data to path through AtomicFile.
bool saveFile(const QString& path, std::span<const std::uint8_t> data);
bool saveFile(const QString& path, std::string_view data);
// The same through commitUnsynced: for a cache file.
bool saveCacheFile(const QString& path, std::string_view data);

// The lock file of a folder. Two programs may write one user folder: a change
// that reads records and commits them back holds it exclusively from the read
// to the commit, so that no update of the other program is lost; a reader of
// files that change together holds it shared, so that it sees one committed set.
// It is re-entrant in a thread: a lock the thread holds is held once more, never
// taken through a second open of the lock file (flock would wait for this
// thread's own lock, a different open file description). A thread holding it
// shared that asks for it exclusively is refused at once (locked() false): flock
// would let go of the shared lock first, and two such readers would wait for
// each other.
// The lock file ".lexor.lock" is opened without following a link and must be
// a regular file; one this user cannot write (made by a run as root) is
// locked through a read-only descriptor. A lock file that cannot serve (a
// folder, a link, a folder where it cannot be made) is reported once per
// process through messages(), naming it.
class FolderLock {
 public:
  enum class Mode { Exclusive, Shared };
  explicit FolderLock(const QString& folder, int timeoutMs = 5000, Mode mode = Mode::Exclusive);
  ~FolderLock();
  bool locked() const { return m_fd >= 0; }
  // True when this thread holds the lock of folder, in either mode.
  static bool heldHere(const QString& folder);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int m_fd = -1;
  std::uint64_t m_device = 0, m_inode = 0;  // the folder, while locked
};

}  // namespace lexor

// ---- forEachEntry ----
namespace lexor::detail {
int openFolderForListing(const char* folder);
// The next entries of fd into buf (getdents64): bytes filled, 0 at the end, <0 on error.
long readEntries(int fd, char* buf, std::size_t size);
void closeFolder(int fd);
struct RawEntry {
  std::uint64_t ino;
  std::int64_t off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};
}  // namespace lexor::detail

template <class Each>
bool lexor::forEachEntry(const char* folder, Each&& each) {
  const int fd = detail::openFolderForListing(folder);
  if (fd < 0) return false;
  alignas(8) char buf[8192];
  for (;;) {
    const long n = detail::readEntries(fd, buf, sizeof buf);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      const auto* e = reinterpret_cast<const detail::RawEntry*>(buf + at);
      at += e->reclen;
      const char* name = buf + (at - e->reclen) + offsetof(detail::RawEntry, name);
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      each(name, e->type, fd);
    }
  }
  detail::closeFolder(fd);
  return true;
}
