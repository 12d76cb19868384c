#pragma once
// Between files.cpp and fileset.cpp only.
#include <QString>
#include <string>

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

}  // namespace lexor::detail
