/*
 * Owns one POSIX descriptor, where -1 means none. Moving hands the descriptor over and leaves the
 * source at -1; move-assignment or destruction closes a descriptor still held. Copying is not
 * allowed.
 */
#pragma once
// An open file descriptor, closed with its owner (move-only).
#include <unistd.h>

namespace lexor {

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : m_fd(fd) {}
  Fd(Fd&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      if (m_fd >= 0) ::close(m_fd);
      m_fd = o.m_fd;
      o.m_fd = -1;
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

}  // namespace lexor
