#include "files.h"

#include "files_internal.h"
#include "fileset.h"
#include "paths.h"
#include "services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lexor {
namespace {
std::atomic<std::int64_t> g_failAfter{-1};
std::atomic<bool> g_failCommit{false};

constexpr std::string_view kSaveMark = "~save.";
constexpr char kLockName[] = ".lexor.lock";

// Held while this process makes and locks a temporary file, and while it
// looks for stale ones: a file of its own between mkstemp and flock is never
// taken for stale.
std::mutex& tempMutex() {
  static std::mutex m;
  return m;
}

// Folders whose lock this thread holds, by device and inode (one stat, where
// a canonical path costs a look at every part of it): the open lock file, its
// mode and how many FolderLocks hold it. Per thread: another thread of the
// process takes the lock through its own open of the lock file and waits as
// another process would.
using FolderKey = std::pair<std::uint64_t, std::uint64_t>;
struct HeldLock {
  int fd;
  FolderLock::Mode mode;
  int depth;
};
std::map<FolderKey, HeldLock>& heldFolders() {
  thread_local std::map<FolderKey, HeldLock> folders;
  return folders;
}
std::optional<FolderKey> folderKey(const char* folder) {
  struct stat st {};
  if (::stat(folder, &st) != 0) return std::nullopt;
  return FolderKey{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string canonicalFolder(const QString& folder) {
  const QByteArray name = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
  char* real = ::realpath(name.constData(), nullptr);
  if (!real) return QFile::encodeName(QDir(folder).absolutePath()).toStdString();
  std::string out(real);
  std::free(real);
  return out;
}

bool holdsFolderLock(const std::string& folder) {
  if (heldFolders().empty()) return false;
  const auto key = folderKey(folder.c_str());
  return key && heldFolders().count(*key) > 0;
}

// The process id in a temporary file's name, 0 when the name is not one:
// "." target "~save." pid "." and six characters.
pid_t savePid(std::string_view name, std::string_view target) {
  if (name.empty() || name.front() != '.') return 0;
  const std::size_t at = name.rfind(kSaveMark);
  if (at == std::string_view::npos || at < 2 || (!target.empty() && name.substr(1, at - 1) != target)) return 0;
  const std::string_view rest = name.substr(at + kSaveMark.size());
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot < 1 || dot > 9 || rest.size() - dot - 1 != 6) return 0;
  long pid = 0;
  for (char c : rest.substr(0, dot)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// Removes name of the open folder dirFd when no living writer can have it:
// its process is gone (or it is this process) and nobody holds its lock.
// Relative to the folder's descriptor and never through a link.
bool removeIfStale(int dirFd, const std::string& dirName, const std::string& name, pid_t pid) {
  if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH)) return false;
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  // Another user's file is never ours to remove, whatever its name.
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
    ::close(fd);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    // A scratch folder (makeScratchFolder): this process may still be
    // building it; one of a process that is gone is removed.
    ::close(fd);
    return pid != ::getpid() && QDir(QFile::decodeName((dirName + '/' + name).c_str())).removeRecursively();
  }
  const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  const bool removed = stale && ::unlinkat(dirFd, name.c_str(), 0) == 0;
  ::close(fd);
  return removed;
}

// The folder a set-aside folder stood for: an old folder steps aside for a
// new one (a folder swap where the file system has no exchange) under
// ".<target>~aside~save.<pid>.XXXXXX". Empty when name is none.
constexpr std::string_view kAsideMark = "~aside";
std::string asideTarget(std::string_view name) {
  const std::size_t at = name.rfind(kSaveMark);
  if (at == std::string_view::npos || at < 1 + kAsideMark.size()) return {};
  std::string_view base = name.substr(1, at - 1);
  if (!base.ends_with(kAsideMark)) return {};
  base.remove_suffix(kAsideMark.size());
  return std::string(base);
}

bool ownFolderAt(int dirFd, const std::string& name) {
  struct stat st {};
  return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Moves what the folder `to` lacks from the folder `from` (both in dirFd)
// into it; the suite's own names (markers, temporaries) stay. False
// when something could not move.
bool moveMissingEntries(int dirFd, const std::string& from, const std::string& to) {
  const int src = ::openat(dirFd, from.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (src < 0) return false;
  const int dst = ::openat(dirFd, to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dst < 0) {
    ::close(src);
    return false;
  }
  std::vector<std::string> names;
  const int listFd = ::dup(src);
  DIR* list = listFd < 0 ? nullptr : ::fdopendir(listFd);
  if (!list) {
    if (listFd >= 0) ::close(listFd);
    ::close(dst);
    ::close(src);
    return false;
  }
  while (const dirent* e = ::readdir(list)) {
    const char* name = e->d_name;
    // The suite's markers (".lexor.lock", ".lexor.journal", the in-use
    // marker) say who works on a folder, not what it holds.
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && std::strncmp(name, ".lexor.", 7) != 0 &&
        savePid(name, {}) == 0)
      names.emplace_back(name);
  }
  ::closedir(list);
  bool ok = true;
  for (const std::string& n : names) {
    struct stat st {};
    if (::fstatat(dst, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;  // the new folder's own
    if (::renameat(src, n.c_str(), dst, n.c_str()) != 0) ok = false;
  }
  ::fsync(dst);
  ::close(dst);
  ::close(src);
  return ok;
}

// Finishes the folder moves of processes that are gone among found (the
// stale names of dirFd), and takes out of found what must stay. A move cut
// between its two renames left its target missing: the old folder had
// stepped aside only once the new one (a scratch folder of the same
// process) was whole, so the new one takes the place; without it the old
// one goes back. A set-aside folder whose target is there is the old folder
// of a move that was done: whatever the target lacks moves in first, and
// what is left goes with the other stale names. A set-aside folder is never
// removed while it may hold the only copy of what it held.
void finishSetAsideFolders(int dirFd, std::vector<std::pair<std::string, pid_t>>& found) {
  std::vector<std::pair<std::string, pid_t>> asides;
  for (const auto& f : found)
    if (!asideTarget(f.first).empty()) asides.push_back(f);
  for (const auto& [aside, pid] : asides) {
    auto drop = [&found](const std::string& name) {
      std::erase_if(found, [&](const auto& f) { return f.first == name; });
    };
    const bool gone = pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
    if (!gone) {
      drop(aside);  // its move may still be going on
      continue;
    }
    if (!ownFolderAt(dirFd, aside)) continue;  // not a folder of ours: as any stale name
    const std::string target = asideTarget(aside);
    struct stat st {};
    if (::fstatat(dirFd, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
      std::string placed;
      for (const auto& [built, builtPid] : found)
        if (builtPid == pid && built != aside && savePid(built, target) == pid && ownFolderAt(dirFd, built) &&
            ::renameat(dirFd, built.c_str(), dirFd, target.c_str()) == 0) {
          placed = built;
          break;
        }
      if (!placed.empty()) drop(placed);
      if (placed.empty()) {
        if (::renameat(dirFd, aside.c_str(), dirFd, target.c_str()) == 0) ::fsync(dirFd);
        drop(aside);
        continue;
      }
      ::fsync(dirFd);
    }
    if (::fstatat(dirFd, target.c_str(), &st, 0) != 0 || !S_ISDIR(st.st_mode) ||
        !moveMissingEntries(dirFd, aside, target))
      drop(aside);  // kept: it may hold what the target lacks
  }
}

// Removes the stale temporary files of target (a file name; all targets when
// empty) in folder. Only under the folder's lock: the one this process holds,
// or taken here without waiting; a folder without a lock file has no other
// writer that keeps to it, and is cleaned as it is.
int cleanStaleTemps(const QString& folder, const QString& target) {
  // Looking costs no lock; the lock is taken only when there is something to remove.
  const std::string dirName = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).toStdString();
  const std::string want = QFile::encodeName(target).toStdString();
  std::vector<std::pair<std::string, pid_t>> found;
  forEachEntry(dirName.c_str(), [&](const char* name, unsigned char, int) {
    if (name[0] != '.' || !std::strstr(name, "~save.")) return;
    const pid_t pid = savePid(name, want);
    if (pid > 0) found.emplace_back(name, pid);
  });
  if (found.empty()) return 0;
  // The temporaries a journal names finish its transaction: never stale. The
  // journal is this folder's, or its parent's for a set across sibling folders.
  for (const std::string& name : journalTemps(dirName))
    std::erase_if(found, [&](const auto& f) { return f.first == name; });
  if (found.empty()) return 0;
  const std::string canonical = canonicalFolder(folder);
  std::unique_ptr<FolderLock> lock;
  if (!holdsFolderLock(canonical) && ::access((canonical + '/' + kLockName).c_str(), F_OK) == 0) {
    lock = std::make_unique<FolderLock>(QFile::decodeName(canonical.c_str()), 0);
    if (!lock->locked()) return 0;
  }
  const int dirFd = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  std::lock_guard<std::mutex> g(tempMutex());
  finishSetAsideFolders(dirFd, found);
  int removed = 0;
  for (const auto& [name, pid] : found) removed += removeIfStale(dirFd, dirName, name, pid) ? 1 : 0;
  ::close(dirFd);
  return removed;
}

bool syncFolder(const QString& folder) {
  faultPoint(FaultPoint::Sync);
  int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}
}  // namespace

namespace {
// Opens a regular file for reading without waiting on it: O_NONBLOCK keeps a
// FIFO without a writer (or a device) from hanging the open, and the kind is
// checked on the open descriptor, so nothing can be swapped in between.
// recover: the file is a record of the suite, whose folder's journal is
// finished first; a file the learner chose is opened as it is.
int openRegular(const QString& path, ReadResult& r, struct stat& st, bool recover = true) {
  const QByteArray encoded = QFile::encodeName(path);
  // A set of files a crash left half replaced is finished before any is
  // read; one that cannot be finished is not read half replaced.
  if (recover && !prepareFolderOf(encoded)) {
    r.error = ReadError::Unfinished;
    return -1;
  }
  const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    r.error = ReadError::CannotOpen;
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    r.error = ReadError::CannotOpen;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    r.error = S_ISDIR(st.st_mode) ? ReadError::CannotOpen : ReadError::NotRegularFile;
    return -1;
  }
  return fd;
}

void readInto(int fd, ReadResult& r) {
  std::size_t got = 0;
  while (got < r.data.size()) {
    ssize_t n = ::read(fd, r.data.data() + got, r.data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != r.data.size()) {
    r.error = ReadError::CannotRead;
    r.data.clear();
  }
}
}  // namespace

namespace {
ReadResult readWhole(const QString& path, std::uint64_t maxBytes, bool recover) {
  ReadResult r;
  struct stat st {};
  const int fd = openRegular(path, r, st, recover);
  if (fd < 0) return r;
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    r.error = ReadError::TooLarge;
    return r;
  }
  r.data.resize(static_cast<std::size_t>(st.st_size));
  readInto(fd, r);
  return r;
}

bool openInto(QFile& file, bool recover, QIODevice::OpenMode extra) {
  if (file.fileName().isEmpty()) return false;
  ReadResult r;
  struct stat st {};
  const int fd = openRegular(file.fileName(), r, st, recover);
  if (fd < 0) return false;
  // The kind is known now: reads may block like any file's.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
}
}  // namespace

ReadResult readFile(const QString& path, std::uint64_t maxBytes) { return readWhole(path, maxBytes, true); }

ReadResult readChosenFile(const QString& path, std::uint64_t maxBytes) { return readWhole(path, maxBytes, false); }

std::size_t readAt(int fd, void* out, std::size_t len, std::uint64_t offset) {
  auto* p = static_cast<char*>(out);
  std::size_t got = 0;
  while (got < len) {
    const ssize_t n = ::pread(fd, p + got, len - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

ReadResult readFileStart(const QString& path, std::uint64_t maxBytes) {
  ReadResult r;
  struct stat st {};
  const int fd = openRegular(path, r, st);
  if (fd < 0) return r;
  r.data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), maxBytes)));
  readInto(fd, r);
  return r;
}

bool openForReading(QFile& file, QIODevice::OpenMode extra) { return openInto(file, true, extra); }

bool openChosenForReading(QFile& file) { return openInto(file, false, {}); }

Refusal refusalOf(ReadError e) {
  switch (e) {
    case ReadError::TooLarge: return Refusal::TooLarge;
    case ReadError::NotRegularFile: return Refusal::NotRegularFile;
    default: return Refusal::CannotRead;
  }
}

std::optional<Refusal> screenListedFile(const QString& folder, const QString& name, std::uint64_t maxBytes) {
  if (componentProblem(name) != NameProblem::None) return Refusal::BadName;
  const QByteArray dir = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
  const QByteArray path = dir + '/' + QFile::encodeName(name);
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) return Refusal::CannotRead;
  if (S_ISLNK(st.st_mode)) {
    // A link is followed only where it stays inside the folder.
    char* realDir = ::realpath(dir.constData(), nullptr);
    char* realFile = ::realpath(path.constData(), nullptr);
    const bool inside = realDir && realFile && std::strncmp(realFile, realDir, std::strlen(realDir)) == 0 &&
                        realFile[std::strlen(realDir)] == '/';
    std::free(realDir);
    std::free(realFile);
    if (!inside) return Refusal::Link;
    if (::stat(path.constData(), &st) != 0) return Refusal::CannotRead;
  }
  if (!S_ISREG(st.st_mode)) return Refusal::NotRegularFile;
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return Refusal::TooLarge;
  return std::nullopt;
}

std::int64_t fileSize(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

AtomicFile::AtomicFile(QString target) : m_target(std::move(target)) {}

AtomicFile::~AtomicFile() {
  if (!m_committed) discard();
}

bool AtomicFile::open() {
  // An absolute target without "//", "." or ".." parts is its folder and
  // name as written (what QFileInfo gives for it, without building one).
  const qsizetype slash = m_target.lastIndexOf(QLatin1Char('/'));
  const bool plain = slash > 0 && m_target.startsWith(QLatin1Char('/')) && !m_target.contains(QLatin1String("//")) &&
                     !m_target.contains(QLatin1String("/./")) && !m_target.contains(QLatin1String("/../")) &&
                     !m_target.endsWith(QLatin1String("/.")) && !m_target.endsWith(QLatin1String("/.."));
  QString fileName;
  if (plain) {
    m_folder = m_target.left(slash);
    fileName = m_target.mid(slash + 1);
  } else {
    const QFileInfo fi(m_target);
    m_folder = fi.absolutePath();
    fileName = fi.fileName();
  }
  const QByteArray folder = QFile::encodeName(m_folder);
  // A journal left here is finished, and stale temporaries of this target
  // removed, before this save; most saves find neither.
  if (detail::recoveryMayAct(folder.constData(), true)) {
    recoverFolder(m_folder, false);
    cleanStaleTemps(m_folder, fileName);
  }
  const QByteArray name = QFile::encodeName(fileName);
  char pid[32];
  std::snprintf(pid, sizeof pid, "%ld.XXXXXX", static_cast<long>(::getpid()));
  QByteArray tmpl;
  tmpl.reserve(folder.size() + name.size() + 48);
  tmpl.append(folder).append("/.", 2).append(name).append(kSaveMark.data(), static_cast<qsizetype>(kSaveMark.size())).append(pid);
  {
    // Locked from its first moment, so that no cleaner takes it for stale.
    std::lock_guard<std::mutex> g(tempMutex());
    m_fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (m_fd >= 0) ::flock(m_fd, LOCK_EX | LOCK_NB);
  }
  if (m_fd < 0) {
    m_error = errno;
    m_failed = true;
    return false;
  }
  m_temp = QFile::decodeName(tmpl);
  m_tempBytes = tmpl;
  m_targetBytes = folder + '/' + name;
  // Keep the permissions of the file we replace, else the usual 0644.
  struct stat st {};
  mode_t mode = 0644;
  if (::stat(m_targetBytes.constData(), &st) == 0) mode = st.st_mode & 07777;
  ::fchmod(m_fd, mode);
  return true;
}

bool AtomicFile::write(const void* data, std::size_t len) {
  if (m_fd < 0 || m_failed) return false;
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < len) {
    std::size_t chunk = len - done;
    std::int64_t limit = g_failAfter.load();
    if (limit >= 0) {
      if (limit == 0) {
        m_error = ENOSPC;  // what the hook stands for: a full disk
        m_failed = true;
        return false;
      }
      chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(limit));
    }
    ssize_t n = ::write(m_fd, p + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_error = n < 0 ? errno : ENOSPC;  // a write that takes nothing: no room
      m_failed = true;
      return false;
    }
    done += static_cast<std::size_t>(n);
    if (limit >= 0) g_failAfter.store(limit - n);
  }
  return true;
}

bool AtomicFile::writeAt(std::uint64_t offset, const void* data, std::size_t len) {
  if (m_fd < 0 || m_failed) return false;
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < len) {
    ssize_t n = ::pwrite(m_fd, p + done, len - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_error = n < 0 ? errno : ENOSPC;
      m_failed = true;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::commit() { return renameOverTarget(true); }

bool AtomicFile::commitUnsynced() { return renameOverTarget(false); }

bool AtomicFile::renameOverTarget(bool durable) {
  if (m_fd < 0 || m_failed) {
    discard();
    return false;
  }
  bool ok = !durable || m_synced || sync();
  if (ok && g_failCommit.load()) {
    ok = false;
    m_error = EIO;
  }
  // Renamed while still open and locked, so that no cleaner takes it for stale.
  if (ok) faultPoint(FaultPoint::Rename);
  if (ok) {
    ok = ::rename(m_tempBytes.constData(), m_targetBytes.constData()) == 0;
    if (!ok) m_error = errno;
  }
  ::close(m_fd);  // closing loses nothing: what was written is in the file, synced when durable
  m_fd = -1;
  if (!ok) {
    m_failed = true;
    discard();
    return false;
  }
  m_committed = true;
  if (durable) syncFolder(m_folder);
  return true;
}

bool AtomicFile::sync() {
  if (m_fd < 0 || m_failed) return false;
  faultPoint(FaultPoint::Sync);
  m_synced = ::fsync(m_fd) == 0;
  if (!m_synced) {
    m_error = errno;
    m_failed = true;
  }
  return m_synced;
}

void AtomicFile::discard() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_temp.isEmpty() && !m_committed && !m_keep) ::unlink(m_tempBytes.constData());
  m_temp.clear();
  m_tempBytes.clear();
}

QString makeScratchFolder(const QString& target) {
  const QFileInfo fi(target);
  QByteArray tmpl = QFile::encodeName(fi.absolutePath() + QLatin1String("/.") + fi.fileName()) +
                    QByteArray(kSaveMark.data(), static_cast<qsizetype>(kSaveMark.size())) +
                    QByteArray::number(::getpid()) + ".XXXXXX";
  if (!::mkdtemp(tmpl.data())) return QString();
  // The folder it replaces keeps its permissions; a new one gets the usual ones.
  struct stat st {};
  mode_t mode = 0;
  if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0777 & ~mode;
  }
  ::chmod(tmpl.constData(), mode);
  return QFile::decodeName(tmpl);
}

int removeStaleSaveFiles(const QString& folder) { return cleanStaleTemps(folder, QString()); }

namespace detail {
int openFolderForListing(const char* folder) {
  return ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
}
long readEntries(int fd, char* buf, std::size_t size) {
  for (;;) {
    const ssize_t n = ::getdents64(fd, buf, size);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}
void closeFolder(int fd) { ::close(fd); }
bool holdsFolderLock(const QString& folder) {
  return lexor::holdsFolderLock(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).toStdString());
}
std::string canonicalFolder(const QString& folder) { return lexor::canonicalFolder(folder); }
bool syncFolder(const QString& folder) { return lexor::syncFolder(folder); }
int cleanStaleTemps(const QString& folder) { return lexor::cleanStaleTemps(folder, QString()); }
bool isSaveName(std::string_view name) { return savePid(name, {}) > 0; }

void reportOnce(const QByteArray& key, const QString& text) {
  static std::mutex m;
  static std::set<QByteArray> told;
  {
    std::lock_guard<std::mutex> g(m);
    if (!told.insert(key).second) return;
  }
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) messages().show(text, MsgButtons::Ok, MsgIcon::Error);
}
}  // namespace detail

bool isSaveTempName(const QString& name, const QString& target) {
  return savePid(QFile::encodeName(name).toStdString(), QFile::encodeName(target).toStdString()) > 0;
}

void AtomicFile::setFailAfterBytesForTesting(std::int64_t bytes) { g_failAfter.store(bytes); }
void AtomicFile::setFailCommitForTesting(bool fail) { g_failCommit.store(fail); }

QString writeErrorText(int error) {
  switch (error) {
    case ENOSPC: return QStringLiteral("磁盘空间不足");
    case EDQUOT: return QStringLiteral("超出了磁盘配额");
    case EACCES:
    case EPERM: return QStringLiteral("没有写入权限");
    case EROFS: return QStringLiteral("磁盘是只读的");
    case EIO: return QStringLiteral("磁盘读写出错");
    case 0: return QStringLiteral("原因不明");
    default: return QString::fromLocal8Bit(std::strerror(error));
  }
}

bool saveFile(const QString& path, std::span<const std::uint8_t> data) {
  AtomicFile f(path);
  return f.open() && f.write(data) && f.commit();
}

bool saveFile(const QString& path, std::string_view data) {
  AtomicFile f(path);
  return f.open() && f.write(data) && f.commit();
}

bool saveCacheFile(const QString& path, std::string_view data) {
  AtomicFile f(path);
  return f.open() && f.write(data) && f.commitUnsynced();
}

namespace {
// The lock file of folder, opened for flock: never through a link, never
// anything but a regular file (a FIFO does not hang the open), made when
// missing; one this user cannot write (a run as root made it) is opened
// read-only, which flock takes as well. -1 with the reason in *why.
int openLockFileAs(const QByteArray& path, QString* why) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | kFlags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
    fd = ::open(path.constData(), O_RDONLY | kFlags);
  if (fd < 0) {
    const int error = errno;
    struct stat st {};
    if (error == ELOOP || (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)))
      *why = QStringLiteral("它是一个链接，请删除它");
    else if (error == EISDIR)
      *why = QStringLiteral("它是一个文件夹，请删除它");
    else if (error == ENOENT)
      *why = QStringLiteral("文件夹不能写入");  // missing, and cannot be made
    else
      *why = QString::fromLocal8Bit(std::strerror(error));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = S_ISDIR(st.st_mode) ? QStringLiteral("它是一个文件夹，请删除它") : QStringLiteral("它不是普通文件，请删除它");
    ::close(fd);
    return -1;
  }
  return fd;
}

// A lock file that cannot serve stops every save of its folder: the learner
// is told which file it is, once per process, rather than that saves fail.
void reportLockProblem(const QByteArray& path, const QString& text) { detail::reportOnce(path, text); }
// openLockFileAs for the lock of folder; a lock file that cannot serve is
// reported (a folder that is not there is its caller's to report).
int openLockFile(const QString& folder, const QByteArray& path) {
  QString why;
  const int fd = openLockFileAs(path, &why);
  if (fd >= 0) return fd;
  const QString problem = QStringLiteral("锁文件 %1 不能使用（%2），学习记录无法保存。").arg(QFile::decodeName(path), why);
  struct stat st {};
  if (::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)) reportLockProblem(path, problem);
  return -1;
}
}  // namespace

FolderLock::FolderLock(const QString& folder, int timeoutMs, Mode mode) {
  const auto key = folderKey(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
  if (!key) return;
  if (auto held = heldFolders().find(*key); held != heldFolders().end()) {
    if (held->second.mode == Mode::Shared && mode == Mode::Exclusive) return;
    ++held->second.depth;
    m_fd = held->second.fd;
    std::tie(m_device, m_inode) = *key;
    return;
  }
  QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".lexor.lock")));
  int fd = openLockFile(folder, path);
  if (fd < 0) return;
  const int operation = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (::flock(fd, operation | LOCK_NB) != 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return;
    }
    // A short wait: a writer of another program holds it for one save.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m_fd = fd;
  std::tie(m_device, m_inode) = *key;
  heldFolders().emplace(*key, HeldLock{fd, mode, 1});
}

FolderLock::~FolderLock() {
  if (m_fd < 0) return;
  auto held = heldFolders().find(FolderKey{m_device, m_inode});
  if (held == heldFolders().end() || --held->second.depth > 0) return;
  heldFolders().erase(held);
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
}

bool FolderLock::heldHere(const QString& folder) {
  return holdsFolderLock(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).toStdString());
}

}  // namespace lexor
