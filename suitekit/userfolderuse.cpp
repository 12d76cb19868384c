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

// The mark file, never through a link and only a regular file (a FIFO does
// not hang the open); one this user cannot write (a run as root made it) is
// opened read-only, which flock takes as well.
int openMarkFile(const QByteArray& path) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | kFlags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) fd = ::open(path.constData(), O_RDONLY | kFlags);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

UserFolderUse::UserFolderUse(const QString& folder, Mode mode) {
  const QByteArray path = QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kInUseFile)));
  const int fd = openMarkFile(path);
  if (fd < 0) return;
  int r;
  do {
    r = ::flock(fd, (mode == Mode::Alone ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    ::close(fd);
    return;
  }
  m_fd = fd;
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
  const QByteArray path = QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kInUseFile)));
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;  // never marked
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
