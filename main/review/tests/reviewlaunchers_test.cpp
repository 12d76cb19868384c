// The review window's commands: the range step, select-delete, the card-box
// panel, printing, the flasher hand-over and the sound exports.
#include "reviewfixture.h"

#include "common/dictwriter.h"
#include "common/ktcomm.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/cardboxpanel.h"
#include "main/learning/cardbrowseform.h"
#include "main/learning/makecardsform.h"
#include "main/learning/printwordform.h"
#include "main/learning/rangeform.h"
#include "main/learning/worddetailpanel.h"
#include "main/review/flasherhandover.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "platform/codepage.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>
#include <QToolBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace lexmain::test {
namespace {

// The range dialog answered with OK over `pages` typed pages (0: the box "all pages").
std::function<int(QDialog&)> rangeOk(int pages) {
  // Runs inside the dialog's exec: it ticks the all-pages box for 0 or else types the page count,
  // then presses OK and reports Accepted.
  return [pages](QDialog& d) {
    auto& r = static_cast<RangeForm&>(d);
    r.ckAll->setChecked(pages == 0);
    if (pages > 0) r.teTotal->setText(QString::number(pages));
    r.btOk_Click();
    return int(QDialog::Accepted);
  };
}

// Rejects the range dialog as Cancel would.
std::function<int(QDialog&)> rangeCancel() {
  return [](QDialog& d) {
    static_cast<RangeForm&>(d).reject();
    return int(QDialog::Rejected);
  };
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LaunchTest : public ReviewTest {
 protected:
  // Opens the card file to count one box and closes it at once, so later engine calls in the test
  // find the file closed.
  static int cards(int box) {
    const int n = corvex::vcOpenAndGetCardNum(box);
    corvex::vcCloseCardFile();
    return n;
  }
};

// Ids that start with lowercase zj lose the title argument; all others pass id, title and count.
// The command line joins program, id and title with single spaces and puts two spaces before the
// count. Without a title, the id (which may itself hold spaces) is followed directly by those two
// spaces.
TEST(FlasherCommand, BookAndUserBookForms) {
  struct Case {
    const char* id;
    const char* title;
    int count;
    QStringList args;
    const char* line;
  } cases[] = {
      {"7b0", "四级词汇", 35, {"7b0", "四级词汇", "35"}, "tidelex2003 7b0 四级词汇  35"},
      {"7b0", "TOEFL 词汇", 7, {"7b0", "TOEFL 词汇", "7"}, "tidelex2003 7b0 TOEFL 词汇  7"},
      {"zj我的 书", "我的 书", 35, {"zj我的 书", "35"}, "tidelex2003 zj我的 书  35"},
      {"Zj1", "T", 3, {"Zj1", "T", "3"}, "tidelex2003 Zj1 T  3"},  // the test is case-sensitive
  };
  for (const auto& c : cases) {
    const QString id = QString::fromUtf8(c.id), title = QString::fromUtf8(c.title);
    EXPECT_EQ(flasherArguments(id, title, c.count), c.args) << c.id;
    EXPECT_EQ(flasherCommandLine(id, title, c.count), QString::fromUtf8(c.line)) << c.id;
  }
}

// Twenty words in review order {2, 0, 1} make the list 14..19, 0..6, 7..13. List pages are cut
// every seven places, so after PageDown the second page holds places 7..13, which are book words 1
// to 7.
TEST_F(LaunchTest, TheFlasherGetsTheRangesWordNumbersAndItsArguments) {
  makeBook(20);
  reviewPages({2, 0, 1});
  globals().CurBookTitle = QStringLiteral("两个 词");
  ReviewForm& f = open();
  QFile program(prog->path(QStringLiteral("tidelex2003")));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  key(Qt::Key_PageDown);
  onDialog(rangeOk(1));
  f.muTidelex_Click();
  // Page 2 of the list 14..19, 0..6, 7..13: book words 1..7, little-endian, no header.
  QByteArray expected;
  for (char w = 1; w <= 7; ++w) expected.append(w).append(3, '\0');
  EXPECT_EQ(readAll(QStringLiteral("tdtask.dat")), expected);
  ASSERT_EQ(svc().processes->calls.size(), 1u);
  const auto& call = svc().processes->calls[0];
  EXPECT_EQ(QFileInfo(call.program).fileName(), QStringLiteral("tidelex2003"));
  // The arguments are id, title and the word count of the one chosen page. The process starts in
  // the program root, while the current directory ends up in the user folder.
  EXPECT_EQ(call.args, (QStringList{"1b0", "两个 词", "7"}));
  EXPECT_EQ(QDir(call.workDir).canonicalPath(), QDir(prog->root()).canonicalPath());
  EXPECT_EQ(QDir::current().canonicalPath(), QDir(prog->userFolder()).canonicalPath());
  EXPECT_TRUE(messagesShown().isEmpty());
}

// Three checks in turn: a running flasher, an unwritable hand-over file, and a program file that
// does not exist.
TEST_F(LaunchTest, NoFlasherStartsWhileOneRunsOrWhenTheHandOverFails) {
  makeBook(14);
  reviewPages({0, 1});
  ReviewForm& f = open();
  // A flasher already running: the message, no range dialog, no file, no process.
  svc().processes->running << QString::fromUtf8(kFlasherCaption);
  f.muTidelex_Click();
  EXPECT_EQ(messagesShown(), QStringList{QString::fromUtf8(kFlasherRunning)});
  EXPECT_TRUE(svc().dialogs->execed.isEmpty());
  EXPECT_FALSE(QFile::exists(QStringLiteral("tdtask.dat")));
  EXPECT_TRUE(svc().processes->calls.empty());
  // The hand-over file cannot be written (a folder holds its name): no process.
  svc().processes->running.clear();
  svc().messages->shown.clear();
  QDir().mkdir(QStringLiteral("tdtask.dat"));
  onDialog(rangeOk(1));
  f.muTidelex_Click();
  EXPECT_TRUE(svc().processes->calls.empty());
  // The failed write leaves one message and starts no process.
  EXPECT_EQ(messagesShown().size(), 1);
  // Written, but the program is not installed: said so.
  QDir().rmdir(QStringLiteral("tdtask.dat"));
  svc().messages->shown.clear();
  onDialog(rangeOk(1));
  f.muTidelex_Click();
  // With the folder gone, the file holds 7 words × 4 bytes = 28. The program file was never
  // created in this test, so no process starts.
  EXPECT_EQ(readAll(QStringLiteral("tdtask.dat")).size(), 28);
  EXPECT_TRUE(svc().processes->calls.empty());
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("无法启动程序 tidelex2003。")});
}

// Every command asks for a range first. A cancel leaves RangeWordCount at 9 and the files as in
// the snapshot, and opens no window or process.
TEST_F(LaunchTest, ACancelledRangeOpensAndWritesNothing) {
  int opened = 0;
  for (const char* form : {"BrowseForm", "SpellForm", "ShootForm", "ClozeForm", "TypingForm", "WaveForm", "RecordForm"})
    registerAreaCommand(QString::fromLatin1(form), [&opened] { ++opened; });
  makeBook(30);
  reviewPages({0, 1, 2, 3});
  auto& g = globals();
  // Audio and sound files are marked ready, so the two recording commands also reach their range
  // dialog.
  g.AudioReady = 1;
  g.SoundFilesReady = -1;
  QFile program(prog->path(QStringLiteral("tidelex2003")));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  ReviewForm& f = open();
  g.RangeWordCount = 9;
  const auto before = snapshot();
  const std::vector<std::function<void()>> commands{
      [&] { f.ToolbarReview_ButtonClick(QStringLiteral("Browse")); },
      [&] { f.ToolbarReview_ButtonClick(QStringLiteral("Spell")); },
      [&] { f.ToolbarReview_ButtonClick(QStringLiteral("Listen")); },
      [&] { f.ToolbarReview_ButtonClick(QStringLiteral("Cloze")); },
      [&] { f.ToolbarReview_ButtonClick(QStringLiteral("Contrast")); },
      [&] { f.muRecordTape_Click(); },
      [&] { f.muType_Click(); },
      [&] { f.muPrint_Click(); },
      [&] { f.muRecordMp3_click(); },
      [&] { f.muRecordCD_click(); },
      [&] { f.muTidelex_Click(); }};
  for (const auto& run : commands) {
    onDialog(rangeCancel());
    run();
  }
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(svc().dialogs->execed, QStringList(11, QStringLiteral("RangeForm")));
  EXPECT_TRUE(svc().processes->calls.empty());
  EXPECT_EQ(g.RangeWordCount, 9);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(messagesShown().isEmpty());
  // Accepted, the same commands reach their windows over the range.
  onDialog(rangeOk(2));
  f.ToolbarReview_ButtonClick(QStringLiteral("Cloze"));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(g.RangeWordCount, 14);
  EXPECT_EQ(g.WordListSource, QStringLiteral("Cloze"));
}

TEST_F(LaunchTest, OthersMenuPopsUpUnderItsButtonWithTheWindowsThatExist) {
  registerAreaCommand(QStringLiteral("TypingForm"), [] {});
  makeBook(14);
  reviewPages({0, 1});
  ReviewForm& f = open();
  QPoint at;
  QStringList enabled;
  // The stub records where the menu pops up and which items are enabled.
  f.otherMenuRunner = [&](QMenu& menu, QPoint p) {
    at = p;
    for (QAction* a : menu.actions())
      if (!a->isSeparator() && a->isEnabled()) enabled << a->objectName();
  };
  f.ToolbarReview_ButtonClick(QStringLiteral("Others"));
  QWidget* button = f.ToolbarReview->widgetForAction(f.toolButton(QStringLiteral("Others")));
  // The menu opens at the button's left edge and the toolbar's bottom, in screen coordinates.
  EXPECT_EQ(at, f.ToolbarReview->mapToGlobal(QPoint(button->geometry().left(), f.ToolbarReview->height())));
  // Tape, the sound export and the notebook chooser belong to windows not registered here.
  EXPECT_EQ(enabled, (QStringList{"muSearch", "muPrint", "muSaveToCardbox", "muType", "muTidelex"}));
  // The degree-range panel: Range shows and hides it, a click on its free area hides it.
  f.ToolbarReview_ButtonClick(QStringLiteral("Range"));
  EXPECT_FALSE(f.piDegree->isHidden());
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(90, 200), QPointF(90, 200), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(f.piDegree, &release);
  EXPECT_TRUE(f.piDegree->isHidden());
}

// Seventeen words make pages of 7, 7 and 3. Mode 2 marks from the first place of the current page
// over the given number of pages, clipped at the list end, and scrolls to the last marked page.
// For example, page 1 over 2 pages marks places 7 to 16 and scrolls to page 2.
TEST_F(LaunchTest, SelectDeleteToTheEndMarksExactlyTheRemainingWords) {
  struct Case {
    int page, pages;
    int firstMarked, lastMarked;  // list places
    int scrollTo;
  } cases[] = {
      {1, 2, 7, 16, 2},  // pages 2 and 3, the last holds three words
      {0, 1, 0, 6, 0},
      {0, 3, 0, 16, 2},
  };
  for (const auto& c : cases) {
    makeNotebook(17);
    ReviewForm& f = open();
    auto& g = globals();
    f.hsPage->setValue(c.page);
    onDialog([&c](QDialog&) {
      globals().DeleteMode = 2;
      globals().DeletePageCount = c.pages;
      return int(QDialog::Accepted);
    });
    f.ToolbarReview_ButtonMenuClick(QStringLiteral("SelectDelete"));
    // Marks are kept per word number, so each list place is checked through its word.
    for (int place = 0; place < g.ListWordCount; ++place) {
      const int w = g.WordList[static_cast<std::size_t>(place)];
      EXPECT_EQ(f.DeleteMarks[static_cast<std::size_t>(w)], place >= c.firstMarked && place <= c.lastMarked ? 1 : 0)
          << c.page << "/" << c.pages << " place " << place;
    }
    EXPECT_EQ(f.DeletionsPending, -1);
    EXPECT_EQ(f.hsPage->value(), c.scrollTo);
    EXPECT_EQ(g.CurPage, c.scrollTo);
    drop();
  }
}

TEST_F(LaunchTest, TheCardBoxPanelOfTheReviewWindow) {
  auto words = corvex::fixtures::numberedWords(14);
  // Spelling entry 1's word with a capital tests the no-repeat check across letter case.
  words[0].word = "Word0001";  // the same word as entry 1 in other letter case
  positions = prog->makeBook("1b0", words);
  ASSERT_TRUE(prog->writeDegrees("1b0", std::vector<int>(14, 0)));
  ASSERT_EQ(corvex::vcCreateCardFile(), 0);
  reviewPages({0, 1});
  ReviewForm& f = open();
  CardBoxPanel& panel = *f.cardBox;
  EXPECT_TRUE(panel.piCardBox->isHidden());
  EXPECT_TRUE(panel.ckNorepeat->isChecked());
  EXPECT_TRUE(panel.ckSaveHide->isChecked());
  // A counter reads the box number (index + 1), a dash, and the box's card count.
  EXPECT_EQ(panel.pnCardNum[1]->text(), QStringLiteral("2-0"));
  panel.toggle();
  // The current word, row 0's "Word0001", goes into box index 1, and the panel hides afterwards.
  panel.pnCardBox_Click(1);  // "Word0001" into box 2
  EXPECT_EQ(cards(1), 1);
  EXPECT_EQ(panel.pnCardNum[1]->text(), QStringLiteral("2-1"));
  EXPECT_TRUE(panel.piCardBox->isHidden());
  EXPECT_EQ(panel.pnAllCardBox->text(), QStringLiteral("点击此处制作一张卡片"));
  struct Case {
    const char* name;
    lexor::MsgAnswer answer;
    int cardsAfter;
  } cases[] = {{"No adds nothing", lexor::MsgAnswer::No, 1}, {"Yes adds the card", lexor::MsgAnswer::Yes, 2}};
  // Row 1's "word0001" matches the stored card except in case, so the no-repeat option asks first.
  // No stores nothing, and Yes stores a second card.
  f.piWord_MouseDown(1, 1, 0);  // "word0001"
  for (const auto& c : cases) {
    svc().messages->shown.clear();
    answer(c.answer);
    panel.toggle();
    panel.pnCardBox_Click(1);
    EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("该卡片盒里已经包含该单词了，还要再存入吗？")}) << c.name;
    EXPECT_EQ(cards(1), c.cardsAfter) << c.name;
    EXPECT_EQ(panel.pnCardNum[1]->text(), QStringLiteral("2-%1").arg(c.cardsAfter)) << c.name;
    EXPECT_TRUE(panel.piCardBox->isHidden()) << c.name;
  }
  // The options are not stored: the next review starts with both checked again.
  panel.ckNorepeat->click();
  // The setting still returns the default passed in, so the click stored nothing.
  EXPECT_EQ(GetUserSetting(QStringLiteral("MakeCardNoRepeat"), QStringLiteral("-")), QStringLiteral("-"));
  // An empty box explains itself; after the browser deleted the cards the counter follows.
  svc().messages->shown.clear();
  // Box index 5 is empty, so the click shows an information message and opens no browser.
  panel.pnCardNum_Click(5);
  ASSERT_EQ(svc().messages->shown.size(), 1u);
  EXPECT_TRUE(svc().messages->shown[0].text.startsWith(QStringLiteral("代表卡片盒。")));
  EXPECT_EQ(svc().messages->shown[0].icon, lexor::MsgIcon::Information);
  // Answered Yes to its question, the browser deletes all cards of box index 1, and the counter
  // goes back to 2-0.
  onDialog([](QDialog& d) {
    auto& browse = static_cast<CardBrowseForm&>(d);
    lexor::test::testServices().messages->answers.push_back(lexor::MsgAnswer::Yes);
    browse.btDeleteAll->click();
    return int(QDialog::Accepted);
  });
  panel.pnCardNum_Click(1);
  EXPECT_EQ(panel.pnCardNum[1]->text(), QStringLiteral("2-0"));
}

// Twenty-one words of degree 2 all fall in the dialog's 0-5 range, so box index 3 gets 21 cards
// and its counter reads 4-21.
TEST_F(LaunchTest, BatchCardsOfTheWholeListRefreshTheCounters) {
  makeBook(21, std::vector<int>(21, 2));
  reviewPages({0, 1, 2});
  ASSERT_EQ(corvex::vcCreateCardFile(), 0);
  ReviewForm& f = open();
  QString caption;
  onDialog([&caption](QDialog& d) {
    auto& pick = static_cast<MakeCardsForm&>(d);
    caption = pick.pnPriority->text();
    pick.lsCardBox->setCurrentRow(3);
    pick.btOK_Click();
    return int(QDialog::Accepted);
  });
  f.muSaveToCardBox_Click();
  EXPECT_EQ(caption, QStringLiteral("把陌生程度从0到5的单词制成卡片"));
  EXPECT_EQ(cards(3), 21);
  EXPECT_EQ(f.cardBox->pnCardNum[3]->text(), QStringLiteral("4-21"));
  // Cancelled: nothing more.
  onDialog([](QDialog&) { return int(QDialog::Rejected); });
  // A cancelled dialog makes no cards.
  f.muSaveToCardBox_Click();
  EXPECT_EQ(cards(3), 21);
}

TEST_F(LaunchTest, PrintingTheRangeAsAWordList) {
  makeBook(20);
  // Review order {1, 0, 2} puts words 7..13 on the first list page, and one page is printed.
  reviewPages({1, 0, 2});
  ReviewForm& f = open();
  const QString file = prog->userFolder() + QStringLiteral("/list.txt");
  // Dialogs are answered in the order they open: the range, the print mode, then the print file
  // options.
  onDialog(rangeOk(1));
  onDialog([](QDialog&) {
    globals().PrintMode = 0;
    return int(QDialog::Accepted);
  });
  onDialog([&file](QDialog&) {
    auto& g = globals();
    g.PrintFileName = file;
    g.PrintArrange = 3;
    g.OpenInWordpad = 0;
    g.PrintCancelled = 0;
    return int(QDialog::Accepted);
  });
  f.muPrint_Click();
  const QString text = lexor::fromGbk(readAll(file).toStdString());
  // The first page of the list: book words 7..13.
  EXPECT_TRUE(text.contains(QStringLiteral("word0007"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("word0013")));
  EXPECT_FALSE(text.contains(QStringLiteral("word0000")));
  EXPECT_FALSE(text.contains(QStringLiteral("word0014")));
  EXPECT_EQ(svc().dialogs->execed, (QStringList{"RangeForm", "PrintModeForm", "PrintWordForm"}));
  // An empty file name does nothing at all.
  const auto before = snapshot();
  // With an empty file name, MakeWordPrintFile leaves files and messages untouched.
  globals().PrintFileName.clear();
  f.MakeWordPrintFile();
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(messagesShown().isEmpty());
}

TEST_F(LaunchTest, SoundExportsHandTheListsRangeToTheExport) {
  struct Seen {
    int toCd;
    QString source;
    std::vector<std::int32_t> words;
  };
  std::vector<Seen> seen;
  // The stubbed recording window saves the export target, the list's source and the range's words
  // as the globals hold them when it opens.
  registerAreaCommand(QStringLiteral("RecordOpForm"), [&seen] {
    const auto& g = globals();
    seen.push_back({g.RecordToCd, g.WordListSource,
                    std::vector<std::int32_t>(g.WordList.begin() + g.PageFirstPos,
                                              g.WordList.begin() + g.PageFirstPos + g.RangeWordCount)});
  });
  makeBook(20);
  reviewPages({2, 0, 1});
  auto& g = globals();
  g.SoundFilesReady = -1;
  // Both exports are expected to replace this source with Review.
  g.WordListSource = QStringLiteral("NewWords");  // left by page learning
  ReviewForm& f = open();
  EXPECT_TRUE(f.menuItem(QStringLiteral("muRecordMp3"))->isEnabled());
  key(Qt::Key_PageDown);
  QStringList texts;
  auto range = [&texts](QDialog& d) {
    auto& r = static_cast<RangeForm&>(d);
    texts << r.windowTitle() << r.Label1->text() << r.ckAll->text();
    return rangeOk(1)(d);
  };
  onDialog(range);
  f.muRecordMp3_click();
  onDialog(range);
  f.muRecordCD_click();
  ASSERT_EQ(seen.size(), 2u);
  // Page 2 of the list 14..19, 0..6, 7..13.
  const std::vector<std::int32_t> page2{1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(seen[0].toCd, 0);
  EXPECT_EQ(seen[1].toCd, 1);
  for (const auto& s : seen) {
    EXPECT_EQ(s.source, QStringLiteral("Review"));
    EXPECT_EQ(s.words, page2);
  }
  // Both exports show the same range dialog texts.
  EXPECT_EQ(texts.mid(0, 3), (QStringList{"要录制多少页？", "请输入要录制的页数:", "录制当前页及后面所有页"}));
  EXPECT_EQ(texts.mid(3), texts.mid(0, 3));
  // Without the recorded sounds nothing is asked.
  g.SoundFilesReady = 0;
  svc().dialogs->execed.clear();
  f.muRecordMp3_click();
  f.muRecordCD_click();
  EXPECT_TRUE(svc().dialogs->execed.isEmpty());
  // Each export shows the same message instead of a dialog, and neither records anything.
  EXPECT_EQ(messagesShown(), QStringList(2, QStringLiteral("您没有在启动软件前放光盘，也没有将声音文件拷贝到硬盘，不能录音。")));
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

// A drill asks the page's words: while it runs, the detail panel beside it
// shows nothing of the current word; the page draw afterwards fills it again.
TEST_F(LaunchTest, DrillsRunWithAnEmptyDetailPanel) {
  // Thirty words with list pages 0 and 1; the dictionary entries for word0000 to word0006 give the
  // detail panel text for the first page.
  makeBook(30);
  reviewPages({0, 1});
  // Dictionary entries for the page's words, so the panel has text to show.
  std::vector<ktcomm::DictEntry> words;
  for (int i = 0; i < 7; ++i) {
    ktcomm::DictEntry e;
    e.headword = "word000" + std::to_string(i);
    e.sections[ktcomm::SectionMeaning] = {"n. meaning " + std::to_string(i)};
    e.sections[ktcomm::SectionForms] = {"plural word000" + std::to_string(i) + "s"};
    words.push_back(e);
  }
  const QString d = prog->path(QStringLiteral("dictlib"));
  QDir().mkpath(d);
  QString error;
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, words, d + "/mivoec.idx", d + "/mivoec.lib", &error));
  ktcomm::vcInitDictObject(globals().WordDict, lexor::toGbk(d + "/mivoec.idx"), lexor::toGbk(d + "/mivoec.lib"));
  ASSERT_EQ(ktcomm::vcCmOpenDict(globals().WordDict), 0);
  ReviewForm* form = nullptr;
  QStringList seen;
  for (const char* key : {"SpellForm", "ShootForm", "ClozeForm"})
    registerAreaCommand(QString::fromLatin1(key), [&seen, &form] {
      seen << form->detail->rtfMainDetail->toPlainText() + form->detail->rtfSecondDetail->toPlainText();
    });
  ReviewForm& f = open();
  form = &f;
  globals().RangeWordCount = 7;
  const QString shown = f.detail->rtfMainDetail->toPlainText();
  ASSERT_FALSE(shown.isEmpty());
  for (const char* button : {"Spell", "Listen", "Cloze"}) {
    onDialog(rangeOk(1));
    f.ToolbarReview_ButtonClick(QString::fromLatin1(button));
  }
  // Three empty texts show that each drill opened with a blank panel, and the page draw afterwards
  // shows the first text again.
  EXPECT_EQ(seen, QStringList(3, QString()));
  EXPECT_EQ(f.detail->rtfMainDetail->toPlainText(), shown);
  // Closes the dictionary opened for this test.
  ktcomm::vcCmCloseDict(globals().WordDict);
}

}  // namespace
}  // namespace lexmain::test
