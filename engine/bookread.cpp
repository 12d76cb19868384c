#include "engine/bookread.h"

#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/ownership.h"
#include "platform/paths.h"

#include <QFile>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvex::booklib {

namespace {

constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A record file that is a link: followed only to a file of its own folder
// (one book's library under a second name). A link out of it, which anyone
// who can write the shared book folder may plant, is named and not read:
// it could make the program show another user's file, or one only root may
// read, as book words.
int openLinkInItsFolder(const QByteArray& encoded) {
  char real[PATH_MAX];
  if (!::realpath(encoded.constData(), real)) return -1;  // leads nowhere: missing
  const qsizetype slash = encoded.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : encoded.left(slash);
  const char* realSlash = std::strrchr(real, '/');
  const QByteArray realFolder = realSlash == real ? QByteArray("/") : QByteArray(real, int(realSlash - real));
  struct stat a {}, b {};
  if (::stat(folder.constData(), &a) == 0 && ::stat(realFolder.constData(), &b) == 0 && sameFile(a, b))
    return ::open(real, kOpenFlags);
  const QString path = QFile::decodeName(encoded);
  lexor::reportProblemOnce(path, lexor::linkedRecordFileProblem(path));
  errno = ELOOP;
  return -1;
}

// Opens encoded without waiting (a FIFO must not hang the reader), after
// finishing what a crash left in its folder; errno kept on failure.
// unfinished: what the crash left could not be finished, and nothing was opened.
int openNow(const QByteArray& encoded, bool& unfinished) {
  // Tags and pages a crash left half replaced are finished before either is read.
  unfinished = !lexor::prepareFolderOf(encoded);
  if (unfinished) return -1;
  const int fd = ::open(encoded.constData(), kOpenFlags);
  if (fd >= 0 || errno != ELOOP) return fd;
  return openLinkInItsFolder(encoded);
}

bool readAll(int fd, void* out, std::size_t length) {
  std::size_t got = 0;
  auto* p = static_cast<char*>(out);
  while (got < length) {
    const ssize_t n = ::read(fd, p + got, length - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

template <class T>
lexor::ReadError readRecords(const QString& path, std::uint64_t maxBytes, RecordArray<T>& records,
                             std::uint64_t& fileBytes, FoundFile* found) {
  fileBytes = 0;
  lexor::ReadError error;
  const int fd = openRecordFile(path, maxBytes, fileBytes, error, found);
  if (fd < 0) {
    records.clear();
    return error;
  }
  records.resize(static_cast<std::size_t>(fileBytes / sizeof(T)));
  const bool ok = readAll(fd, records.data(), records.size() * sizeof(T));
  ::close(fd);
  if (!ok) {
    records.clear();
    return lexor::ReadError::CannotRead;
  }
  return lexor::ReadError::None;
}

}  // namespace

int openRecordFile(const QString& path, std::uint64_t maxBytes, std::uint64_t& size, lexor::ReadError& error,
                   FoundFile* found) {
  error = lexor::ReadError::CannotOpen;
  size = 0;
  if (found) *found = {path, false};
  bool unfinished = false;
  int fd = openNow(QFile::encodeName(path), unfinished);
  if (fd < 0 && !unfinished) {
    // Not there as written: the name in another letter case, as the suite's
    // names were written for a system that ignores it.
    int why = errno;
    const QString resolved = lexor::resolvePath(path);
    if (resolved != path) {
      fd = openNow(QFile::encodeName(resolved), unfinished);
      why = errno;
    }
    if (found) *found = {resolved, fd < 0 && (why == ENOENT || why == ENOTDIR)};
    if (fd < 0 && !unfinished) return -1;
  }
  if (unfinished) {
    // Never taken for a missing file, which a caller might make anew.
    if (found) *found = {path, false};
    error = lexor::ReadError::Unfinished;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxBytes) {
    ::close(fd);
    error = lexor::ReadError::TooLarge;
    return -1;
  }
  error = lexor::ReadError::None;
  return fd;
}

std::size_t OpenFile::readAt(std::int64_t offset, void* out, std::size_t len) const {
  if (m_fd < 0 || offset < 0) return 0;
  return lexor::readAt(m_fd, out, len, static_cast<std::uint64_t>(offset));
}

void OpenFile::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

lexor::ReadError readWholeFile(const QString& path, std::uint64_t maxBytes, RecordArray<std::int32_t>& records,
                               std::uint64_t& fileBytes, FoundFile* found) {
  const lexor::ReadError e = readRecords(path, maxBytes, records, fileBytes, found);
  if constexpr (std::endian::native == std::endian::big)
    for (std::int32_t& v : records) v = static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(v)));
  return e;
}

// A page tag is twelve 16-bit fields in file order (checked beside its
// writer), so the records are read as they lie in the file.
lexor::ReadError readWholeFile(const QString& path, std::uint64_t maxBytes, RecordArray<PageTag>& records,
                               std::uint64_t& fileBytes, FoundFile* found) {
  static_assert(sizeof(PageTag) == kPageTagBytes && std::is_trivially_copyable_v<PageTag>);
  const lexor::ReadError e = readRecords(path, maxBytes, records, fileBytes, found);
  if constexpr (std::endian::native == std::endian::big) {
    for (PageTag& p : records) {
      auto* f = reinterpret_cast<std::uint16_t*>(&p);
      for (std::size_t i = 0; i < kPageTagBytes / 2; ++i) f[i] = __builtin_bswap16(f[i]);
    }
  }
  return e;
}

}  // namespace corvex::booklib
