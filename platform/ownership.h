#pragma once
// Folders and files found by name in a folder that other system users may
// share (a program folder several users point LEXOR_HOME at): whoever can
// write there can put a folder of her own, or a link, under a name the
// suite would enter. What fails these checks is named to the learner and
// left as it is: never entered, read, written or deleted.
#include <QString>
#include <sys/types.h>

namespace lexor {

// A user folder as checked: the folder it is (device and inode), or why it
// is not this user's to use.
struct CheckedFolder {
  QString problem;  // empty: usable
  dev_t device = 0;
  ino_t inode = 0;
};

// The user folder `name` (one entry of `folder`, as listed) checked before
// use: a folder owned by the user the program runs as, or a link this user
// made himself (a user folder kept on another disk) to a folder of his. A
// name that is no folder at all gives no problem and no identity: it is no
// user folder, and its callers say so as before.
CheckedFolder checkUserFolder(const QString& folder, const QString& name);

// Makes the checked user folder the current folder: false (nothing
// changed) when it cannot be entered or what is entered is not the folder
// that was checked (swapped since).
bool enterCheckedFolder(const QString& folder, const QString& name, const CheckedFolder& checked);

// Shows text once per process for key (a path): on stderr, and through the
// message service when called from the application's thread.
void reportProblemOnce(const QString& key, const QString& text);

// What a record file that is a link is told (its path): it is not read.
QString linkedRecordFileProblem(const QString& path);

}  // namespace lexor
