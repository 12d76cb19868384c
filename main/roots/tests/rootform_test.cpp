// The root window headless on a fixture book: loading, the root list, paging
// across roots, degrees and learn dates, saving and leaving.
#include "rootfixture.h"
#include "main/learning/tests/statuspanels.h"

#include "main/learning/tests/cardboxdrops.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/usernotes.h"
#include "main/learning/worddetailpanel.h"
#include "main/roots/rootdateform.h"
#include "main/roots/rootscommands.h"
#include "platform/records.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTextEdit>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>

namespace lexmain::test {
namespace {

// Degrees by word: words 0..11 repeat 0..5 and words 12..15 are 1. Act covers words 0..9 (two
// pages of seven rows), port covers 10..12 (degrees 4, 5, 1), and nil has no words.
class RootFormTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    // Three roots: 10 words (2 pages), 3 words, and none.
    makeBook(16, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 1, 1, 1, 1});
    makeRoots({{"act", "行动", 0, 10}, {"port", "拿", 10, 3}, {"nil", "无", 13, 0}});
  }
};

TEST_F(RootFormTest, OpensOnTheFirstRootWithTheWholeRootListed) {
  RootForm& f = open();
  ASSERT_TRUE(f.loaded());
  EXPECT_EQ(globals().FormLoadOk, 1);
  // No root is stamped, so each learning-mode entry starts with a space.
  EXPECT_EQ(rootEntries(), (QStringList{" act", " port", " nil"}));
  // Library type 4 shows the meaning after the name.
  EXPECT_EQ(f.lbCurRoot->text(), QStringLiteral("  1. act = 行动"));
  EXPECT_EQ(f.lbCurrent->text(), QStringLiteral("词根:"));
  // The temporary lists start without a selection; the first build opens them.
  EXPECT_EQ(f.ranges(), (ReviewRanges{{0, 5}, {0, 5}}));
  EXPECT_EQ(globals().ListWordCount, 10);
  EXPECT_EQ(f.statusText(1), QStringLiteral("共 2页 10词"));
  EXPECT_EQ(f.statusText(2), QStringLiteral("第 1 页"));
  EXPECT_EQ(f.statusText(3), QStringLiteral("主范围：0-5 临时：0-5"));
  // Word roots hide the buttons of spelling, follow-reading and recording.
  EXPECT_FALSE(f.toolButton(QStringLiteral("Spell"))->isVisible());
  EXPECT_FALSE(f.toolButton(QStringLiteral("Record"))->isVisible());
}

TEST_F(RootFormTest, PagingRollsOverToTheNeighbouringRoots) {
  RootForm& f = open();
  // The first root has nothing above it, so PgUp changes neither the page nor the root.
  key(Qt::Key_PageUp);  // first root, page 0: nothing
  EXPECT_EQ(f.CurRootPos, 0);
  key(Qt::Key_PageDown);
  EXPECT_EQ(globals().CurPage, 1);
  // Page 1 holds words 7, 8 and 9, so the last row is 2 and row 3 shows no degree.
  EXPECT_EQ(f.LastRow, 2);
  EXPECT_TRUE(f.pnDegree[3]->text().isEmpty());
  key(Qt::Key_PageDown);  // last page: the next root at its page 0
  EXPECT_EQ(f.CurRootPos, 1);
  EXPECT_EQ(globals().CurPage, 0);
  EXPECT_EQ(f.lbCurRoot->text(), QStringLiteral("  2. port = 拿"));
  // Rolling back lands on the previous root's first page, not its last.
  key(Qt::Key_PageUp);  // page 0: the previous root, at its page 0 too
  EXPECT_EQ(f.CurRootPos, 0);
  EXPECT_EQ(globals().CurPage, 0);
  // Left from row 0 wraps to row 6, the last row of a full page.
  key(Qt::Key_Left);  // row 0 wraps to the last row
  EXPECT_EQ(f.CurRow, 6);
  key(Qt::Key_Right);
  EXPECT_EQ(f.CurRow, 0);
}

TEST_F(RootFormTest, ARootWithoutWordsShowsAnEmptyPage) {
  RootForm& f = open();
  ASSERT_TRUE(f.detail->teNote->isEnabled());
  const QString earlier = f.CurWordText;
  ASSERT_FALSE(earlier.isEmpty());
  f.detail->teNote->setPlainText(QStringLiteral("typed before"));
  // Row 2 is nil, whose word count is 0.
  f.lsRoot->setCurrentRow(2);
  // Nothing of the earlier word stays on show or takes a note; the note typed
  // before reached its own word.
  EXPECT_FALSE(f.detail->teNote->isEnabled());
  EXPECT_TRUE(f.detail->teNote->toPlainText().isEmpty());
  EXPECT_TRUE(f.detail->rtfMainDetail->toPlainText().isEmpty());
  EXPECT_TRUE(f.detail->rtfSecondDetail->toPlainText().isEmpty());
  EXPECT_EQ(userNotes().find(earlier).value_or(QString()), QStringLiteral("typed before"));
  EXPECT_EQ(globals().ListWordCount, 0);
  EXPECT_EQ(f.LastRow, -1);
  EXPECT_EQ(f.statusText(1), QStringLiteral("共 0页 0词"));
  // The page is empty (last row -1), so the digit sets nothing and nil stays unstamped.
  key(Qt::Key_3);  // nothing to set on an empty row, nothing stamped
  EXPECT_EQ(globals().RootRecords[2].learnDate, -1);
}

TEST_F(RootFormTest, DegreeKeysAndTheLearnDate) {
  RootForm& f = open();
  // Up and Down step the degree with wrapping and never stamp the root.
  key(Qt::Key_Up);  // word 0 has degree 0: Up makes it 5, without a stamp
  EXPECT_EQ(degree(0), 5);
  key(Qt::Key_Down);
  EXPECT_EQ(degree(0), 0);
  EXPECT_EQ(globals().RootRecords[0].learnDate, -1);
  f.degreeMenuRunner = [](QMenu&) { return -1; };
  // A runner result of -1 stands for a menu closed without a pick.
  f.ChooseDegree(1, false);  // the menu closed without a pick
  EXPECT_EQ(globals().RootRecords[0].learnDate, -1);
  f.degreeMenuRunner = [](QMenu&) { return 4; };  // temporary degrees never stamp
  f.ChooseDegree(1, true);
  EXPECT_EQ(f.pnTmpDegree[1]->text(), QStringLiteral("4"));
  EXPECT_EQ(globals().RootRecords[0].learnDate, -1);
  // Selects row 2 (word 2) before the digit key sets its degree.
  f.piWord_MouseDown(2, 1);
  key(Qt::Key_3, QStringLiteral("3"));
  EXPECT_EQ(degree(2), 3);
  // A digit key stamps today's date and changes the list entry to "# act".
  EXPECT_EQ(globals().RootRecords[0].learnDate, kToday);
  EXPECT_EQ(rootEntries()[0], QStringLiteral("# act"));
}

TEST_F(RootFormTest, MainRangeChangeResetsTheTemporaryRange) {
  RootForm& f = open();
  // Index 4 of the temporary maximum gives the temporary range 0-4.
  f.lsTmpMax->setCurrentIndex(4);
  EXPECT_EQ(f.ranges(), (ReviewRanges{{0, 5}, {0, 4}}));
  EXPECT_EQ(globals().ListWordCount, 10);
  f.lsDegreeMin->setCurrentIndex(3);
  EXPECT_EQ(f.ranges(), (ReviewRanges{{3, 5}, {0, 5}}));
  // Act's degrees are 0..5 then 0..3; a minimum of 3 keeps the four words with 3, 4, 5, 3.
  EXPECT_EQ(globals().ListWordCount, 4);  // degrees 3, 4, 5, 3
  EXPECT_EQ(f.statusText(3), QStringLiteral("主范围：3-5 临时：0-5"));
  // Switching roots keeps the ranges.
  f.lsRoot->setCurrentRow(1);
  EXPECT_EQ(f.ranges(), (ReviewRanges{{3, 5}, {0, 5}}));
  // Port's degrees are 4, 5 and 1, so two words pass.
  EXPECT_EQ(globals().ListWordCount, 2);
  // A temporary degree outside the temporary range leaves the list at the next build.
  f.degreeMenuRunner = [](QMenu&) { return 3; };
  f.pnTmpDegree_Click(0);
  f.lsTmpMax->setCurrentIndex(2);
  // Word 10 now has temporary degree 3, which lies outside 0-2, so only word 11 is left.
  EXPECT_EQ(globals().ListWordCount, 1);
}

TEST_F(RootFormTest, ReturnSavesAndTheRootsShowTheirMarkAfterReopening) {
  {
    RootForm& f = open();
    f.piWord_MouseDown(0, 1);
    // Setting a degree with a digit stamps act before the switch to port.
    key(Qt::Key_5, QStringLiteral("5"));
    f.lsRoot->setCurrentRow(1);
    f.ToggleMeaningRecall();  // switching recall on marks the root learned
    EXPECT_FALSE(f.lsRoot->isEnabled());
    f.ToggleMeaningRecall();
    f.ReturnToMain();
    form.reset();
  }
  EXPECT_TRUE(messagesShown().isEmpty());
  RootForm& again = open();
  // Rebuilt from the saved dates, the entries read "#act" with no space. Nil was never stamped.
  EXPECT_EQ(rootEntries(), (QStringList{"#act", "#port", " nil"}));
  EXPECT_EQ(degree(0), 5);
  EXPECT_EQ(globals().RootRecords[1].learnDate, kToday);
  (void)again;
}

TEST_F(RootFormTest, AnsweringNoKeepsTagsAndLibraryByteIdentical) {
  const auto before = snapshot();
  RootForm& f = open();
  key(Qt::Key_4, QStringLiteral("4"));
  f.lsRoot->setCurrentRow(1);
  key(Qt::Key_2, QStringLiteral("2"));
  // Answering No discards the whole session, so the tag file and library stay byte-identical.
  answer(lexor::MsgAnswer::No);
  f.close();
  form.reset();
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("保存一切操作结果?")});
  EXPECT_EQ(snapshot(), before);
}

// Esc at the save question (or its close box) takes the closing back: the
// window stays with its work, nothing is written; only 否 discards.
TEST_F(RootFormTest, EscAtTheSaveQuestionKeepsTheWindowAndItsWork) {
  const auto before = snapshot();
  RootForm& f = open();
  f.show();
  key(Qt::Key_4, QStringLiteral("4"));
  // A Cancel answer keeps the window open with its unsaved degree.
  answer(lexor::MsgAnswer::Cancel);
  f.close();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("保存一切操作结果?")});
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(degree(0), 4) << "the session's work is still there";
  // A second close with No closes the window and still writes nothing.
  answer(lexor::MsgAnswer::No);
  f.close();
  EXPECT_FALSE(f.isVisible());
  form.reset();
  EXPECT_EQ(messagesShown().size(), 2);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(RootFormTest, AnsweringYesWritesTagsAndStampedLibraryButNotTheIndex) {
  const QString index = prog->bookFolder() + QStringLiteral("/1b0");
  const QByteArray indexBefore = fileBytes(index);
  RootForm& f = open();
  key(Qt::Key_4, QStringLiteral("4"));
  answer(lexor::MsgAnswer::Yes);
  f.close();
  form.reset();
  const QByteArray lib = fileBytes(rootLibPath());
  // The three records of 56 bytes each come back with learnDate at offset 52. Only act was
  // stamped.
  ASSERT_EQ(lib.size(), 3 * 56);
  lexor::RecordReader first(reinterpret_cast<const std::uint8_t*>(lib.constData()), 56);
  EXPECT_EQ(first.i32(52).value_or(0), kToday);
  lexor::RecordReader second(reinterpret_cast<const std::uint8_t*>(lib.constData()) + 56, 56);
  EXPECT_EQ(second.i32(52).value_or(0), -1);
  const QByteArray tags = fileBytes(prog->userFolder() + QStringLiteral("/1b0.tag"));
  EXPECT_EQ(corvex::vcGetPriority(static_cast<unsigned char>(tags[400])), 4);
  // The index is not dirty, so it stays untouched.
  EXPECT_EQ(fileBytes(index), indexBefore);
}

TEST_F(RootFormTest, AFailedLoadWritesNothingAndAsksNothing) {
  // With the tag file and index gone, the window cannot load and its close writes and asks
  // nothing.
  QFile::remove(prog->userFolder() + QStringLiteral("/1b0.tag"));
  QFile::remove(prog->bookFolder() + QStringLiteral("/1b0"));  // the index
  const auto before = snapshot();
  RootForm& f = open();
  EXPECT_FALSE(f.loaded());
  form.reset();
  EXPECT_FALSE(messagesShown().contains(QStringLiteral("保存一切操作结果?")));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(RootTest, EmptyLibraryAndEmptyReviewListRefuseToOpen) {
  makeBook(3);
  makeRoots({});
  // An empty library refuses to open in learning mode.
  EXPECT_FALSE(open().loaded());
  EXPECT_EQ(messagesShown().last(), QString::fromUtf8(kNoRoots));
  form.reset();
  makeRoots({{"act", "行动", 0, 3}});
  ASSERT_EQ(LoadRootLib(), 1);
  globals().RootList.clear();
  globals().RootListCount = 0;
  // Review mode with an empty root list refuses with the nothing-to-review text.
  EXPECT_FALSE(open(200).loaded());
  EXPECT_EQ(messagesShown().last(), QStringLiteral("没有要复习的词根."));
  // A category library says category.
  form.reset();
  // Type 5 switches both the library file and the wording to categories.
  globals().RootLibId = 5;
  makeRoots({});
  EXPECT_FALSE(open().loaded());
  EXPECT_EQ(messagesShown().last(), QStringLiteral("本书的类别库里没有类别."));
}

TEST_F(RootFormTest, ReviewThroughTheDateDialogOpensTheRootWindowInReviewMode) {
  // Act and ject were learned yesterday and port never, so review all picks roots 0 and 2.
  makeRoots({{"act", "行动", 0, 10, kToday - 1}, {"port", "拿", 10, 3}, {"ject", "投", 13, 3, kToday - 1}});
  registerRootsCommands();
  auto& g = globals();
  g.AutoReviewAll = -1;
  onDialog([](QDialog& d) {
    auto* dates = qobject_cast<RootDateForm*>(&d);
    if (!dates) return 0;
    dates->ReviewAllDays();
    return 1;
  });
  ASSERT_TRUE(runAreaCommand(QStringLiteral("RootReview")));
  QPointer<RootForm> opened = rootFormSlot();
  ASSERT_TRUE(opened);
  EXPECT_EQ(g.RootFormMode, 200);
  QStringList entries;
  for (int i = 0; i < opened->lsRoot->count(); ++i) entries << opened->lsRoot->item(i)->text();
  // Review-mode entries carry no mark.
  EXPECT_EQ(entries, (QStringList{"act", "ject"}));
  opened->Saved = 1;
  opened->close();
  // The window deletes itself on close; the guarded pointer clears and the records are released.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(g.RootRecords.empty());
}

TEST_F(RootFormTest, ToolsWithoutTheirWindowsStayDisabled) {
  RootForm& f = open();
  // A tool stays disabled until its window's command is registered; registering SpellForm makes
  // the Spell tool available.
  EXPECT_FALSE(f.toolButton(QStringLiteral("Browse"))->isEnabled());
  EXPECT_TRUE(f.toolButton(QStringLiteral("ThinkMean"))->isEnabled());
  registerAreaCommand(QStringLiteral("SpellForm"), [] {});
  EXPECT_TRUE(RootForm::hasCommand(QStringLiteral("Spell")));
}

// A root or category without words: every tool says why it does nothing.
TEST_F(RootFormTest, EmptyRootToolsSaySoAndMakeNothing) {
  int runs = 0;
  const QStringList commands{"BrowseForm", "SpellForm", "ShootForm", "WaveForm", "RecordOpForm"};
  for (const QString& c : commands) registerAreaCommand(c, [&runs] { ++runs; });
  auto& g = globals();
  // -1 counts as ready for both sound checks, so the empty list is the only reason left to refuse.
  g.AudioReady = -1;
  g.SoundFilesReady = -1;
  RootForm& f = open();
  f.lsRoot->setCurrentRow(2);
  ASSERT_EQ(g.ListWordCount, 0);
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* text;
  } cases[] = {
      {"browse", [&f] { f.BrowseRoot(); }, kNeedFourWords},
      {"spell", [&f] { f.SpellRoot(); }, kNeedFourWords},
      {"listen", [&f] { f.ListenRoot(); }, kNeedFourWords},
      {"follow-reading", [&f] { f.ContrastRoot(); }, kNeedFourWords},
      {"CD", [&f] { f.muRecordCD_click(); }, kNoWordsToExport},
      {"MP3", [&f] { f.muRecordMp3_click(); }, kNoWordsToExport},
  };
  for (const auto& c : cases) {
    svc().messages->shown.clear();
    c.run();
    EXPECT_EQ(messagesShown(), QStringList{QString::fromUtf8(c.text)}) << c.what;
  }
  // No registered window was opened by any of the tools.
  EXPECT_EQ(runs, 0);
}

TEST_F(RootFormTest, DrillsStampAfterTheRangeDialogOnly) {
  int runs = 0;
  registerAreaCommand(QStringLiteral("ShootForm"), [&runs] { ++runs; });
  RootForm& f = open();
  // With no dialog handler the range dialog is cancelled, so nothing runs and nothing is stamped.
  f.ListenRoot();  // range dialog cancelled (no handler): nothing
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(globals().RootRecords[0].learnDate, -1);
  onDialog([](QDialog& d) {
    d.accept();
    return 1;
  });
  globals().RangeWordCount = 3;
  // The range is accepted, but three words are under the four that listening needs, so no drill
  // runs and no stamp follows.
  f.ListenRoot();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(globals().RootRecords[0].learnDate, -1);
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

TEST_F(RootFormTest, FollowReadingNeedsASoundDeviceAndTheRecordedSounds) {
  int runs = 0;
  registerAreaCommand(QStringLiteral("WaveForm"), [&runs] { ++runs; });
  auto& g = globals();
  struct Case {
    int audio, sounds;
    bool opens;
  };
  // Follow-reading opens only when both AudioReady and SoundFilesReady are -1.
  const Case cases[] = {{0, -1, false}, {-1, 0, false}, {-1, -1, true}};
  for (const Case& c : cases) {
    g.AudioReady = c.audio;
    g.SoundFilesReady = c.sounds;
    RootForm& f = open();
    svc().messages->shown.clear();
    onDialog([](QDialog& d) {  // the range dialog
      d.accept();
      return 1;
    });
    const int before = runs;
    f.ContrastRoot();
    EXPECT_EQ(runs - before, c.opens ? 1 : 0);
    if (c.opens) {
      EXPECT_EQ(g.WordListSource, QStringLiteral("RootForm"));
    } else {
      EXPECT_EQ(messagesShown(), QStringList{QStringLiteral(
                                     "跟读对比必须使用真人的单词发音。您的声卡驱动程序不对或没有放光盘，不能跟读对比。")});
    }
    // Follow-reading never marks a root learned.
    EXPECT_EQ(g.RootRecords[0].learnDate, -1);
    // Clearing the handlers and dropping the form lets each case start fresh.
    svc().dialogs->dialogHandlers.clear();
    drop();
  }
}

TEST_F(RootFormTest, PrintingOnTheSecondPagePrintsTheWholeList) {
  auto& g = globals();
  RootForm& f = open();
  key(Qt::Key_PageDown);
  ASSERT_EQ(g.CurPage, 1);
  g.PrintFileName = prog->path(QStringLiteral("list.txt"));
  g.PrintArrange = 3;
  g.OpenInWordpad = 0;
  // The print file holds the whole root's list, words 0..9, even though page 1 is shown, and none
  // of port's words. Printing stamps nothing.
  ASSERT_EQ(f.MakeListPrintFile(), 0);
  const QByteArray text = fileBytes(g.PrintFileName);
  EXPECT_TRUE(text.contains("word0000"));
  EXPECT_TRUE(text.contains("word0009"));
  EXPECT_FALSE(text.contains("word0010"));  // the next root's
  EXPECT_EQ(g.RootRecords[0].learnDate, -1);
}

TEST_F(RootFormTest, ReshuffleHoldsUntilTheNextRoot) {
  auto& g = globals();
  RootForm& f = open();
  key(Qt::Key_PageDown);
  // Reshuffling returns to page 0 and keeps the same ten words, so the order is checked only as a
  // set.
  f.ToResort(0);
  EXPECT_EQ(g.CurPage, 0);
  std::vector<std::int32_t> sorted = g.WordList;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  f.lsRoot->setCurrentRow(1);
  // Switching roots builds the new root's list in plain order.
  EXPECT_EQ(g.WordList, (std::vector<std::int32_t>{10, 11, 12}));
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

TEST_F(RootFormTest, AnEditedIndexIsWrittenEvenWhenTheAnswerIsNo) {
  const QString index = prog->bookFolder() + QStringLiteral("/1b0");
  const QByteArray tagsBefore = fileBytes(prog->userFolder() + QStringLiteral("/1b0.tag"));
  const QByteArray libBefore = fileBytes(rootLibPath());
  auto& g = globals();
  RootForm& f = open();
  key(Qt::Key_2, QStringLiteral("2"));
  // As word editing leaves it: the word has a new place in the library.
  std::swap(g.BookIndex[0], g.BookIndex[1]);
  g.BookIndexDirty = 1;
  answer(lexor::MsgAnswer::No);
  f.close();
  form.reset();
  EXPECT_EQ(fileBytes(prog->userFolder() + QStringLiteral("/1b0.tag")), tagsBefore);
  EXPECT_EQ(fileBytes(rootLibPath()), libBefore);
  const QByteArray written = fileBytes(index);
  ASSERT_GE(written.size(), 8);
  lexor::RecordReader r(reinterpret_cast<const std::uint8_t*>(written.constData()), static_cast<std::size_t>(written.size()));
  // The written index has the two positions swapped, even though tags and library were discarded.
  EXPECT_EQ(r.i32(0).value_or(-1), positions[1]);
  EXPECT_EQ(r.i32(4).value_or(-1), positions[0]);
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

TEST_F(RootFormTest, StartRootSettingInsideTheListOnly) {
  // The start root is stored under the book's name. Positions 1 and 2 lie inside the three-root
  // list; 3, -1 and non-numbers fall back to 0.
  const std::vector<std::pair<const char*, int>> cases = {{"1", 1}, {"2", 2}, {"3", 0}, {"-1", 0}, {"x", 0}};
  for (const auto& [stored, start] : cases) {
    SaveUserSetting(QStringLiteral("1b0"), QString::fromLatin1(stored));
    RootForm& f = open();
    EXPECT_EQ(f.CurRootPos, start) << stored;
    EXPECT_EQ(f.lsRoot->currentRow(), start) << stored;
    drop();
  }
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

TEST_F(RootFormTest, ExportsHandTheWholeListToTheSharedExport) {
  struct Seen {
    QString source;
    int first = -1, count = -1, toCd = -1;
  };
  std::vector<Seen> seen;
  registerAreaCommand(QStringLiteral("RecordOpForm"), [&seen] {
    const auto& g = globals();
    seen.push_back({g.WordListSource, g.PageFirstPos, g.RangeWordCount, g.RecordToCd});
  });
  auto& g = globals();
  g.SoundFilesReady = -1;
  RootForm& f = open();
  g.PageFirstPos = 7;  // the second page shown
  f.muRecordCD_click();
  // Exporting hands over the whole list from position 0 but leaves the shown page's start
  // untouched.
  EXPECT_EQ(g.PageFirstPos, 7) << "the next drill starts at the page shown";
  f.muRecordMp3_click();
  EXPECT_EQ(g.PageFirstPos, 7);
  ASSERT_EQ(seen.size(), 2u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].source, QStringLiteral("RootForm"));
    EXPECT_EQ(seen[i].first, 0);
    EXPECT_EQ(seen[i].count, g.ListWordCount);
    // The CD export sets RecordToCd to 1 and the MP3 export sets it to 0.
    EXPECT_EQ(seen[i].toCd, i == 0 ? 1 : 0);
  }
  // Without the recorded sounds nothing is exported.
  g.SoundFilesReady = 0;
  // With SoundFilesReady at 0 the export command is not run.
  f.muRecordCD_click();
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(RootFormTest, DroppedWordsAreStoredAsClicksStoreThem) {
  expectDropsStoreAsClicks({"roots", [this]() -> CardBoxPanel& { return *open().cardBox; }, [this] { drop(); }, true});
}

// The status panels show their longest texts whole.
TEST_F(RootFormTest, StatusPanelsShowTheirWholeTexts) {
  RootForm& f = open();
  // An empty result means none of the widest panel texts were cut.
  EXPECT_EQ(cutStatusPanels(f, *f.StatusBar1,
                            {QStringLiteral("共 150页 1000词"), QStringLiteral("第 150 页"),
                             QStringLiteral("主范围：0-5 临时：0-5")}),
            "");
}

}  // namespace
}  // namespace lexmain::test
