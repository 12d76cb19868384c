#pragma once
// Users and their folders: a user is a folder "<name>.ile" in the program
// folder. Names pass the name validator before they become a folder or a
// settings section, and a user is found regardless of letter case and of
// blanks around the name, the same way everywhere.
#include "suitekit/sidekit.h"
#include "suitekit/userfolderuse.h"

#include <QString>
#include <QStringList>

namespace lexmain {

using lexkit::kNoUser;
using lexkit::kUserSuffix;

inline constexpr char kMsgNameMissing[] = "您必须输入或选择一个姓名.";
inline constexpr char kMsgNameLetters[] = "名字必须由英文字母组成,不超过8个字符,不能有空格.";
inline constexpr char kMsgNotFromCd[] =
    "您 不 能 直 接 从 光 盘 上 运 行 本 软 件。应 该 运 行 安 装 到 硬 盘 上 的 东 西 。祥 见 说 明 书“安装和运行”";
inline constexpr char kUserCaptionPrefix[] = "用户：";

// The user name of a folder name ("Tom.ILE" -> "Tom"); empty when the name
// does not end in ".ile".
QString userNameOfFolder(const QString& folderName);

// The existing user folder (its name as on disk) of a user name in `folder`,
// letter case and surrounding blanks ignored; empty when the name is not
// valid or there is no such folder (or file).
using lexkit::findUserFolder;

// The names of the user folders of the current folder, as the engine lists them;
// another system user's folder or link is left out, and named once.
QStringList listUserNames();

// The user last logged in, from the settings store; empty when none.
QString storedUserName();

enum class EnterUser { Refused, Upgrading, Existing, Created, NotOwn };
// Makes the user's folder current, creating it (and the user's empty card
// boxes, notebooks and root libraries) when it is new. `name` must be valid;
// `userDir` receives the folder name. The program folder must be current.
// NotOwn: the folder under that name is another system user's (or a link of
// hers); *problem says so by name, and nothing was entered or changed.
EnterUser enterUserFolder(const QString& name, QString& userDir, QString* problem = nullptr);

// A new user's empty records in the current (user) folder: card boxes and card
// library, notebooks, root libraries. False when any could not be made.
bool createNewUserRecords();

// Records the login: "name" in section "User" of "lexor2003" and "lexor2000",
// "name" in section "user" of lexor4.ini; "usingcard" = "no" for the user.
void recordLogin(const QString& name);

// CurBookClassIdx and CurBookIdx from the user's settings.
void loadBookChoice();

}  // namespace lexmain
