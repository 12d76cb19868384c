#include "carryover.h"

#include "platform/fd.h"
#include "platform/files.h"
#include "platform/fileset.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace uplift {

namespace {

constexpr char kLockName[] = ".lexor.lock";

using lexor::Fd;

// The suite's own names in a user folder: never carried.
bool suiteOwn(const char* name) {
  return std::strcmp(name, kLockName) == 0 || std::strcmp(name, lexor::kJournalName) == 0 ||
         lexor::isSaveTempName(QFile::decodeName(name));
}

std::vector<std::string> namesIn(int dirFd) {
  std::vector<std::string> out;
  const int listFd = ::dup(dirFd);
  DIR* list = listFd < 0 ? nullptr : ::fdopendir(listFd);
  if (!list) {
    if (listFd >= 0) ::close(listFd);
    return out;
  }
  ::rewinddir(list);
  while (const dirent* e = ::readdir(list))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) out.emplace_back(e->d_name);
  ::closedir(list);
  return out;
}

// A file's content, synced, under name in `to`: the disk has no hard links.
bool copyContent(int fromDir, const std::string& name, int toDir, mode_t mode) {
  const Fd in(::openat(fromDir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st {};
  if (!in.valid() || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const Fd out(::openat(toDir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode & 07777));
  if (!out.valid()) return false;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(in.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.get(), buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
  }
  return ::fsync(out.get()) == 0 || errno == EINVAL;
}

// Carries entry name of fromDir into toDir, where it is not yet; *failed:
// the path of what could not come, relative to the first folder.
bool carryEntry(int fromDir, int toDir, const std::string& name, const std::string& shown, std::string* failed);

// A folder's entries, each carried (in a new folder: none is there yet).
bool carryFolder(int fromDir, int toDir, const std::string& shown, std::string* failed) {
  for (const std::string& n : namesIn(fromDir))
    if (!carryEntry(fromDir, toDir, n, shown + '/' + n, failed)) return false;
  return ::fsync(toDir) == 0 || errno == EINVAL;
}

bool carryEntry(int fromDir, int toDir, const std::string& name, const std::string& shown, std::string* failed) {
  struct stat st {};
  bool ok = ::fstatat(fromDir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!ok) {
    ok = errno == ENOENT;  // gone meanwhile: nothing to carry
  } else if (S_ISLNK(st.st_mode)) {
    // One byte more than the link's length: a target read whole leaves it free.
    std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 2);
    const ssize_t n = ::readlinkat(fromDir, name.c_str(), target.data(), target.size() - 1);
    ok = n >= 0 && static_cast<std::size_t>(n) < target.size() - 1;
    if (ok) {
      target[static_cast<std::size_t>(n)] = '\0';
      ok = ::symlinkat(target.data(), toDir, name.c_str()) == 0;
    }
  } else if (S_ISDIR(st.st_mode)) {
    ok = ::mkdirat(toDir, name.c_str(), 0700) == 0;
    const Fd sub(ok ? ::openat(fromDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW) : -1);
    const Fd made(ok ? ::openat(toDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW) : -1);
    if (ok && sub.valid() && made.valid()) {
      if (!carryFolder(sub.get(), made.get(), shown, failed)) return false;
      ok = ::fchmod(made.get(), st.st_mode & 07777) == 0;
    } else {
      ok = false;
    }
  } else if (S_ISREG(st.st_mode)) {
    // The same file under both names: nothing the upgrade writes goes into
    // a learner's folders, and the old name goes with the old folder.
    ok = ::linkat(fromDir, name.c_str(), toDir, name.c_str(), 0) == 0 || copyContent(fromDir, name, toDir, st.st_mode);
  } else if (S_ISFIFO(st.st_mode)) {
    ok = ::mkfifoat(toDir, name.c_str(), st.st_mode & 07777) == 0;
  } else {
    ok = false;  // a socket or a device: nothing that can be made again here
  }
  if (!ok) *failed = shown;
  return ok;
}

}  // namespace

bool copyRecordFiles(const QString& from, const QString& to) {
  const Fd dir(::open(QFile::encodeName(from).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return false;
  for (const std::string& n : namesIn(dir.get())) {
    struct stat st {};
    if (suiteOwn(n.c_str()) || ::fstatat(dir.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    const QString name = QFile::decodeName(n.c_str());
    const lexor::ReadResult r = lexor::readFile(from + QLatin1Char('/') + name);
    if (!r || !lexor::saveFile(to + QLatin1Char('/') + name, std::span<const std::uint8_t>(r.data))) return false;
  }
  return true;
}

QString carryTheRest(const QString& from, const QString& to) {
  const Fd src(::open(QFile::encodeName(from).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const Fd dst(::open(QFile::encodeName(to).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
  if (!src.valid() || !dst.valid()) return QFile::decodeName(QFile::encodeName(from));
  std::string failed;
  for (const std::string& n : namesIn(src.get())) {
    struct stat st {};
    if (suiteOwn(n.c_str()) || ::fstatat(src.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode))
      continue;
    // The upgrade wrote a record of that name: the old entry would be lost.
    if (::fstatat(dst.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return QFile::decodeName(n.c_str());
    if (!carryEntry(src.get(), dst.get(), n, n, &failed)) return QFile::decodeName(failed.c_str());
  }
  if (::fsync(dst.get()) != 0 && errno != EINVAL) return QFile::decodeName(QFile::encodeName(to));
  return {};
}

}  // namespace uplift
