#pragma once
// A user folder in use. The main program and the test centre mark the user
// folder they work on for as long as that user is logged in (a shared lock on
// a file of the folder, so both may hold it at once); the upgrader claims the
// folder alone before it writes into it, and refuses when it cannot, since a
// program still working there would later save its records over the
// upgraded ones. The lock goes with the process, however it ends.
#include <QString>

namespace lexkit {

inline constexpr char kInUseFile[] = ".lexor.inuse";
// Told to a learner whose user folder an upgrade is writing into: the program
// does not work on that user meanwhile.
inline constexpr char kMsgUserFolderUpgrading[] =
    "用户“%1”的学习记录正在被学习记录升级程序使用。请等升级完成后再试。";

class UserFolderUse {
 public:
  enum class Mode { Shared, Alone };
  UserFolderUse() = default;
  // Taken at once or not at all.
  UserFolderUse(const QString& folder, Mode mode);
  ~UserFolderUse() { release(); }
  UserFolderUse(UserFolderUse&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  UserFolderUse& operator=(UserFolderUse&& other) noexcept;
  UserFolderUse(const UserFolderUse&) = delete;
  UserFolderUse& operator=(const UserFolderUse&) = delete;

  bool held() const { return m_fd >= 0; }
  void release();

 private:
  int m_fd = -1;
};

// True when another program has marked the folder (nothing is written).
bool userFolderInUse(const QString& folder);

// This program's mark on the user folder it works on: replaces the mark it
// held before; an empty folder only drops it. False when the folder could
// not be marked (an upgrade is writing into it): the mark held before stays.
bool markUserFolderInUse(const QString& folder);

}  // namespace lexkit
