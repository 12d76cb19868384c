#pragma once
// The upgrade of one user's learning records from an older edition, without
// its windows: the record tables, the list of old users and the upgrade run.
#include <QString>
#include <QStringList>

namespace uplift {

inline constexpr char kMsgNoEdition[] = "您还没有指出您原来用的是哪个版本的《澄心记》.";
inline constexpr char kMsgNoRecords[] = "该目录下没有老版本的学习记录，无法升级";
inline constexpr char kMsgSameFolder[] =
    "您不能把老版本的学习记录放在《澄心记2003》的安装目录底下。请把它移到别处再运行学习记录升级程序。";
inline constexpr char kMsgUserFolderInUse[] =
    "用户“%1”的学习记录正在被《澄心记2003》或考试中心使用。请先退出这些程序，再升级。";
inline constexpr char kMsgNoDrive[] = "不能访问该盘.";
inline constexpr char kMsgImporterNote[] =
    "注意：只有运行过“新东方词库引入程序”后，新东方词库的学习记录才有效。“新东方词库引入程序”和“学习记录升级程序”"
    "哪个先运行，哪个后运行无所谓。";
inline constexpr char kMsgMode0[] =
    "在《澄心记2003》中，词根记忆、分类词汇、职称英语这几本书由于词库改动，老的学习记录无法升级。"
    "新东方部分词库的学习记录也无法升级。";
inline constexpr char kAskNotes[] = "是否要用老版本的批注数据和星汉词宗用户词库替换新版本的？";
inline constexpr char kScratchFolder[] = "TmpToConvert";

// The version options: index 0 to 3 of the version window.
inline constexpr int kOptionCount = 4;
const char* optionCaption(int index);
// The upgrade mode of an option: 0, 1 (options 1 and 2) or 3.
int modeOfOption(int index);

// Table A: the New Oriental books 0b0..0b2 become user books.
void ConvertXdfRecordTo2001(const QString& folder);
// Table B: 1b0/1b5 and 1b1/1b6 swap their records, 2b4..2b7 become 2b0..2b3.
void ConvertCetAndNewConceptTo2001(const QString& folder);
// Table C: the records of books whose word lists changed are dropped; 13b0 becomes 14b0.
void DeleteOldBadBookRecord(const QString& folder);

// The user folders (*.ile, folders only: a file of that name holds no
// records) in an old installation folder, as entry names, sorted.
QStringList oldUserFolders(const QString& folder);
// The user name shown for an entry: the entry less its last four characters.
QString shownUserName(const QString& entry);

// True when both paths name the same folder (links and letter case of
// existing entries resolved; a missing path compares by its absolute form).
bool samePath(const QString& a, const QString& b);

struct UpgradeRequest {
  int option = -1;         // version option 0..3
  QString oldFolder;       // O: the old installation
  QString userEntry;       // the old user folder's name in O, "<name>.ile"
  QString installDir;      // the current program folder
};

// Runs the upgrade with its messages and questions. True when it ran to the
// end (the windows then close); false when it stopped before writing anything.
bool runUpgrade(const UpgradeRequest& request);

}  // namespace uplift
