#pragma once
// Backup and restore without a window: where a backup goes, which folders a
// restore accepts, the backup and the restore of a user's whole set, and
// merging the user notes.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace lexmain {

inline constexpr char kMsgBackupHere[] = "不能备份于该文件夹，请选择别的文件夹";
inline constexpr char kMsgRestoreHere[] = "该文件夹下就放着您现在的学习记录，不是您备份下来的老记录.";
inline constexpr char kMsgNoBackupOfUser[] =
    "该文件夹中没有当前用户的学习记录。注意：应选中后缀名是.ile的文件夹。另外，假设您原来备份下来的学习记录是用户"
    "user1的学习记录，那么恢复前您应该先注册一个名为user1的用户，并使user1成为当前用户，然后再进行学习记录恢复。";
inline constexpr char kMsgBackupDone[] = "学习记录备份结束";
inline constexpr char kMsgRestoreDone[] = "学习记录恢复结束";
inline constexpr char kMsgBackupReplace[] = "该文件夹中已经有以前备份的学习记录。要用现在的学习记录全部替换吗？";
inline constexpr char kMsgBackupKept[] = "学习记录没有备份，原来的备份没有改变。";
inline constexpr char kMsgRestoreReplace[] =
    "恢复会把备份中的 %1 个文件写回（其中 %2 个将替换您现在的学习记录）。要全部替换吗？";
inline constexpr char kMsgRestoreNotes[] =
    "恢复会把备份中的批注数据按单词并入现在的批注数据，同一单词的批注将被替换。要继续吗？";
inline constexpr char kMsgNothingRestored[] = "没有恢复任何学习记录，您现在的学习记录没有改变。";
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

// Backs up the user folder's files, the shared notes and the user books
// (`bdclib/zj*`) of the program folder into `dest` as one whole: the set is
// built in a new folder beside the real `dest` (links resolved) and renamed
// into place, so a backup that cannot be finished (a full disk) leaves the
// old backup as it was. A `dest` that is, or holds, a folder the set is read
// from is refused. Links and anything but regular files are never read, only
// named; files are copied in blocks, each keeping its permissions, and one
// past 1024 MB stops the backup, named. Asks once before replacing an older
// backup (Enter keeps it). The closing message.
QString backUpRecords(const QString& userFolder, const QString& programFolder, const QString& dest);

// What a backup into `dest` does first: finishes what backups killed there
// left beside it. Cut between the two renames of a file system without an
// exchange, the new folder takes its place (else the old one goes back);
// every other scratch folder of a backup that is gone is emptied as an old
// backup is.
void finishKilledBackups(const QString& dest);

// Restores a backup folder: the user's records into the user folder and the
// index and library files of the user books they need into the program
// folder's `bdclib` (another user's book there stays; a missing one comes back),
// as one transaction after one question (Enter keeps the current records);
// the notes are merged by word. The backup folder is only read, plainly:
// no link followed, no journal of it finished, files compared and copied in
// blocks. The journal lies where the programs look for it, also when the
// user folder is a link to another disk; a file whose name is a folder in
// the user folder is left out, named. The closing message says what was
// restored, that nothing was, or which files were when a set stopped half way.
QString restoreRecords(const QString& backup, const QString& userFolder, const QString& programFolder);

// Adds the notes of the database `from` to `into` by word (a word in both
// takes the note of `from`); `into` is made when missing. False when either
// cannot be read or written.
bool mergeUserNotes(const QString& from, const QString& into);

// Test seam: the copies of a backup or restore fail as on a full disk once
// this many bytes were written in total (-1 switches it off).
void setCopyLimitForTesting(std::int64_t bytes);

}  // namespace lexmain
