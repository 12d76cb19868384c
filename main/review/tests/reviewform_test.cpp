// The review window over a book: loading, the list and its ranges, pages and
// keys, degrees, recall, the save on Return.
#include "reviewfixture.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/areacommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QScrollBar>
#include <QToolBar>
#include <QEventLoop>
#include <QTimer>
#include "main/shell/cmlexorcommon.h"

namespace lexmain::test {
namespace {

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pages hold seven words, so the book splits into 0..6, 7..13 and a short page 14..16. Review
// order {2, 0} puts the short page first, giving 3 + 7 = 10 words on two list pages. The status
// lines count those, and row 0 shows word 14.
TEST_F(ReviewTest, PagesOfTheBookInReviewOrderWithAShortLastPage) {
  makeBook(17, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4});
  reviewPages({2, 0});
  ReviewForm& f = open();
  ASSERT_EQ(globals().FormLoadOk, 1);
  const auto& g = globals();
  EXPECT_EQ(g.WordList, (std::vector<std::int32_t>{14, 15, 16, 0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(g.ListPageCount, 2);
  EXPECT_EQ(g.StudyMode, 2);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("澄心记 2003"));
  EXPECT_EQ(f.statusText(1), QStringLiteral("共2页10词"));
  EXPECT_EQ(f.statusText(2), QStringLiteral("第 1 页"));
  EXPECT_EQ(f.statusText(3), QStringLiteral("还有2页10词"));
  EXPECT_EQ(f.statusText(4), QStringLiteral("主范围：0-5 临时：0-5"));
  EXPECT_EQ(f.statusText(5), QStringLiteral("光标键切换当前单词和改陌生程度,回车键发音,空格切换单词祥解"));
  EXPECT_EQ(g.RowWordPos[0], positions[14]);
  // Row 0 is word 14 with degree 2 and row 2 is word 16 with degree 4; temporary degrees start at
  // 0.
  EXPECT_EQ(f.pnDegree[0]->text(), QStringLiteral("2"));
  EXPECT_EQ(f.pnDegree[2]->text(), QStringLiteral("4"));
  EXPECT_EQ(f.pnTmpDegree[2]->text(), QStringLiteral("0"));
  EXPECT_EQ(f.CurWordText, QStringLiteral("word0014"));
  // The page scroll bar runs 0..1 for two list pages.
  EXPECT_EQ(f.hsPage->maximum(), 1);
  EXPECT_FALSE(f.toolButton(QStringLiteral("DeleteWord"))->isVisible());
  EXPECT_TRUE(f.piDegree->isHidden());
  EXPECT_TRUE(messagesShown().isEmpty());
}

// Fifteen words split 7, 7 and 1. On the last page only row 0 is used, and rows 1 to 6 are hidden,
// blank and hold -1 as word position.
TEST_F(ReviewTest, FifteenWordsMakeThreePagesAndTheKeysStopAtTheEnds) {
  makeBook(15, {5, 0, 2});
  reviewPages({0, 1, 2});
  ReviewForm& f = open();
  auto& g = globals();
  key(Qt::Key_PageUp);
  EXPECT_EQ(g.CurPage, 0);
  key(Qt::Key_End);
  EXPECT_EQ(g.CurPage, 2);
  // On the last page one page and one word remain, so the counts include the current page.
  EXPECT_EQ(f.statusText(3), QStringLiteral("还有1页1词"));
  EXPECT_EQ(f.LastRow, 0);
  for (int row = 1; row < 7; ++row) {
    EXPECT_TRUE(f.pnDegree[row]->isHidden()) << row;
    EXPECT_TRUE(f.pnDegree[row]->text().isEmpty()) << row;
    EXPECT_TRUE(f.pnTmpDegree[row]->isHidden()) << row;
    EXPECT_EQ(g.RowWordPos[row], -1) << row;
  }
  key(Qt::Key_PageDown);
  EXPECT_EQ(g.CurPage, 2);
  // Clicks and keys on empty rows change nothing.
  f.SetCurrentRowDegree(3, 4);
  f.RaiseRowDegree(6);
  f.piWord_MouseDown(4, 1, 0);
  EXPECT_EQ(f.CurRow, 0);
  key(Qt::Key_Home);
  EXPECT_EQ(g.CurPage, 0);
  key(Qt::Key_PageDown);
  EXPECT_EQ(g.CurPage, 1);
  EXPECT_EQ(f.statusText(2), QStringLiteral("第 2 页"));
  key(Qt::Key_Home);
  // Left on row 0 goes to the last row, Right there back to row 0.
  key(Qt::Key_Left);
  EXPECT_EQ(f.CurRow, 6);
  EXPECT_EQ(f.CurWordText, QStringLiteral("word0006"));
  key(Qt::Key_Right);
  EXPECT_EQ(f.CurRow, 0);
  // Up on degree 5 and Down on degree 0 keep the degree.
  key(Qt::Key_Up);
  EXPECT_EQ(degree(0), 5);
  key(Qt::Key_Right);
  key(Qt::Key_Down);
  EXPECT_EQ(degree(1), 0);
  // Up on word 1 raises its degree from 0 to 1, and the degree box and word colour follow.
  key(Qt::Key_Up);
  EXPECT_EQ(degree(1), 1);
  EXPECT_EQ(f.pnDegree[1]->text(), QStringLiteral("1"));
  EXPECT_EQ(f.wordColour(1), f.degreeColour(1));
  // Keypad digits are no degree keys; Delete marks nothing in a book.
  QKeyEvent pad(QEvent::KeyPress, Qt::Key_4, Qt::KeypadModifier, QStringLiteral("4"));
  QApplication::sendEvent(&f, &pad);
  EXPECT_EQ(degree(1), 1);
  key(Qt::Key_Delete);
  EXPECT_EQ(f.DeletionsPending, 0);
  EXPECT_EQ(f.DeleteMarks[1], 0);
}

// Thirty-five words make five list pages, and after the shuffle the list returns to page 0. End
// and two Rights select list place 4 × 7 + 2 = 30. The digit key sets the degree of the book word
// at that place, not of word 30.
TEST_F(ReviewTest, DigitKeySetsTheDegreeOfTheWordShownAfterAShuffle) {
  makeBook(35);
  reviewPages({0, 1, 2, 3, 4});
  ReviewForm& f = open();
  auto& g = globals();
  const auto before = g.WordList;
  f.ToResort(0);
  EXPECT_NE(g.WordList, before);
  EXPECT_EQ(g.CurPage, 0);
  key(Qt::Key_End);
  EXPECT_EQ(g.CurPage, 4);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  const int word = g.WordList[28 + 2];
  key(Qt::Key_3, QStringLiteral("3"));
  EXPECT_EQ(degree(word), 3);
  EXPECT_EQ(f.pnDegree[2]->text(), QStringLiteral("3"));
  EXPECT_EQ(f.wordColour(2), f.degreeColour(3));
  // Redrawing the page changes nothing else.
  const auto shuffled = g.WordList;
  // ToResort(1) keeps the shuffled order.
  f.ToResort(1);
  EXPECT_EQ(g.WordList, shuffled);
}

// Words 0 and 1 have degree 3, words 2 to 6 degree 1, and words 7 to 13 degree 2, so a main range
// of 3-3 keeps words 0 and 1.
TEST_F(ReviewTest, RangesRebuildTheListAndWidenOnlyOnce) {
  makeBook(14, {3, 3, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2});
  reviewPages({0, 1});
  ReviewForm& f = open();
  const auto& g = globals();
  f.lsDegreeMin->setCurrentIndex(3);
  f.lsDegreeMax->setCurrentIndex(3);
  EXPECT_EQ(g.WordList, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(f.statusText(4), QStringLiteral("主范围：3-3 临时：0-5"));
  // Temporary range 2-5 with every temporary degree 0: only it widens back.
  f.lsTmpMin->setCurrentIndex(2);
  EXPECT_EQ(g.WordList, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(f.lsTmpMin->currentIndex(), 0);
  EXPECT_EQ(f.lsTmpMax->currentIndex(), 5);
  EXPECT_EQ(f.ranges(), (ReviewRanges{{3, 3}, {0, 5}}));
  // A temporary degree moves the word out at the next build only.
  f.degreeMenuRunner = [](QMenu&) { return 4; };
  // The menu answer 4 sets row 1's temporary degree, but the list keeps 2 words until the next
  // rebuild. A temporary range of 4-5 then keeps word 1 only.
  f.pnTmpDegree_Click(1);
  EXPECT_EQ(f.pnTmpDegree[1]->text(), QStringLiteral("4"));
  EXPECT_EQ(g.ListWordCount, 2);
  f.lsTmpMin->setCurrentIndex(4);
  EXPECT_EQ(g.WordList, (std::vector<std::int32_t>{1}));
  // Lower end 4: no word of degree 4 or 5, both ranges widen to 0-5.
  f.lsDegreeMin->setCurrentIndex(4);
  EXPECT_EQ(g.ListWordCount, 14);
  EXPECT_EQ(f.lsDegreeMin->currentIndex(), 0);
  EXPECT_EQ(f.lsDegreeMax->currentIndex(), 5);
  EXPECT_EQ(f.statusText(4), QStringLiteral("主范围：0-5 临时：0-5"));
  // Inverted: 4 to 2.
  f.ckAutoHide->setChecked(true);
  f.piDegree->show();
  // With auto-hide on, a range change hides the panel. Range 0-2 keeps degrees 1 and 2, which is 5
  // + 7 = 12 words. Then a minimum of 4 over a maximum of 2 inverts the range, which gives all 14
  // words and ranges equal to a default ReviewRanges.
  f.lsDegreeMax->setCurrentIndex(2);
  EXPECT_EQ(g.ListWordCount, 12);
  EXPECT_TRUE(f.piDegree->isHidden());
  f.piDegree->show();
  f.lsDegreeMin->setCurrentIndex(4);
  EXPECT_EQ(g.ListWordCount, 14);
  EXPECT_EQ(f.ranges(), ReviewRanges{});
  EXPECT_TRUE(f.piDegree->isHidden());
  EXPECT_TRUE(messagesShown().isEmpty());
}

TEST_F(ReviewTest, SourceWithoutWordsShowsAnEmptyPageOnce) {
  makeBook(10);
  // A ten-word book has pages 0 and 1 only, so there are no words: one message, no rows, and the
  // keys after it change nothing.
  reviewPages({5, 9});  // past the book's end
  ReviewForm& f = open();
  ASSERT_EQ(globals().FormLoadOk, 1);
  EXPECT_EQ(globals().ListWordCount, 0);
  EXPECT_EQ(f.LastRow, -1);
  EXPECT_EQ(f.statusText(1), QStringLiteral("共0页0词"));
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("没有可以复习的单词。")});
  for (int row = 0; row < 7; ++row) EXPECT_TRUE(f.pnDegree[row]->isHidden());
  key(Qt::Key_Right);
  key(Qt::Key_3, QStringLiteral("3"));
  key(Qt::Key_End);
  key(Qt::Key_Enter);
  EXPECT_EQ(globals().CurPage, 0);
}

// Recall mode leaves only Uppercase, ThinkMean and Return enabled and hides every meaning. Ending
// it restores the earlier set and shows all meanings (-1).
TEST_F(ReviewTest, RecallModeDisablesExactlyItsCommands) {
  registerAreaCommand(QStringLiteral("SpellForm"), [] {});
  makeBook(14);
  reviewPages({0, 1});
  ReviewForm& f = open();
  QStringList enabled;
  for (QAction* a : f.ToolbarReview->actions())
    if (!a->objectName().isEmpty() && a->isEnabled()) enabled << a->objectName();
  // DeleteWord is hidden in a book review.
  EXPECT_EQ(enabled, (QStringList{"Range", "ReSort", "Uppercase", "ThinkMean", "Spell", "ModifyWord", "Others", "Return"}));
  f.ToolbarReview_ButtonClick(QStringLiteral("ThinkMean"));
  EXPECT_EQ(f.ThinkMeanOn, -1);
  EXPECT_EQ(f.toolButton(QStringLiteral("ThinkMean"))->text(), QStringLiteral("结束回想"));
  QStringList during;
  for (QAction* a : f.ToolbarReview->actions())
    if (!a->objectName().isEmpty() && a->isEnabled()) during << a->objectName();
  // 修改单词 too: its dialog would show the meaning being recalled.
  EXPECT_EQ(during, (QStringList{"Uppercase", "ThinkMean", "Return"}));
  EXPECT_TRUE(f.piCurMean->isHidden());
  EXPECT_TRUE(std::all_of(f.MeaningShown.begin(), f.MeaningShown.end(), [](int m) { return m == 0; }));
  // Right toggles the current meaning and moves on.
  key(Qt::Key_Right);
  EXPECT_EQ(f.MeaningShown[0], -1);
  EXPECT_EQ(f.CurRow, 1);
  // Putting CurRow back and pressing Right again flips row 0's meaning flag back to 0.
  f.CurRow = 0;
  key(Qt::Key_Right);
  EXPECT_EQ(f.MeaningShown[0], 0);
  f.ToggleThinkMean();
  QStringList after;
  for (QAction* a : f.ToolbarReview->actions())
    if (!a->objectName().isEmpty() && a->isEnabled()) after << a->objectName();
  EXPECT_EQ(after, enabled);
  EXPECT_EQ(f.toolButton(QStringLiteral("ThinkMean"))->text(), QStringLiteral("词义回想"));
  EXPECT_TRUE(std::all_of(f.MeaningShown.begin(), f.MeaningShown.end(), [](int m) { return m == -1; }));
}

TEST_F(ReviewTest, DegreeMenuFromTheMeaningBox) {
  makeBook(14, {1, 1, 1});
  reviewPages({0});
  ReviewForm& f = open();
  int offered = 0;
  int choice = -1;
  // The stub counts the menus offered and returns the chosen degree, or -1 when dismissed.
  f.degreeMenuRunner = [&](QMenu&) {
    ++offered;
    return choice;
  };
  // Dismissed: the next click opens no menu, the one after does.
  f.piMean_MouseDown(1, 1);
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(f.CurRow, 1);
  f.piMean_MouseDown(1, 1);
  EXPECT_EQ(offered, 1);
  // Choosing 4 sets word 1's degree and clears DegreeMenuOpen, so the next click, on row 2, opens
  // a menu at once.
  choice = 4;
  f.piMean_MouseDown(1, 1);
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(degree(1), 4);
  EXPECT_EQ(f.DegreeMenuOpen, 0);
  f.piMean_MouseDown(2, 1);
  EXPECT_EQ(offered, 3);
  EXPECT_EQ(degree(2), 4);
}

// Each word has a four-byte record after a 400-byte header, with the degree in the low three bits
// of the first byte.
TEST_F(ReviewTest, ReturnWritesOnlyTheChangedDegrees) {
  makeBook(14, {1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2});
  // Other bits of the tags must survive the save.
  QByteArray tags = readFile(prog->userFolder() + QStringLiteral("/1b0.tag"));
  tags[400 + 4 * 9 + 1] = char(0x5A);
  tags[400 + 4 * 3 + 3] = char(0x12);
  {
    QFile out(prog->userFolder() + QStringLiteral("/1b0.tag"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(tags);
  }
  // Review order {1, 0} makes the first list page words 7..13 and the second 0..6.
  reviewPages({1, 0});
  ReviewForm& f = open();
  key(Qt::Key_Up);  // word 7: 2 -> 3
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  key(Qt::Key_4, QStringLiteral("4"));  // word 9: 4 stays 4
  key(Qt::Key_PageDown);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  key(Qt::Key_0, QStringLiteral("0"));  // word 3: 4 -> 0
  f.ToolbarReview_ButtonClick(QStringLiteral("Return"));
  EXPECT_TRUE(messagesShown().isEmpty());  // Return never asks
  EXPECT_EQ(globals().StudyMode, 5);
  QByteArray expected = tags;
  // Only words 7 and 3 differ: their low bits are set to 3 and to 0, and every other bit is kept.
  expected[400 + 4 * 7] = char((expected[400 + 4 * 7] & ~7) | 3);
  expected[400 + 4 * 3] = char(expected[400 + 4 * 3] & ~7);
  EXPECT_EQ(readFile(prog->userFolder() + QStringLiteral("/1b0.tag")), expected);
  // The review window writes no page tags and no index.
  EXPECT_FALSE(QFile::exists(prog->userFolder() + QStringLiteral("/1b0.pag")));
  EXPECT_TRUE(globals().WordTags.empty());
  EXPECT_TRUE(globals().ReviewPages.empty());
  form.reset();
}

// Closing after a change asks whether to save. No leaves the files as in the snapshot and
// StudyMode at 2, and destroying the form asks nothing more.
TEST_F(ReviewTest, CloseBoxAsksAndNoKeepsTheFile) {
  makeBook(7, {1});
  reviewPages({0});
  const auto before = snapshot();
  ReviewForm& f = open();
  key(Qt::Key_Up);
  answer(lexor::MsgAnswer::No);
  f.close();
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("保存一切操作结果?")});
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(globals().StudyMode, 2);
  form.reset();
  EXPECT_EQ(messagesShown().size(), 1);
}

// An edited book index (first two entries swapped, dirty flag set) reaches the file on close for
// both Yes and No. Seven entries of 4 bytes make 28 bytes, and the first equals the edited first
// entry.
TEST_F(ReviewTest, EditedIndexIsWrittenWhateverTheAnswer) {
  for (const auto a : {lexor::MsgAnswer::Yes, lexor::MsgAnswer::No}) {
    makeBook(7);
    reviewPages({0});
    open();
    auto& g = globals();
    std::swap(g.BookIndex[0], g.BookIndex[1]);
    g.BookIndexDirty = 1;
    const auto edited = g.BookIndex;
    answer(a);
    form->close();
    form.reset();
    QByteArray index = readFile(prog->bookFolder() + QStringLiteral("/1b0"));
    ASSERT_EQ(index.size(), 28);
    EXPECT_EQ(*reinterpret_cast<const std::int32_t*>(index.constData()), edited[0]);
    // The engine's book is closed before the next pass builds the book again.
    corvex::vcCloseBookLib();
  }
}

// MakeCardsBox -1 makes no cards; box 2 gets one card per list word, here the 7 words of page 1.
TEST_F(ReviewTest, CardsOfTheWholeListInListOrder) {
  makeBook(14);
  reviewPages({1});
  ASSERT_EQ(corvex::vcCreateCardFile(), 0);
  ReviewForm& f = open();
  globals().MakeCardsBox = -1;
  f.MakeCardsFromList();
  EXPECT_EQ(corvex::vcOpenAndGetCardNum(2), 0);
  globals().MakeCardsBox = 2;
  f.MakeCardsFromList();
  EXPECT_EQ(corvex::vcOpenAndGetCardNum(2), 7);
  corvex::vcCloseCardFile();
  EXPECT_TRUE(messagesShown().isEmpty());
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

TEST_F(ReviewTest, UserSettingsOfTheWindow) {
  makeBook(7);
  reviewPages({0});
  struct Case {
    const char* hint;
    const char* varyColor;
    const char* autoHide;
  };
  // Each pass stores the three settings before opening. VaryColor 0 makes every degree colour 0;
  // otherwise only degree 0 has colour 0.
  for (const Case c : {Case{"0", "0", "1"}, Case{"1", "1", "0"}}) {
    SCOPED_TRACE(c.hint);
    SaveUserSetting(QStringLiteral("HintReview"), QString::fromLatin1(c.hint));
    SaveUserSetting(QStringLiteral("VaryColor"), QString::fromLatin1(c.varyColor));
    SaveUserSetting(QStringLiteral("DegreeAutoHide"), QString::fromLatin1(c.autoHide));
    svc().dialogs->execed.clear();
    ReviewForm& f = open();
    EXPECT_EQ(f.ckAutoHide->isChecked(), c.autoHide[0] == '1');
    const bool black = c.varyColor[0] == '0';
    for (int d = 0; d < 6; ++d) EXPECT_EQ(globals().DegreeColors[static_cast<std::size_t>(d)] == 0, black || d == 0) << d;
    // The tips come once, half a second after the window opened.
    QEventLoop wait;
    // The tip dialog comes about half a second after opening, so the test waits 700 ms before
    // checking.
    QTimer::singleShot(700, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_EQ(svc().dialogs->execed, c.hint[0] == '1' ? QStringList{"HintForm"} : QStringList{});
    drop();
    // After the form is dropped, the shared colour table holds the same values in both passes.
    EXPECT_EQ(globals().DegreeColors, (std::array<std::int32_t, 9>{0, 2, 4, 9, 5, 12, 0, 0, 0}));
  }
}

TEST_F(ReviewTest, LongMeaningStripOnlyForMeaningsThatDoNotFit) {
  std::vector<corvex::fixtures::Word> words = corvex::fixtures::numberedWords(7);
  words[1].meaning = corvex::fixtures::gbk("n. 一个很长很长很长很长很长很长很长很长很长很长很长很长的词义，放不下");
  positions = prog->makeBook("1b0", words);
  ASSERT_TRUE(prog->writeDegrees("1b0", std::vector<int>(7, 0)));
  reviewPages({0});
  ReviewForm& f = open();
  // Row 0's meaning fits its box and row 1's long meaning does not, so only the second click opens
  // the long-meaning strip.
  f.piMean_MouseDown(0, 2);
  EXPECT_TRUE(f.piLongMean->isHidden());
  f.piMean_MouseDown(1, 2);
  EXPECT_FALSE(f.piLongMean->isHidden());
  EXPECT_EQ(f.LongMeanPos, positions[1]);
  const QRect strip = f.piLongMean->geometry();
  EXPECT_GE(strip.x(), 0);
  EXPECT_LE(strip.x() + strip.width(), f.width());
  // Too long to start at the meaning box: moved left so that it ends at the right edge.
  EXPECT_EQ(strip.x() + strip.width(), f.width());
  EXPECT_GT(strip.width(), f.piMean[1]->width());
  // Releasing the mouse hides the strip again.
  f.piMean_MouseUp(2);
  EXPECT_TRUE(f.piLongMean->isHidden());
}

}  // namespace
}  // namespace lexmain::test
