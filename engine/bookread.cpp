#include "engine/bookread.h"

#include "platform/fileset.h"

#include <QFile>
#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvex::booklib {

namespace {

// Opens the file without waiting (a FIFO must not hang the reader) and gives
// its size; -1 (CannotOpen / TooLarge in *error) when not a regular file or too large.
int openSized(const QString& path, std::uint64_t maxBytes, std::uint64_t& size, lexor::ReadError& error) {
  const QByteArray encoded = QFile::encodeName(path);
  // Tags and pages a crash left half replaced are finished before either is read.
  lexor::prepareFolderOf(encoded);
  const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  error = lexor::ReadError::CannotOpen;
  if (fd < 0) return -1;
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

}  // namespace

lexor::ReadError readWholeFile(const QString& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes) {
  std::uint64_t size = 0;
  lexor::ReadError error;
  const int fd = openSized(path, maxBytes, size, error);
  if (fd < 0) return error;
  bytes.resize(static_cast<std::size_t>(size));
  const bool ok = readAll(fd, bytes.data(), bytes.size());
  ::close(fd);
  if (!ok) bytes.clear();
  return ok ? lexor::ReadError::None : lexor::ReadError::CannotRead;
}

lexor::ReadError readWholeFile(const QString& path, std::uint64_t maxBytes, std::vector<std::int32_t>& values) {
  std::uint64_t size = 0;
  lexor::ReadError error;
  const int fd = openSized(path, maxBytes, size, error);
  if (fd < 0) return error;
  values.resize(static_cast<std::size_t>(size / 4));
  bool ok = readAll(fd, values.data(), values.size() * 4);
  ::close(fd);
  if (!ok) {
    values.clear();
    return lexor::ReadError::CannotRead;
  }
  if constexpr (std::endian::native == std::endian::big)
    for (std::int32_t& v : values) v = static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(v)));
  return lexor::ReadError::None;
}

}  // namespace corvex::booklib
