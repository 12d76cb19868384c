/*
 * Drives the page-learning window through key events and FormKeyDown codes on a 100-word book,
 * which at 7 words a page makes 15 pages, the last holding words 98 and 99. Each test opens a
 * window at a chosen stop page, often with chosen word degrees. It then checks degree changes, row
 * wrapping, page turns, which keys are consumed, speech, the degree menu and searching pages by
 * state. Looping cases rebuild the book and page file for every case, so no state carries over
 * between them.
 */
#include "pageformfixture.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>

namespace lexmain::test {
namespace {

class PageKeysTest : public PageFormTest {
 protected:
  // Book of 100 words, page 3 shown (words 21..27), every page not learned.
  PageForm& openAt(int page, std::vector<int> degrees = {}) {
    // The book and page file are rebuilt on every call, and the stop page stored in the trailing
    // page record decides the page the window opens on.
    makeBook(100);
    if (degrees.empty()) degrees.assign(100, 0);
    EXPECT_TRUE(prog.writeDegrees("1b0", degrees));
    writePages(pages(15, page));
    PageForm& f = open();
    EXPECT_EQ(globals().CurPage, page);
    return f;
  }
};

// Word 21 is row 0 of page 3 (3 × 7 = 21); "marked" says whether the key moved page 3 to being
// learned, which only happens when the degree actually changes.
TEST_F(PageKeysTest, DegreeKeysStayWithinZeroToFive) {
  struct Case {
    const char* name;
    int start;
    std::vector<Qt::Key> keys;
    int degree;
    bool marked;
  } cases[] = {
      {"Up raises", 2, {Qt::Key_Up}, 3, true},
      {"Down lowers", 2, {Qt::Key_Down}, 1, true},
      {"Up on 5 stays", 5, {Qt::Key_Up}, 5, false},
      {"Down on 0 stays", 0, {Qt::Key_Down}, 0, false},
      {"digit 0", 4, {Qt::Key_0}, 0, true},
      {"digit 5", 1, {Qt::Key_5}, 5, true},
      {"digits 6 to 9 do nothing", 1, {Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9}, 1, false},
      {"two ups", 3, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, 5, true},
  };
  // "two ups" in fact sends three Up keys: 3 goes to 4, then 5, then stays at 5, and the page is
  // still marked because the first two changed the degree.
  for (const auto& c : cases) {
    std::vector<int> degrees(100, 0);
    degrees[21] = c.start;
    PageForm& f = openAt(3, degrees);
    for (Qt::Key k : c.keys) key(k);
    EXPECT_EQ(degree(21), c.degree) << c.name;
    EXPECT_EQ(f.pnDegree[0]->text(), QString::number(c.degree)) << c.name;
    EXPECT_EQ(state(3) == corvex::PageBeingLearned, c.marked) << c.name;
    drop();
  }
}

// A digit from the numeric keypad leaves degree and label at 0, unlike the main-row digit keys
// above.
TEST_F(PageKeysTest, KeypadDigitsSetNoDegree) {
  PageForm& f = openAt(3);
  key(Qt::Key_4, Qt::KeypadModifier);
  EXPECT_EQ(degree(21), 0);
  EXPECT_EQ(f.pnDegree[0]->text(), QStringLiteral("0"));
}

// Page 14 holds only words 98 and 99, so Right cycles the rows 1, 0, 1, 0 and Left from row 0
// wraps back to row 1, word0099.
TEST_F(PageKeysTest, RowsWrapOnAShortLastPage) {
  PageForm& f = openAt(14);
  std::vector<int> rows;
  for (int i = 0; i < 4; ++i) {
    key(Qt::Key_Right);
    rows.push_back(f.CurRow);
  }
  EXPECT_EQ(rows, (std::vector<int>{1, 0, 1, 0}));
  key(Qt::Key_Left);
  EXPECT_EQ(f.CurRow, 1);
  EXPECT_EQ(f.CurWordText, QStringLiteral("word0099"));
}

// From the results: code 33 goes back a page, 34 forward, 35 to page 14 and 36 to page 0, clamped
// at both ends; each returns true and resets to row 0 with PageFirstPos = page × 7, e.g. 42 for
// page 6.
TEST_F(PageKeysTest, PageKeysStopAtTheEndsAndAreConsumed) {
  struct Case {
    int start;
    int vk;
    int page;
  } cases[] = {{0, 33, 0}, {14, 34, 14}, {5, 33, 4}, {5, 34, 6}, {5, 35, 14}, {5, 36, 0}};
  for (const auto& c : cases) {
    PageForm& f = openAt(c.start);
    EXPECT_TRUE(f.FormKeyDown(c.vk)) << c.vk;
    EXPECT_EQ(globals().CurPage, c.page) << c.start << " " << c.vk;
    EXPECT_EQ(globals().PageFirstPos, c.page * 7);
    EXPECT_EQ(f.CurRow, 0);
    drop();
  }
}

TEST_F(PageKeysTest, KeysThatAreNotConsumed) {
  PageForm& f = openAt(3);
  // None of these codes is consumed, so each is left for the window's normal handling.
  for (int vk : {27, 32, 113, 13, 53, 48, 54, 65}) EXPECT_FALSE(f.FormKeyDown(vk)) << vk;
  // While the note box has the focus every key is left to it.
  f.NoteHasFocus = -1;
  // With NoteHasFocus non-zero, even the page and degree codes return false and neither the page
  // nor word 21 changes.
  EXPECT_FALSE(f.FormKeyDown(38));
  EXPECT_FALSE(f.FormKeyDown(34));
  EXPECT_EQ(globals().CurPage, 3);
  EXPECT_EQ(degree(21), 0);
}

TEST_F(PageKeysTest, EnterSpeaksTheCurrentWordAndSpaceAsksForTheNextTab) {
  // AudioReady is set before the window opens; Right moves to row 1 of page 3, so Return speaks
  // word0022.
  globals().AudioReady = 1;
  PageForm& f = openAt(3);
  int tabs = 0;
  QObject::connect(&f, &PageForm::nextDetailTab, [&tabs] { ++tabs; });
  key(Qt::Key_Space);
  EXPECT_EQ(tabs, 1);
  key(Qt::Key_Right);
  key(Qt::Key_Return);
  EXPECT_EQ(lexor::test::testServices().speech->spoken, QStringList{QStringLiteral("word0022")});
}

TEST_F(PageKeysTest, DegreeMenu) {
  PageForm& f = openAt(3);
  int answerDegree = -1;
  int runs = 0;
  // The runner stands in for the menu's execution and returns -1 for a menu closed without a
  // choice; the nested ShowDegreeMenu call checks that a request made while the menu is open
  // neither opens a second one nor adds to runs.
  f.degreeMenuRunner = [&](QMenu&) {
    ++runs;
    f.ShowDegreeMenu(0);  // a second request while open is ignored
    return answerDegree;
  };
  // Row 1 is word 22; a closed menu leaves its degree at 0, yet page 3 is already marked as being
  // learned.
  f.pnDegree_Click(1);  // closed without a choice: no change, page still marked
  EXPECT_EQ(degree(22), 0);
  EXPECT_EQ(state(3), corvex::PageBeingLearned);
  EXPECT_EQ(runs, 1);
  answerDegree = 4;
  f.pnDegree_Click(1);
  EXPECT_EQ(degree(22), 4);
  EXPECT_EQ(f.pnDegree[1]->text(), QStringLiteral("4"));
  EXPECT_EQ(runs, 2);
  // A click on a meaning opens it; after a menu closed without a choice the
  // next click only clears the pending flag.
  answerDegree = -1;
  // Row 2 is word 23; the second click only clears the flag left by the choiceless menu (runs
  // stays 3), and the third opens the menu again and sets degree 2.
  f.piMean_MouseDown(2, 1);
  EXPECT_EQ(runs, 3);
  f.piMean_MouseDown(2, 1);
  EXPECT_EQ(runs, 3);
  answerDegree = 2;
  f.piMean_MouseDown(2, 1);
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(degree(23), 2);
  // Row 6 is the seventh and last row, which exists because page 3 holds a full 7 words.
  f.pnDegree_Click(6);  // page 3 is full; the last row opens too
  EXPECT_EQ(runs, 5);
}

TEST_F(PageKeysTest, PageMenusSearchByState) {
  makeBook(100);
  // Pages 2 and 8 are learned and page 9 is bookmarked; the window opens at stop page 5.
  auto p = pages(15, 5);
  p[2].state = corvex::PageLearned;
  p[8].state = corvex::PageLearned;
  p[9].bookmark = corvex::BookmarkSet;
  writePages(p);
  PageForm& f = open();
  // turnTo searches from the current page in the given direction: forward from 5 finds 8, and
  // backward from 8 finds 2.
  f.turnTo(corvex::PageLearned, true);
  EXPECT_EQ(globals().CurPage, 8);
  f.turnTo(corvex::PageLearned, false);
  EXPECT_EQ(globals().CurPage, 2);
  f.turnTo(corvex::BookmarkSet, true);
  EXPECT_EQ(globals().CurPage, 9);
  f.turnTo(corvex::BookmarkSet, true);  // none further: unchanged
  EXPECT_EQ(globals().CurPage, 9);
  // The Bookmark button follows the page shown, and page 9 is bookmarked.
  EXPECT_TRUE(f.toolButton(QStringLiteral("Bookmark"))->isChecked());
}

}  // namespace
}  // namespace lexmain::test
