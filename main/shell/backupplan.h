#pragma once
// Backup and restore without a window: where a backup goes, which folders a
// restore accepts, copying a folder's files, and merging the user notes.
#include <QString>
#include <QStringList>

namespace lexmain {

inline constexpr char kMsgBackupHere[] = "不能备份于该文件夹，请选择别的文件夹";
inline constexpr char kMsgRestoreHere[] = "该文件夹下就放着您现在的学习记录，不是您备份下来的老记录.";
inline constexpr char kMsgNoBackupOfUser[] =
    "该文件夹中没有当前用户的学习记录。注意：应选中后缀名是.ile的文件夹。另外，假设您原来备份下来的学习记录是用户"
    "user1的学习记录，那么恢复前您应该先注册一个名为user1的用户，并使user1成为当前用户，然后再进行学习记录恢复。";
inline constexpr char kMsgBackupDone[] = "学习记录备份结束";
inline constexpr char kMsgRestoreDone[] = "学习记录恢复结束";
inline constexpr char kMsgSomeNotCopied[] = "，但以下文件没有拷贝成功：";
inline constexpr char kNoteDbName[] = "usernote.mdb";

// True when the folder's last path component is the user folder's name,
// letter case ignored.
bool isUserBackupFolder(const QString& folder, const QString& userDir);

// The folder a backup goes to: the chosen folder when it is named like the
// user folder, else the user folder's name inside it. Empty, with the
// refusal, when that would be the user folder itself.
QString backupDestination(const QString& chosen, const QString& current, const QString& userDir,
                          QString* refusal);
// The refusal of a restore from the chosen folder, or empty.
QString restoreRefusal(const QString& chosen, const QString& current, const QString& userDir);

// The files of a folder (no subfolders) matching the wildcard, without the
// lock files that the programs hold while they save, sorted by name.
QStringList folderFiles(const QString& folder, const QString& pattern = QStringLiteral("*"));

// Copies the files into `dest` through the save helper, asking before a file
// is replaced ("No" skips it, "Cancel" stops). The names that failed.
struct CopyReport {
  QStringList failed;
  bool aborted = false;
};
CopyReport copyFileList(const QStringList& files, const QString& dest);

// Adds the notes of the database `from` to `into` by word (a word in both
// takes the note of `from`); `into` is made when missing. False when either
// cannot be read or written.
bool mergeUserNotes(const QString& from, const QString& into);

// The final message: `done`, and the names that failed when any did.
QString finalCopyMessage(const char* done, const QStringList& failed);

}  // namespace lexmain
