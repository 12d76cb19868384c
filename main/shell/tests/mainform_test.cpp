// The main window: its command state, companion programs and the exit.
#include "mainfixture.h"

#include "engine/fixtures/bookfixture.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/mainform.h"
#include "main/shell/selectbookform.h"
#include "main/shell/shellforms.h"
#include "main/shell/vantorcommon.h"
#include "suitekit/userfolderuse.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenuBar>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>

namespace lexmain::test {
namespace {

// Every test starts with book 1b0 of 20 words. Each registered area command only appends its key
// to ran, so tests see which command a button reached.
class MainWindow : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    book("1b0", 20);
    for (const char* key : {"NewWords", "GroupNewWords", "PartReview", "LearnCards", "ReArrange", "PrintModeForm",
                            "RootForm"})
      registerAreaCommand(QString::fromLatin1(key), [this, key] { ran << QString::fromLatin1(key); });
    // Sets FormLoadOk, then installs note3 with 7 words as the current book, but only while
    // notebookChosen is true; otherwise it leaves the current book as it was.
    registerAreaCommand(QStringLiteral("LearnNotebook"), [this] {
      ran << QStringLiteral("LearnNotebook");
      LexorGlobals& g = globals();
      g.FormLoadOk = 1;
      if (!notebookChosen) return;
      g.SelectCancelled = 0;
      g.CurBookFile = QStringLiteral("note3");
      g.CurBookTitle = QStringLiteral("生词");
      g.BookWordCount = 7;
    });
  }
  void TearDown() override {
    // Area commands are registered beyond this fixture and their lambdas capture this, so they are
    // cleared before the base teardown.
    clearAreaCommands();
    MainTest::TearDown();
  }
  MainForm& load() {
    // Shown so that isVisible checks follow the form hiding and restoring itself.
    MainForm& m = loadForm(forms().main);
    m.show();
    return m;
  }
  // The state of every element of the state table, as text.
  static QString state(MainForm& m) {
    // Each entry reads name:on|off:caption; the current-book label comes last, and '|' joins them
    // so one comparison covers the whole table.
    QStringList out;
    for (const char* e : {"NewWords", "GroupNewWords", "PartReview", "ReArrange"}) {
      QAction* a = m.button(QString::fromLatin1(e));
      out << QStringLiteral("%1:%2:%3").arg(QString::fromLatin1(e), a->isEnabled() ? "on" : "off", a->text());
    }
    for (const char* e : {"muNewWords", "muGroupNewWords", "muReview"}) {
      QAction* a = m.menuItem(QString::fromLatin1(e));
      out << QStringLiteral("%1:%2:%3").arg(QString::fromLatin1(e), a->isEnabled() ? "on" : "off", a->text());
    }
    out << m.pnCurrentBook->text();
    return out.join(QLatin1Char('|'));
  }
  QStringList ran;
  bool notebookChosen = true;
};

// %1 takes the book title and %2 its word count.
const char* kBookState =
    "NewWords:on:自由初记|GroupNewWords:on:分组初记|PartReview:on:单词复习|ReArrange:on:词库重组|"
    "muNewWords:on:自由初记|muGroupNewWords:on:分组初记|muReview:on:单词复习|学习内容：%1,  共%2词";
// Notebook mode: both first-learning commands are off, and PartReview and ReArrange carry other
// captions.
const char* kNotebookState =
    "NewWords:off:自由初记|GroupNewWords:off:分组初记|PartReview:on:单词学习|ReArrange:on:转换成书|"
    "muNewWords:off:自由初记|muGroupNewWords:off:分组初记|muReview:on:单词学习|学习内容：生词,7词";

TEST_F(MainWindow, ARightClickOnTheBarsShowsNoMenuAndHidesNoCommand) {
  MainForm& m = load();
  // Each bar gets a right click at (5,5), with global coordinates mapped as for a real click.
  for (QWidget* bar : {static_cast<QWidget*>(m.ToolBarMain), static_cast<QWidget*>(m.menuBar())}) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), bar->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(bar, &click);
    QApplication::processEvents();
    // A menu that did open gets every item clicked, as stray clicks would.
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (popup) {
      for (QAction* a : popup->actions()) a->trigger();
      popup->close();
    }
    // Checked after triggering, so an item that hides the toolbar also fails the visibility check.
    EXPECT_EQ(popup, nullptr) << "a menu opened on " << bar->metaObject()->className();
    EXPECT_TRUE(m.ToolBarMain->isVisible());
  }
}

TEST_F(MainWindow, StateFollowsBookNotebookAndUserChanges) {
  book("1b1", 11);
  MainForm& m = load();
  // With nothing saved, the loaded form takes 1b0, so the template gets its title and its 20
  // words.
  EXPECT_EQ(state(m), QString::fromUtf8(kBookState).arg(QStringLiteral("四级词汇")).arg(20));
  EXPECT_EQ(m.windowTitle(), QStringLiteral("澄心记 2003"));

  // ReviewNoteBookFlag is -1 in notebook mode and returns to 0 once a book is chosen again.
  m.button(QStringLiteral("LearnNotebook"))->trigger();
  EXPECT_EQ(state(m), QString::fromUtf8(kNotebookState));
  EXPECT_EQ(globals().ReviewNoteBookFlag, -1);

  onDialog([](QDialog& d) {
    // Row 1 of class 1 is 1b1, the 11-word book made at the start of the test.
    d.findChild<QListWidget*>(QStringLiteral("lsBook"))->setCurrentRow(1);
    click(d, "btOk");
    return int(QDialog::Accepted);
  });
  m.button(QStringLiteral("LearnBook"))->trigger();
  EXPECT_EQ(state(m), QString::fromUtf8(kBookState).arg(QStringLiteral("六级词汇")).arg(11));
  EXPECT_EQ(globals().ReviewNoteBookFlag, 0);

  // Change of user: ann has the root book saved.
  m.button(QStringLiteral("LearnNotebook"))->trigger();
  book("7b0", 14);
  QDir(home()).mkpath(QStringLiteral("ann.ile"));
  // Only BookClassIdx is saved for ann.ile; the expected state shows that the restore then picks
  // 7b0.
  setSetting(QStringLiteral("lexor2003"), QStringLiteral("ann.ile"), QStringLiteral("BookClassIdx"), QStringLiteral("7"));
  onDialog([](QDialog& d) {
    d.findChild<QComboBox*>(QStringLiteral("cbNameList"))->setEditText(QStringLiteral("ann"));
    click(d, "btOK");
    return int(QDialog::Accepted);
  });
  // The handler types ann into cbNameList. The change then moves UserDir and the current folder to
  // ann.ile and restores ann's saved book.
  m.ToChangeUser();
  EXPECT_EQ(globals().UserDir, QStringLiteral("ann.ile"));
  EXPECT_EQ(QDir::currentPath(), homeFile(QStringLiteral("ann.ile")));
  EXPECT_EQ(userSetting(QStringLiteral("BookIdx")), QStringLiteral("1"));  // tom's choice kept
  // A root book has no grouped first learning, so only GroupNewWords differs from the plain book
  // state; 14 is the word count given to 7b0.
  const QString rootState = QString::fromUtf8(kBookState)
                                .arg(QStringLiteral("英语单词词根记忆大全"))
                                .arg(14)
                                .replace(QStringLiteral("GroupNewWords:on"), QStringLiteral("GroupNewWords:off"));
  EXPECT_EQ(state(m), rootState);
  EXPECT_EQ(globals().IsRootBook, 1);
  // Free first learning of a root book opens the root window.
  m.button(QStringLiteral("NewWords"))->trigger();
  EXPECT_EQ(ran.last(), QStringLiteral("RootForm"));
  EXPECT_EQ(globals().RootFormMode, 201);
}

// While the learner picks another user, the previous user's folder stays
// marked (a cancel goes back to it, so no upgrade may start there); a user
// whose folder is being upgraded is refused and the previous mark is kept.
TEST_F(MainWindow, ChangeOfUserKeepsThePreviousUserMarkedUntilAnotherIsEntered) {
  MainForm& m = load();
  const QString tom = QDir::currentPath();
  // The tom.ile folder is marked first; the handler checks that the mark lasts through the
  // question and the refusal.
  ASSERT_TRUE(lexkit::markUserFolderInUse(tom));
  QDir(home()).mkpath(QStringLiteral("bob.ile"));
  // Holding bob.ile in Alone mode makes the dialog find it in use by the upgrader and refuse it.
  lexkit::UserFolderUse upgrade(homeFile(QStringLiteral("bob.ile")), lexkit::UserFolderUse::Mode::Alone);
  ASSERT_TRUE(upgrade.held());
  bool markedWhileAsking = false, markedAfterRefusal = false;
  onDialog([&](QDialog& d) {
    markedWhileAsking = lexkit::userFolderInUse(tom);
    d.findChild<QComboBox*>(QStringLiteral("cbNameList"))->setEditText(QStringLiteral("bob"));
    // The refused OK shows a message and leaves the dialog open, so Cancel ends it afterwards.
    click(d, "btOK");
    markedAfterRefusal = lexkit::userFolderInUse(tom);
    click(d, "btCancel");
    return int(QDialog::Rejected);
  });
  m.ToChangeUser();
  EXPECT_TRUE(markedWhileAsking);
  EXPECT_TRUE(markedAfterRefusal);
  EXPECT_TRUE(lexor::test::testServices().messages->texts().contains(
      QStringLiteral("用户“bob”的学习记录正在被学习记录升级程序使用。请等升级完成后再试。")));
  EXPECT_EQ(QDir::currentPath(), tom);
  EXPECT_TRUE(lexkit::userFolderInUse(tom));
  lexkit::markUserFolderInUse(QString());
}

TEST_F(MainWindow, CancelledNotebookDialogChangesNothing) {
  // Class 0 holds the user books, so zjmine, the only one, is current once the form loads.
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
  book("zjmine", 8);
  MainForm& m = load();
  ASSERT_EQ(globals().ShowGradeEnabled, -1);  // first user book shows grade marks
  const QString before = state(m);
  // With notebookChosen false, the command leaves the globals alone, so state and ShowGradeEnabled
  // must stay as they were.
  notebookChosen = false;
  m.button(QStringLiteral("LearnNotebook"))->trigger();
  EXPECT_EQ(state(m), before);
  EXPECT_EQ(globals().ShowGradeEnabled, -1);
  EXPECT_EQ(globals().CurBookFile, QStringLiteral("zjmine"));
}

TEST_F(MainWindow, CommandsOfMissingAreasAreDisabled) {
  // Cleared before load, so no area is registered: the first list must be disabled and the second
  // stays enabled.
  clearAreaCommands();
  MainForm& m = load();
  for (const char* key : {"NewWords", "GroupNewWords", "PartReview", "LearnCards", "LearnNotebook", "ReArrange", "Print"})
    EXPECT_FALSE(m.button(QString::fromLatin1(key))->isEnabled()) << key;
  for (const char* key : {"LearnBook", "Test", "Game", "UserRecord", "Help", "Exit"})
    EXPECT_TRUE(m.button(QString::fromLatin1(key))->isEnabled()) << key;
}

TEST_F(MainWindow, GamesAndTestsNeedWords) {
  MainForm& m = load();
  // Set after load. Both game entries and Test then show their message in order, start nothing and
  // leave muTestMode hidden.
  globals().BookWordCount = 0;
  m.button(QStringLiteral("Game"))->trigger();
  m.menuItem(QStringLiteral("muGame"))->trigger();
  m.button(QStringLiteral("Test"))->trigger();
  EXPECT_EQ(svc->messages->texts(), (QStringList{QString::fromUtf8(kMsgNoWordsGame), QString::fromUtf8(kMsgNoWordsGame),
                                                 QString::fromUtf8(kMsgNoWordsTest)}));
  EXPECT_TRUE(svc->processes->calls.empty());
  EXPECT_FALSE(m.muTestMode->isVisible());
}

TEST_F(MainWindow, CompanionsRunFromProgramFolderWithWindowHidden) {
  // Writing a file at each program's path makes it present in the program folder; the process
  // service only records the calls.
  for (const char* p : {"lexorgame", "LexorTest"}) lexor::test::writeBytes(homeFile(QString::fromLatin1(p)), "#!");
  MainForm& m = load();
  struct Seen {
    bool visible;
    QString cwd;
  };
  std::vector<Seen> seen;
  // Records the window's visibility and the current folder at the moment each program starts.
  svc->processes->onRun = [&](const lexor::test::ProcessCall&) { seen.push_back({m.isVisible(), QDir::currentPath()}); };
  m.button(QStringLiteral("Test"))->trigger();
  // Test starts nothing itself and only shows muTestMode. The four calls therefore come from Game
  // and the three menu items, in that order.
  EXPECT_TRUE(m.muTestMode->isVisible());
  m.muTestMode->hide();
  m.button(QStringLiteral("Game"))->trigger();
  m.menuItem(QStringLiteral("muChoiceTest"))->trigger();
  m.menuItem(QStringLiteral("muThinkTest"))->trigger();
  m.menuItem(QStringLiteral("muEvaluate"))->trigger();
  ASSERT_EQ(svc->processes->calls.size(), 4u);
  // The self tests are the test centre's, each told which one it is (the
  // word flasher is no test: it left the main window hidden with no way back).
  const struct {
    const char* program;
    QStringList args;
  } started[] = {{"lexorgame", {}},
                 {"LexorTest", {}},
                 {"LexorTest", {QStringLiteral("Recall")}},
                 {"LexorTest", {QStringLiteral("Evaluate")}}};
  for (std::size_t i = 0; i < 4; ++i) {
    const lexor::test::ProcessCall& c = svc->processes->calls[i];
    EXPECT_EQ(QFileInfo(c.program).fileName(), QString::fromLatin1(started[i].program)) << i;
    EXPECT_TRUE(QFileInfo(c.program).isAbsolute()) << c.program.toStdString();  // never searched on PATH
    // Waiting keeps the window hidden until the program ends, after which the checks below expect
    // it visible again.
    EXPECT_TRUE(c.waited);
    EXPECT_EQ(c.args, started[i].args) << i;
    ASSERT_LT(i, seen.size());
    EXPECT_FALSE(seen[i].visible);
    // Programs run with the program folder current, and the user folder is current again
    // afterwards.
    EXPECT_EQ(seen[i].cwd, home());
  }
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(QDir::currentPath(), homeFile(QStringLiteral("tom.ile")));
  EXPECT_TRUE(svc->messages->shown.empty());

  // A program that is not installed: a message, and everything comes back.
  QFile::remove(homeFile(QStringLiteral("lexorgame")));
  m.button(QStringLiteral("Game"))->trigger();
  EXPECT_EQ(svc->messages->texts(), QStringList{cannotStartMessage(QStringLiteral("lexorgame"))});
  // The count stays at 4: a missing program is never started.
  EXPECT_EQ(svc->processes->calls.size(), 4u);
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(QDir::currentPath(), homeFile(QStringLiteral("tom.ile")));
}

TEST_F(MainWindow, CardsWithoutAnyCardShowTheTip) {
  MainForm& m = load();
  // With StudyMode 5 and no cards, the command runs HintForm with HintKind 4, not the cards area,
  // and keeps StudyMode.
  globals().StudyMode = 5;
  m.button(QStringLiteral("LearnCards"))->trigger();
  EXPECT_EQ(svc->dialogs->execed, QStringList{QStringLiteral("HintForm")});
  EXPECT_EQ(globals().HintKind, 4);
  EXPECT_EQ(globals().StudyMode, 5);
  EXPECT_FALSE(ran.contains(QStringLiteral("LearnCards")));
}

TEST_F(MainWindow, UpgradeStartsWithoutWaiting) {
  MainForm& m = load();
  // Before uplift2003 exists the first trigger only gives the cannot-start message. Once it is
  // written, the menu item starts it unwaited and the window stays visible.
  m.button(QStringLiteral("Upgrade"))->trigger();
  EXPECT_EQ(svc->messages->texts(), QStringList{cannotStartMessage(QStringLiteral("uplift2003"))});
  lexor::test::writeBytes(homeFile(QStringLiteral("uplift2003")), "#!");
  m.menuItem(QStringLiteral("muUpgrade"))->trigger();
  ASSERT_EQ(svc->processes->calls.size(), 1u);
  EXPECT_FALSE(svc->processes->calls[0].waited);
  EXPECT_EQ(QFileInfo(svc->processes->calls[0].program).fileName(), QStringLiteral("uplift2003"));
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(QDir::currentPath(), homeFile(QStringLiteral("tom.ile")));
}

TEST_F(MainWindow, PrintWithBrokenIndexKeepsWordCount) {
  // The mode form sets PrintMode 0. With the 1b0 index removed after load, Print shows the
  // whole-book message then the index-open one and keeps the count of 20.
  registerAreaCommand(QStringLiteral("PrintModeForm"), [] { globals().PrintMode = 0; });
  MainForm& m = load();
  QFile::remove(books(QStringLiteral("1b0")));
  m.button(QStringLiteral("Print"))->trigger();
  EXPECT_EQ(svc->messages->texts(),
            (QStringList{QString::fromUtf8(kMsgPrintWholeBook), QString::fromUtf8(kMsgIndexOpen)}));
  EXPECT_EQ(globals().BookWordCount, 20);
}

// Runs the exit test once per mode value: 0, 1 and 2.
class Exit : public MainWindow, public ::testing::WithParamInterface<int> {};

// 0: note12 missing; 1: words, answer no; 2: words, answer yes.
TEST_P(Exit, WrongWordNotebookIsOfferedAndDeleted) {
  const int mode = GetParam();
  if (mode > 0) {
    // note12 gets three words in tom.ile and a tag file of three zero degrees.
    ASSERT_FALSE(corvex::fixtures::makeBook(homeFile(QStringLiteral("tom.ile")), "note12",
                                            corvex::fixtures::numberedWords(3))
                     .empty());
    degrees("note12", {0, 0, 0});
  }
  QString reviewed;
  registerAreaCommand(QStringLiteral("IfReviewWrongForm"), [&] {
    ran << QStringLiteral("IfReviewWrongForm");
    // -1 is the answer that sends Exit on to ReviewWrongWords.
    globals().ReviewingWrongWords = mode == 2 ? -1 : 0;
  });
  registerAreaCommand(QStringLiteral("ReviewWrongWords"), [&] {
    reviewed = globals().CurBookFile;
    // The review must run with note12 current and notebook mode set.
    EXPECT_EQ(globals().ReviewNoteBookFlag, -1);
  });
  MainForm& m = load();
  m.button(QStringLiteral("Exit"))->trigger();
  // With no note12 the question is never asked.
  EXPECT_EQ(ran.contains(QStringLiteral("IfReviewWrongForm")), mode > 0);
  EXPECT_EQ(reviewed, mode == 2 ? QStringLiteral("note12") : QString());
  // Emptied: an index of no words, a tag file of only its header.
  EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("note12"))), "");
  EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("note12.tag"))), std::string(400, '\0'));
  EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("note12.lib"))), "$");
  // Exit closes the main form, so forms() no longer holds it.
  EXPECT_TRUE(forms().main.isNull());
  EXPECT_EQ(userSetting(QStringLiteral("note0inuse")), QStringLiteral("no"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Exit, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace lexmain::test
