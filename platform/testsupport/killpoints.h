#pragma once
// Runs a save that replaces or deletes several files in a child process ended
// by SIGKILL at each rename, sync and deletion of the save helper in turn, reopens the
// folders the way a program does, and reports every state that is neither the
// whole old set nor the whole new one, every temporary or journal left, and
// every second open that still changed something.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>

namespace lexor::test {

// Every file of the folders a save writes (hidden ones too), by name.
using FolderState = std::map<QString, std::string>;

struct KillSaveCase {
  std::function<void()> putOld;        // makes the old state (from nothing)
  std::function<void()> save;          // the save, run in the child
  std::function<FolderState()> state;  // what is compared
  std::function<void()> reopen;        // what a program does first with the folders
};

struct KillReport {
  int points = 0;        // kill points reached
  QStringList problems;  // empty when every point left old or new
};

KillReport killAtEveryPoint(const KillSaveCase& c);

// The same save killed at random moments instead: what the reopened folders held.
struct RandomKillCounts {
  int trials = 0;
  int killedMidway = 0;  // the kill came before the save ended
  int oldSet = 0, newSet = 0;
  int mixed = 0;      // every file old or new, but not all of one save
  int torn = 0;       // a file neither its old nor its new content
  int leftovers = 0;  // a temporary, journal or scratch folder after the reopen
};
RandomKillCounts killAtRandomMoments(const KillSaveCase& c, int trials, unsigned seed);

// All files and folders under folder, hidden ones too, the lock file aside
// (a folder's entry holds kFolderMark).
inline constexpr char kFolderMark[] = "<folder>";
FolderState filesUnder(const QString& folder);
// Writes files (and folders) of a FolderState under folder.
void putFiles(const QString& folder, const FolderState& files);
// Removes everything under folder (the folder stays).
void emptyFolder(const QString& folder);

// Another process that holds the lock of folder for as long as this object
// lives (a writer busy in the folder); held() says whether it got it.
class FolderLockHolder {
 public:
  explicit FolderLockHolder(const QString& folder);
  ~FolderLockHolder();
  FolderLockHolder(const FolderLockHolder&) = delete;
  FolderLockHolder& operator=(const FolderLockHolder&) = delete;
  bool held() const { return m_held; }

 private:
  int m_pid = -1;
  bool m_held = false;
};

}  // namespace lexor::test
