#pragma once
// What backups killed half way left beside a backup folder, finished by the
// next backup or restore (finishKilledBackups, in backupplan.h), and the
// emptying of an old backup folder that a new one replaced.
#include <QString>

namespace lexmain {

// Empties the old backup folder `old` after the new one took its place at
// `dest`: its files go (the new folder holds the new set and links to the
// rest); folders and other entries someone put there move into the new one.
void retireOldBackup(const QString& old, const QString& dest);

}  // namespace lexmain
