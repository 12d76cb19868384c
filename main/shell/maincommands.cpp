// The main window's commands.
#include "areacommands.h"
#include "backupform.h"
#include "cmlexorcommon.h"
#include "common/system.h"
#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_frame.h"
#include "engine/vcapi/vc_base_pages.h"
#include "engine/vcapi/vc_cards.h"
#include "engine/vcapi/vc_text_print.h"
#include "hintform.h"
#include "lexorglobals.h"
#include "mainform.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "registerform.h"
#include "selectbookform.h"
#include "shellforms.h"
#include "vantorcommon.h"

#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolBar>

namespace lexmain {

namespace {
// Every message here has only an OK button.
void say(const char* text, lexor::MsgIcon icon = lexor::MsgIcon::None) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
}

}  // namespace

void MainForm::gradeSwitch() {
  LexorGlobals& g = globals();
  // With grading enabled, the user's "ShowGrade" setting, default "-1", decides; otherwise grades
  // are off.
  g.ShowGradeFlag = g.ShowGradeEnabled != 0 ? GetUserSetting(QStringLiteral("ShowGrade"), QStringLiteral("-1")).toInt() : 0;
}

void MainForm::ToChooseBook() {
  SelectBookForm form(this);
  form.runModal();
  // The form leaves SelectCancelled nonzero for a cancel, and the shown book is then left
  // unchanged.
  if (globals().SelectCancelled != 0) return;
  enterState(ContentKind::Book);
}

void MainForm::ToLearnNotebook() {
  LexorGlobals& g = globals();
  g.FormLoadOk = 0;
  // The presets make a command that never loads or never answers read as cancelled.
  g.SelectCancelled = -1;
  // The grade marks go only when a notebook is really chosen: a cancelled
  // dialog leaves the current book as it was shown.
  const std::int32_t gradeBefore = g.ShowGradeEnabled;
  g.ShowGradeEnabled = 0;
  runAreaCommand(QStringLiteral("LearnNotebook"));
  if (g.FormLoadOk == 0 || g.SelectCancelled != 0) {
    g.ShowGradeEnabled = gradeBefore;
    return;
  }
  corvex::vcShowGrade(0);
  g.ReviewNoteBookFlag = -1;
  g.ReviewingWrongWords = 0;
  enterState(ContentKind::Notebook);
}

void MainForm::ToLearnCards() {
  corvex::vcShowGrade(0);
  bool any = false;
  // Boxes 0 to 8 are checked in turn until one has a card, and each file is closed right after
  // counting.
  for (int box = 0; box <= 8 && !any; ++box) {
    const int n = corvex::vcOpenAndGetCardNum(box);
    corvex::vcCloseCardFile();
    any = n > 0;
  }
  if (!any) {
    // Kind 4 is the "no cards" hint, which saves no setting.
    globals().HintKind = 4;
    HintForm hint(this);
    lexor::dialogs().exec(hint);
    return;
  }
  globals().StudyMode = 3;
  runAreaCommand(QStringLiteral("LearnCards"));
}

void MainForm::ToLearnNewWords() {
  LexorGlobals& g = globals();
  gradeSwitch();
  g.StudyMode = 1;
  if (g.IsRootBook != 0) {
    // Of the root books, only libraries 4 and 5 open RootForm; any other root book does nothing
    // beyond setting StudyMode.
    if (g.RootLibId == 4 || g.RootLibId == 5) {
      g.RootFormMode = 201;
      runAreaCommand(QStringLiteral("RootForm"));
    }
    return;
  }
  runAreaCommand(QStringLiteral("NewWords"));
}

void MainForm::ToLearnGroup() {
  gradeSwitch();
  runAreaCommand(QStringLiteral("GroupNewWords"));
}

void MainForm::ToPartReview() {
  globals().AutoReviewAll = 0;
  ToReviewBook();
}

void MainForm::ToReviewBook() {
  LexorGlobals& g = globals();
  g.StudyMode = 2;
  gradeSwitch();
  g.FormLoadOk = 0;
  if (g.ReviewNoteBookFlag != 0) {
    // A notebook review needs words. A book review needs a learned book, unless it is a root book.
    if (g.BookWordCount == 0) return say(kMsgEmptyNotebook);
  } else if (g.IsRootBook == 0 && corvex::vcIfBookLearned(lexor::toGbk(g.CurBookFile)) == 0) {
    return say(kMsgBookNotLearned);
  }
  runAreaCommand(QStringLiteral("PartReview"));
}

void MainForm::ToTest() {
  if (globals().BookWordCount <= 0) return say(kMsgNoWordsTest);
  const int x = GetToolbarButtonLeft(*ToolBarMain, QStringLiteral("Test"));
  // The menu opens under the Test button: its x on the toolbar and the toolbar's height, mapped to
  // screen coordinates.
  const QPoint at = ToolBarMain->mapToGlobal(QPoint(x, ToolBarMain->height()));
  muTestMode->popup(at);
}

void MainForm::runCompanion(const QString& program, const QStringList& args) {
  const QString userFolder = QDir::currentPath();
  hide();
  // The current folder is the user folder; the companion is resolved from its parent. The window
  // is shown and the folder restored even when the program is missing.
  QDir::setCurrent(QStringLiteral(".."));
  if (!QFile::exists(lexor::resolvePath(program))) {
    lexor::messages().show(cannotStartMessage(program), lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
  } else {
    // A bare program name would be looked up on the search path instead of in
    // the program folder: hand over its full path, quoted against blanks.
    QString line = QLatin1Char('"') + QFileInfo(lexor::resolvePath(program)).absoluteFilePath() + QLatin1Char('"');
    // Arguments are appended as they are, unquoted, separated by blanks.
    for (const QString& a : args) line += QLatin1Char(' ') + a;
    RunAndWait(line, this, userFolder);
  }
  QDir::setCurrent(userFolder);
  show();
}

void MainForm::ToGame() {
  if (globals().BookWordCount <= 0) return say(kMsgNoWordsGame);
  runCompanion(QString::fromLatin1(kGameProgram));
}

void MainForm::muChoiceTest_click() { runCompanion(QString::fromLatin1(kTestProgram)); }
void MainForm::muThinkTest_click() {
  runCompanion(QString::fromLatin1(kTestProgram), {QString::fromLatin1(kRecallArgument)});
}
void MainForm::muEvaluate_click() {
  runCompanion(QString::fromLatin1(kTestProgram), {QString::fromLatin1(kEvaluateArgument)});
}

void MainForm::ToUpgrade() {
  const QString program = lexor::resolvePath(QStringLiteral("../") + QString::fromLatin1(kUpgradeProgram));
  // The upgrade program is started without waiting, and the main window stays shown.
  if (!QFile::exists(program) || !lexor::processes().start(program, {}, QDir::currentPath()))
    lexor::messages().show(cannotStartMessage(QString::fromLatin1(kUpgradeProgram)), lexor::MsgButtons::Ok,
                           lexor::MsgIcon::Error);
}

void MainForm::ToRearrange() {
  if (globals().BookWordCount <= 0) return say(kMsgNoWordsRearrange);
  runAreaCommand(QStringLiteral("ReArrange"));
}

void MainForm::muPrint_Click() {
  LexorGlobals& g = globals();
  if (g.BookWordCount <= 0) return say(kMsgNoWordsPrint);
  say(kMsgPrintWholeBook);
  g.PrintMode = -1;
  runAreaCommand(QStringLiteral("PrintModeForm"));
  // PrintModeForm must turn the -1 preset into 0 (word list) or 1 (cards); any other value is a
  // cancel.
  if (g.PrintMode != 0 && g.PrintMode != 1) return;
  // The count goes to the current book only when the index opened, so a
  // failed open leaves the book's word count as it was.
  const std::string book = lexor::toGbk(g.CurBookFile);
  const int count = corvex::vcOpenBookIdxAndReturnNum(book);
  if (count < 0) {
    corvex::vcCloseBookIdx();
    QApplication::restoreOverrideCursor();
    // -1 means the index would not open; other negative counts mean it could not be read.
    return say(count == -1 ? kMsgIndexOpen : kMsgIndexRead, lexor::MsgIcon::Warning);
  }
  g.BookIndex.assign(static_cast<std::size_t>(count), 0);
  g.EngineResult = corvex::vcReadBookIndex(g.BookIndex);
  corvex::vcCloseBookIdx();
  // -2 from the read drops the partly filled index.
  if (g.EngineResult == -2) {
    g.BookIndex.clear();
    return say(kMsgIndexRead, lexor::MsgIcon::Warning);
  }
  g.BookWordCount = count;
  // The word list takes a copy of the index, and the index buffer is freed.
  g.WordList = g.BookIndex;
  g.BookIndex.clear();
  if (corvex::vcOpenBookLib(book) == -1) {
    g.WordList.clear();
    return say(kMsgLibOpen);
  }
  int r = 0;
  if (g.PrintMode == 0) {
    // Preset so that a window closed without an answer counts as cancelled.
    g.PrintCancelled = -1;
    runAreaCommand(QStringLiteral("PrintWordForm"));
    if (g.PrintCancelled != 0) {
      corvex::vcCloseBookLib();
      g.WordList.clear();
      return;
    }
    r = corvex::vcCreatePrintFile(lexor::toGbk(g.PrintFileName), g.WordList, g.PrintArrange);
    corvex::vcCloseBookLib();
    g.WordList.clear();
    // -3 means the print file could not be made.
    if (r == -3) return say(kMsgPrintFile, lexor::MsgIcon::Warning);
    // Only when the word list is to be opened (-1) are vcFindWordpad's messages shown.
    if (g.OpenInWordpad == -1)
      for (const QString& m : corvex::vcFindWordpad(lexor::toGbk(g.PrintFileName)).texts())
        lexor::messages().show(m);
    return;
  }
  // Card mode: the card print file is made from the whole word list.
  r = corvex::vcCreateRealCardPrintFile(g.WordList);
  corvex::vcCloseBookLib();
  g.WordList.clear();
  if (r == -3) return say(kMsgPrintFile, lexor::MsgIcon::Warning);
  StartCardPrinter();
}

void MainForm::ToChangeUser() {
  LexorGlobals& g = globals();
  ResetStudyGlobals();
  if (!g.UserDir.isEmpty()) {
    // The book position is saved to the leaving user's settings while UserDir still names that
    // user, before leaving the folder.
    SaveUserSetting(QStringLiteral("BookClassIdx"), QString::number(g.CurBookClassIdx));
    SaveUserSetting(QStringLiteral("BookIdx"), QString::number(g.CurBookIdx));
    QDir::setCurrent(QStringLiteral(".."));
    g.PrevUserDir = g.UserDir;
    g.UserDir.clear();
    // The previous user's folder stays marked until another user is entered,
    // since a cancel goes back to it.
  }
  // 0 marks a login opened from the menu, not from the splash.
  g.FirstLogin = 0;
  RegisterForm& login = loadForm(forms().registerForm);
  lexor::dialogs().exec(login);
  // Closed without an answer: back to the previous user, as its cancel does.
  if (forms().registerForm) {
    if (g.UserDir.isEmpty()) forms().registerForm->btCancel_Click();
    unloadForm(forms().registerForm);
  }
  // Restores the book of whichever user is now current, the new one or the previous one.
  RestoreSavedBook(this);
  enterState(ContentKind::Book);
}

void MainForm::ToBackup() {
  BackupForm form(this);
  lexor::dialogs().exec(form);
  // Runs after the dialog has closed.
  form.runAfterUnload();
}

void MainForm::ToRestore() {
  RestoreForm form(this);
  lexor::dialogs().exec(form);
  form.runAfterUnload();
}

void MainForm::ToHelp() {
  // This path uses forward slashes, unlike the hint window's help path.
  ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("/doc/lexor2003help.htm")));
}

void MainForm::btFaq_Click() {
  ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("/doc/lexorfaq.htm")));
}

}  // namespace lexmain
