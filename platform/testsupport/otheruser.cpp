/*
 * Runs a callback in a forked child, as nobody when running as root, and returns its exit status.
 */
#include "platform/testsupport/otheruser.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace lexor::test {

int asUnprivilegedUser(const std::function<int()>& act) {
  // Buffered output is flushed before the fork so the child does not get a copy of it.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(90);
    ::_exit(act());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace lexor::test
