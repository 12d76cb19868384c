#include "suitekit/userfolderuse.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexkit {

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

QByteArray markPath(const QString& folder) {
  return QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kInUseFile)));
}

// Whether the mark at path is one this user's programs go by. Root's
// programs go by any mark (root opens and locks every file, so an upgrade run
// as root still keeps out of a folder the learner works in); anyone else's
// only by marks of their own: a mark another user made (a run as root, with
// any mode, perhaps still held by that run) is not this learner's upgrader's.
bool foreignMark(const struct stat& st) { return ::getuid() != 0 && st.st_uid != ::getuid(); }

// Puts a new, empty mark of this user's in the place of another user's: made
// under a name of its own in the folder and renamed over it. False when the
// folder cannot take it (then nothing of this user's can mark the folder).
bool replaceForeignMark(const QString& folder, const QByteArray& path) {
  QByteArray tmpl = QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kInUseFile))) + ".XXXXXX";
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool made = ::fchmod(fd, 0644) == 0;
  ::close(fd);
  // Looked at once more just before: another program of this user's may
  // have put its own mark there meanwhile, and that one stays.
  struct stat st {};
  const bool stillForeign = ::lstat(path.constData(), &st) != 0 || foreignMark(st);
  if (!made || !stillForeign || ::rename(tmpl.constData(), path.constData()) != 0) {
    ::unlink(tmpl.constData());
    return made && !stillForeign;
  }
  return true;
}

// The mark file, never through a link and only a regular file (a FIFO does
// not hang the open); one this user cannot write is opened read-only, which
// flock takes as well. Another user's mark is first replaced by one of this
// user's.
int openMarkFile(const QString& folder, const QByteArray& path) {
  struct stat st {};
  if (::lstat(path.constData(), &st) == 0 && foreignMark(st) && !replaceForeignMark(folder, path)) return -1;
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | kOpenFlags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) fd = ::open(path.constData(), O_RDONLY | kOpenFlags);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || foreignMark(st)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True when path still names the file open as fd: a lock taken on a mark
// that was replaced meanwhile marks nothing.
bool stillTheMark(int fd, const QByteArray& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

UserFolderUse::UserFolderUse(const QString& folder, Mode mode) {
  const QByteArray path = markPath(folder);
  // A few rounds: another program of this user's may replace a foreign mark
  // between this one's open and its lock.
  for (int round = 0; round < 3; ++round) {
    const int fd = openMarkFile(folder, path);
    if (fd < 0) return;
    int r;
    do {
      r = ::flock(fd, (mode == Mode::Alone ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
      ::close(fd);
      return;
    }
    if (stillTheMark(fd, path)) {
      m_fd = fd;
      return;
    }
    ::close(fd);
  }
}

UserFolderUse& UserFolderUse::operator=(UserFolderUse&& other) noexcept {
  if (this != &other) {
    release();
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

void UserFolderUse::release() {
  if (m_fd < 0) return;
  ::close(m_fd);  // closing the only descriptor drops the lock
  m_fd = -1;
}

bool userFolderInUse(const QString& folder) {
  const QByteArray path = markPath(folder);
  const int fd = ::open(path.constData(), O_RDONLY | kOpenFlags);
  if (fd < 0) return false;  // never marked
  struct stat st {};
  if (::fstat(fd, &st) != 0 || foreignMark(st)) {
    ::close(fd);  // another user's mark: this user's programs replace it
    return false;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  ::close(fd);
  return r != 0;
}

bool markUserFolderInUse(const QString& folder) {
  static UserFolderUse mark;
  static QString marked;
  if (folder.isEmpty()) {
    mark.release();
    marked.clear();
    return true;
  }
  // Never let go of a folder before the next one is ours: between the two an
  // upgrade could take the one we go back to.
  const QString path = QDir(folder).canonicalPath();
  if (mark.held() && path == marked) return true;
  UserFolderUse next(folder, UserFolderUse::Mode::Shared);
  if (!next.held()) return false;
  mark = std::move(next);
  marked = path;
  return true;
}

}  // namespace lexkit
