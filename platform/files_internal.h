#pragma once
// Between files.cpp and fileset.cpp only.
#include "platform/fd.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace lexor::detail {

// True when this process holds the lock of folder.
bool holdsFolderLock(const QString& folder);
// The folder as the system spells it (symbolic links resolved).
std::string canonicalFolder(const QString& folder);
// fsync of a folder (a fault point of the seam).
bool syncFolder(const QString& folder);
// Removes stale temporaries of the save helper in folder (all targets).
int cleanStaleTemps(const QString& folder);
// False when recoverFolder(folder, cleanTemps) would find nothing to do: no
// journal in folder or its parent and (cleanTemps) no name of a temporary of
// the save helper in folder. Looked for without allocating: it runs before
// every save and for every folder a read finds changed.
bool recoveryMayAct(const char* folder, bool cleanTemps);
// Shows text once per process for key (a file's path): on stderr, and through
// messages() when called from the application's thread.
void reportOnce(const QByteArray& key, const QString& text);
// True when name (one component) is one the save helper makes: a temporary
// file or a scratch folder, of any target.
bool isSaveName(std::string_view name);

using Fd = ::lexor::Fd;

// The folders recovery works in, the suite's own: the program folder, and in
// it bdclib, the user folders (<name>.ile) and scratch folders, and scratch
// folders in a user folder. Each is open by descriptor (a folder of the
// program folder opened relative to it, never through a link but a user
// folder this user linked there), with the suite folder it lies in.
struct SuiteFolder {
  Fd fd;
  std::string path;  // the program folder's path and the names below it
  bool programFolder = false;
  Fd parentFd;       // not valid for the program folder
  std::string parentPath;
  bool parentIsProgramFolder = false;
};
// The suite folder that `folder` (a path, as a reader names it) is; nothing
// for any other folder. Lists the program folder: called only when there is
// something to recover.
std::optional<SuiteFolder> findSuiteFolder(const char* folder);
// A folder named `name` in the open folder dirFd, as a journal there names
// it: a real folder, never a link (but a user folder this user linked in the
// program folder, when inProgramFolder). -1 when it is not.
int openJournalSubfolder(int dirFd, const char* name, bool inProgramFolder);
// The program folder's path as the system spells it, without making or
// refreshing a per-user one (programFolder() does that, and reads files).
std::string programFolderForRecovery();
// path (with '/') with a climb out of a user folder that is a link in the
// program folder ("../bdclib/x" from it, or "<it>/../bdclib/x") made a path
// in the program folder, where the system would climb to the link target's
// parent; any other path as it is.
QString climbIntoProgramFolder(const QString& path);

}  // namespace lexor::detail
