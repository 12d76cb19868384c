#pragma once
// Where a backup may not go: into a user folder. A backup replaces its folder
// whole, so a backup folder that is a user folder (of this learner or of
// another, directly or through a link), lies inside one or holds one would
// write over that learner's records; and one whose name differs from a user
// folder's only in letter case becomes a second user folder, which the
// programs may then enter in place of the real one.
#include <QString>
#include <QStringList>

namespace lexmain {

// Why `dest` (the folder a backup would replace; links resolved here) may not
// take a backup, or empty. The user folders are every "<name>.ile" of
// `programFolder` (links followed) and `userFolder`; folders are compared by
// device and inode, and names letter case ignored beside a user folder.
QString backupFolderRefusal(const QString& dest, const QString& programFolder, const QString& userFolder);

// In a program folder several system users share, what another user's
// program left in the folders a restore commits in and that stops it: her
// lock file that this user cannot open (one of `lockFolders`), or her
// unfinished journal in `journalFolder`, where the restore's own journal
// would go (it is never written over: her program finishes it). The
// reason, naming the file and its owner; empty when nothing of hers is in
// the way.
QString otherUsersBlock(const QStringList& lockFolders, const QString& journalFolder);

// Why the lock of `folder` could not be had: another system user's lock
// file this user cannot open, or a program of hers holding it, by name;
// else the folder is in use.
QString folderLockRefusal(const QString& folder);

}  // namespace lexmain
