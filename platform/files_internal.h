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

}  // namespace lexor::detail
