#pragma once
// What the side programs (flasher, games program, test centre) share at start
// and while they run: finding the logged-in user, the checks of the program
// folder, the side program's own state block, and the small helpers they
// carry as the main program does (settings of the user, centring, captions,
// card-box counts, dictionaries). The window helpers here are also the main
// program's: its shell uses these very functions.
#include "common/dictionary.h"

#include <QString>
#include <string>
#include <string_view>

class QDialog;
class QFrame;
class QPushButton;
class QWidget;

namespace lexkit {

inline constexpr char kApp[] = "lexor2003";
inline constexpr char kProductCaption[] = "澄心记 2003";
// The stored user name that means nobody has logged in.
inline constexpr char kNoUser[] = "230026";
inline constexpr char kUserSuffix[] = ".ile";

inline constexpr char kMsgNotBesideMain[] =
    "您没有把本软件和《澄心记》安装在同一个目录（文件夹）下，这将无法使用。请重新安装本软件到装有《澄心记》的文件夹下。";
inline constexpr char kMsgNoUser[] = "您必须先在《澄心记》中登记一个用户名，才能使用本软件。";
inline constexpr char kMsgBadDictionaries[] = "词典文件可能被损坏，打不开，请重新安装本软件。";

// The module state of one side program: one per process.
struct SideState {
  QString AppPath;   // program folder, no trailing separator
  QString UserName;  // as stored; empty when nobody is logged in
  QString UserDir;   // "<name>.ile" as found on disk; empty when none
  ktcomm::DictObject WordDict;
  ktcomm::ExpDictObject PhraseDict;
};
SideState& sideState();

// The logged-in user of the main program: "name" of section "User" of
// application "lexor2003" (default "230026", nobody). The folder is the
// name with trailing blanks removed plus ".ile", found in `programFolder`
// regardless of letter case; empty when there is no such folder.
struct SideUser {
  QString name;
  QString dir;
};
SideUser findSideUser(const QString& programFolder);
// The existing user folder (its name as on disk) of a user name in `folder`,
// letter case and surrounding blanks ignored; empty when the name does not
// pass the name validator or there is no such entry.
QString findUserFolder(const QString& folder, const QString& name);

// Takes the user logged in to the main program into the side state and
// makes the group size of that user's settings ("GroupPageNum" times 7) the
// program's, read once. False after the no-user message when nobody is
// logged in or the user has no folder. The current folder is then the user
// folder.
bool enterLoggedInUser(int& wordsPerGroup);
// Shows what went wrong making the per-user program folder of an installed
// suite (error icon); true when there was something to show, and the
// program must end.
bool sayProgramFolderProblem(const QString& problem);
// Takes the program folder (the path layer's; no trailing separator) as
// AppPath and makes it the current folder. False when it cannot be entered.
bool enterProgramFolder();
// True when the program folder holds the shared book folder "bdclib".
bool hasBookFolder(const QString& programFolder);
// Opens a book's word tags for a side program (vcOpenBookTagAndReturnNum) and
// gives the number of words the tag file itself holds tags for, never more
// than the engine's count: the engine pads a short file with new tags for the
// main program, which saves them, but a side program only reads, and a padded
// word would be played as one never learnt. Errors as the engine's.
int openOwnTags(std::string_view book);

// The per-user setting of the side program's user (section UserDir).
QString GetUserSetting(const QString& key, const QString& def);
// The number at the start of a setting's text, rounded to a whole number
// (halves to even); 0 when the text does not start with one.
int settingNumber(const QString& text);

// Centres the window on its screen (whole-pixel halves, truncated).
void CenterForm(QWidget& window);
// The white, sunken picture area on which tips and news are written.
QFrame* MakeTextPicture(QWidget* parent, const QString& name);
// The text up to its first zero byte.
std::string CutAtNul(std::string_view text);
// Enter in a dialog that can delete, clear, replace or restore does the
// harmless thing: no button of the dialog becomes the default by taking the
// focus, and Enter clicks `harmless` (nothing at all when it is null).
void KeepEnterHarmless(QDialog& dialog, QPushButton* harmless);
// "澄心记 2003".
void SetProductCaption(QWidget& window);
// "<box + 1>-<cards>", without blanks.
QString cardBoxCaption(int box, int count);
// Puts the card count of box 0-7 of the current user folder on the panel.
void ShowCardBoxCount(QWidget& panel, int box);

// Opens the word and phrase dictionaries (dictlib\ under the current folder):
// 0, or -1 when either fails (the phrase dictionary is not tried after the
// word dictionary failed).
int OpenDictionaries(ktcomm::DictObject& word, ktcomm::ExpDictObject& phrase);
void CloseDictionaries(ktcomm::DictObject& word, ktcomm::ExpDictObject& phrase);
// The same on the side program's own dictionaries.
int OpenDictionaries();
void CloseDictionaries();

}  // namespace lexkit
