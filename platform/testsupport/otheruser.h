#pragma once
// Runs a piece of a test as another, unprivileged user: files another user
// made in a learner's folder, journals the learner may not touch.
#include <functional>
#include <sys/types.h>

namespace lexor::test {

// The unprivileged user a run as root becomes ("nobody").
constexpr uid_t kNobody = 65534;

// act in a child process, as kNobody when this is root (as this user
// otherwise); its exit status (0: it behaved), or -1 when it did not end
// normally.
int asUnprivilegedUser(const std::function<int()>& act);

}  // namespace lexor::test
