#pragma once
// The main window: the current user and book or notebook, and every activity
// through the toolbar ToolBarMain (QActions named by their button keys) and
// the menu bar. Loaded once per run; the exit command (ToExit) unloads it and
// ends the program. Commands whose windows belong to other areas run through
// the area command registry and stay disabled until their area registers them.
#include "mainstate.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;

namespace lexmain {

// Messages of the main window.
inline constexpr char kMsgEmptyNotebook[] = "该笔记本中没有单词。";
inline constexpr char kMsgBookNotLearned[] = "这本书您还没有学过，无法复习";
inline constexpr char kMsgNoWordsTest[] = "没有单词，无法考试。";
inline constexpr char kMsgNoWordsGame[] = "没有单词，无法游戏。";
inline constexpr char kMsgNoWordsRearrange[] = "没有单词，无法装换成书。";
inline constexpr char kMsgNoWordsPrint[] = "没有单词，无法打印。";
inline constexpr char kMsgPrintWholeBook[] =
    "此处可以打印全书内容。若要有选择地打印一部分，请在“初记”或“复习”里进行。";
inline constexpr char kMsgIndexOpen[] = "本书的索引文件打开错误.";
inline constexpr char kMsgIndexRead[] = "本书的索引文件读错误.";
inline constexpr char kMsgLibOpen[] = "书本词库文件打不开，无法继续";
inline constexpr char kMsgPrintFile[] = "打印文件生成错误.";

// Companion programs, in the program folder.
inline constexpr char kGameProgram[] = "lexorgame";
inline constexpr char kTestProgram[] = "LexorTest";
// The self tests of the test menu are the test centre's: a recall test of the
// current book and the vocabulary estimate, each with its way back.
inline constexpr char kRecallArgument[] = "Recall";
inline constexpr char kEvaluateArgument[] = "Evaluate";
inline constexpr char kUpgradeProgram[] = "uplift2003";

class MainForm final : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainForm(QWidget* parent = nullptr);
  ~MainForm() override;

  QToolBar* ToolBarMain;
  QMenu* muUserRecordDrop;  // drop-down of the UserRecord button
  QMenu* muStart;
  QMenu* muHowToLearn;
  QMenu* muUserRecord;
  QMenu* muOther;
  QMenu* muTestMode;
  QLabel* pnCurrentBook;
  QLabel* lbUser;
  QFrame* SSPanel2;
  QLabel* btFaq;

  // The toolbar button, drop-down item or menu item of that key or name.
  QAction* button(const QString& key) const;
  QAction* menuItem(const QString& name) const;

  ContentKind contentKind() const { return m_kind; }
  // Enters the book or notebook state: every element of the state table.
  void enterState(ContentKind kind);
  // Rewrites pnCurrentBook for the current content.
  void showCurrentContent();

  // Toolbar and menu dispatch by key; unknown keys do nothing.
  void ToolBarMain_ButtonClick(const QString& key);
  void ToolBarMain_ButtonMenuClick(const QString& key);

  void ToChooseBook();
  void ToLearnNotebook();
  void ToLearnCards();
  void ToLearnNewWords();
  void ToLearnGroup();
  void ToPartReview();
  void ToReviewBook();
  void ToTest();
  void ToGame();
  void ToRearrange();
  void muPrint_Click();
  void ToChangeUser();
  void ToBackup();
  void ToRestore();
  void ToHelp();
  void ToUpgrade();
  void ToExit();
  void muChoiceTest_click();
  void muThinkTest_click();
  void muEvaluate_click();
  void btFaq_Click();

  // No menu of tool bars: its one check box hid every command, and a stray
  // right click on the tool bar or the menu bar is easy to make.
  QMenu* createPopupMenu() override { return nullptr; }

 protected:
  // The close box does nothing: the program is left by the exit command.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
 private:
  void Form_Load();
  void buildToolbar();
  void buildMenus();
  void buildPanels();
  QAction* addCommand(QToolBar* bar, const QString& key, const QString& caption);
  QAction* addItem(QMenu* menu, const QString& name, const QString& caption, void (MainForm::*slot)());
  void gradeSwitch();
  // Hides the window, runs the program from the program folder, and comes back.
  void runCompanion(const QString& program, const QStringList& args = {});

  ContentKind m_kind = ContentKind::Book;
  bool m_closeAllowed = false;
  bool m_noCloseSet = false;
};

// The unload of the main window: closes what the start-up opened, tidies
// the notebooks, unloads the window and ends the program.
void UnloadMainForm();

}  // namespace lexmain
