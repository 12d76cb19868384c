#pragma once
// A folder built whole under a scratch name and put in place of another at
// the end (a backup folder, an upgraded user folder), so that a crash leaves
// the old folder or the new one.
#include <QString>

namespace lexkit {

// Puts the finished folder `work` at `dest` (the real folder, links resolved):
// over nothing, or exchanged with the folder there. On a file system without
// an exchange (a FAT stick) the old folder steps aside first, under the
// scratch name of asideName(dest), and is put back when the second rename
// fails. *old: where the old folder went (to be emptied), empty when there
// was none. False when dest is as it was. Killed between the two renames,
// the move is finished (or undone) by the next look at dest's folder: the
// stale-temporary cleaner for a user folder (lexor::removeStaleSaveFiles on
// the program folder), finishKilledBackups for a backup folder.
bool putFolderInPlace(const QString& work, const QString& dest, bool existed, QString* old);

// The name whose scratch folders (lexor::makeScratchFolder) hold an old
// folder that stepped aside for dest: "<dest>~aside".
QString asideName(const QString& dest);

// Test seam: the file system is taken to have no exchange (true) or as it is.
void setNoRenameExchangeForTesting(bool none);

}  // namespace lexkit
