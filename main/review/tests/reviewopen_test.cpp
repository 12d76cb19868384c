// The openers: the main window's review command for books and notebooks,
// the pages due today, and page learning's review of the pages being learned.
#include "reviewfixture.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/pagetoolbar.h"
#include "main/review/reviewcommands.h"
#include "main/review/reviewdue.h"
#include "main/review/reviewopen.h"
#include "main/shell/areacommands.h"

namespace lexmain::test {
namespace {

// Checks how the review openers pick pages and open the review form. `learned` builds a page tag
// marked as learned, with a learn day and the given review days in order. `DueToday` calls
// `dueTodayPages` directly on such tags. The `ReviewOpeners` fixture registers the review
// commands, runs the `PartReview` area command or an opener function, then inspects
// `reviewFormSlot()`, the globals, the shown messages and the page file read back through the
// vcapi calls.
corvex::PageTag learned(int day, std::initializer_list<int> reviews) {
  corvex::PageTag t;
  t.learnDay = static_cast<std::uint16_t>(day);
  // State 2 is what these tests treat as learned; a default-constructed tag stands for a page
  // never learned.
  t.state = 2;
  // Each day is stored at the current review count, which then grows, so `reviews` ends equal to
  // the list's length.
  for (int r : reviews) t.reviewDays[t.reviews++] = static_cast<std::uint16_t>(r);
  return t;
}

TEST(DueToday, PagesWhoseNextReviewHasCome) {
  const int today = 40000;
  const int L = today - 10;
  std::vector<corvex::PageTag> pages = {
      corvex::PageTag{},                           // 0 not learned
      learned(today, {}),                          // 1 learned today
      learned(today - 3, {today - 3}),             // 2 second review overdue
      learned(L, {L, L + 1, L + 4}),               // 3 fourth review today
      learned(today - 5, {today - 5, today - 4, today - 1}),  // 4 next one later
      learned(today - 2, {today - 2, today}),      // 5 reviewed today
      learned(today - 200, {today - 200, today - 199, today - 196, today - 190, today - 170, today - 140,
                            today - 100}),  // 6 all seven done
  };
  // With reviews counted from the learn day, page 3's fourth review falls on L+10, which is today.
  // Page 1 is due on its own learn day. Page 5 stays due after today's review. Page 4's fourth
  // review, at (today-5)+10, is still ahead.
  EXPECT_EQ(dueTodayPages(pages, corvex::kDefaultWordIntervals, today), (std::vector<std::int32_t>{1, 2, 3, 5}));
}

class ReviewOpeners : public ReviewTest {
 protected:
  void TearDown() override {
    // Any review form a test leaves open is deleted here, and the focus opener is cleared, before
    // the base fixture tears down, so later tests start with an empty slot.
    if (reviewFormSlot()) delete reviewFormSlot().data();
    setFocusReviewOpener(nullptr);
    ReviewTest::TearDown();
  }
};

TEST_F(ReviewOpeners, BookWithoutDateDialogReviewsThePagesDueToday) {
  makeBook(30);
  const int today = lexor::clock().today();
  std::vector<corvex::PageTag> pages(6);
  pages[1] = learned(today - 1, {today - 1});  // due
  pages[3] = learned(today, {});               // learned today
  // Page 2 is expected to keep two reviews afterwards, because a review already recorded today is
  // not appended again.
  pages[2] = learned(today - 1, {today - 1, today});  // reviewed today already: due, but not recorded twice
  ASSERT_TRUE(prog->writePages("1b0", pages));
  registerReviewCommands();
  ASSERT_TRUE(runAreaCommand(QStringLiteral("PartReview")));
  ASSERT_TRUE(reviewFormSlot());
  EXPECT_EQ(reviewFormSlot()->windowTitle(), QStringLiteral("澄心记 2003 - 单词复习 - [测试书]"));
  // Pages 0, 4 and 5 are default tags, so only the learned pages are chosen, in page order.
  EXPECT_EQ(globals().ReviewPages, (std::vector<std::int32_t>{1, 2, 3}));
  // 21 is three pages of seven words from the 30-word book.
  EXPECT_EQ(globals().ListWordCount, 21);
  std::vector<corvex::PageTag> after(6);
  // The 30-word book has five pages, which the six-entry vector can hold.
  ASSERT_EQ(corvex::vcGetBookPageNumAndOpenPageFile("1b0"), 5);
  ASSERT_EQ(corvex::vcReadPageTagThenCloseIt(after), 0);
  // Page 1 gains today as its second review day, page 2 is left at two, and page 3 gets its first.
  EXPECT_EQ(after[1].reviews, 2);
  EXPECT_EQ(after[1].reviewDays[1], today);
  EXPECT_EQ(after[2].reviews, 2);
  EXPECT_EQ(after[3].reviews, 1);
  EXPECT_EQ(after[0], pages[0]);
}

TEST_F(ReviewOpeners, NothingDueOpensNothing) {
  makeBook(14);
  ASSERT_TRUE(prog->writePages("1b0", std::vector<corvex::PageTag>(3)));
  registerReviewCommands();
  runAreaCommand(QStringLiteral("PartReview"));
  // With nothing due, only the message appears and no form is created.
  EXPECT_FALSE(reviewFormSlot());
  EXPECT_EQ(messagesShown(),
            QStringList{QStringLiteral("按照学习计划，今天没有什么内容是要复习的。或者今天该复习的您都已经复习过了。")});
}

TEST_F(ReviewOpeners, DateDialogAndRootsTakeOverWhenPresent) {
  makeBook(14);
  QStringList ran;
  registerReviewCommands();
  // These stubs replace the real commands and record which one `PartReview` hands over to.
  registerAreaCommand(QStringLiteral("ReviewDates"), [&] { ran << QStringLiteral("ReviewDates"); });
  registerAreaCommand(QStringLiteral("RootReview"), [&] { ran << QStringLiteral("RootReview"); });
  runAreaCommand(QStringLiteral("PartReview"));
  globals().IsRootBook = 1;
  // The first run goes to the date dialog; with `IsRootBook` set, the second goes to the roots
  // review instead, and neither opens a form.
  runAreaCommand(QStringLiteral("PartReview"));
  EXPECT_EQ(ran, (QStringList{"ReviewDates", "RootReview"}));
  EXPECT_FALSE(reviewFormSlot());
}

TEST_F(ReviewOpeners, NotebookReviewsAllItsWords) {
  makeNotebook(12, {0, 5});
  registerReviewCommands();
  runAreaCommand(QStringLiteral("PartReview"));
  ASSERT_TRUE(reviewFormSlot());
  // A notebook review takes every word, not a set of pages.
  EXPECT_EQ(globals().ListWordCount, 12);
  EXPECT_EQ(reviewFormSlot()->windowTitle(), QStringLiteral("澄心记 2003 - 单词复习 - [生词]"));
}

TEST_F(ReviewOpeners, FocusReviewOfPageLearningKeepsTheWindowCaption) {
  makeBook(21);
  registerReviewCommands();
  globals().ReviewPages = {2};
  globals().ReviewPageCount = 1;
  // The focus review reads `ReviewPages` as already set, instead of choosing due pages itself.
  EXPECT_TRUE(OpenFocusReview());
  ASSERT_TRUE(reviewFormSlot());
  // The caption stays the plain title, with no bracketed name.
  EXPECT_EQ(reviewFormSlot()->windowTitle(), QStringLiteral("澄心记 2003"));
  // The first word is 14, which is page 2 times seven words per page.
  EXPECT_EQ(globals().WordList.front(), 14);
}

TEST_F(ReviewOpeners, FailedLoadShowsNoWindow) {
  makeNotebook(5);
  // Without the notebook's library file the load fails, so the opener returns false, shows one
  // error and leaves no form.
  QFile::remove(prog->userFolder() + QStringLiteral("/note3.lib"));
  EXPECT_FALSE(OpenNotebookReview());
  EXPECT_FALSE(reviewFormSlot());
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("词库文件打开错误.")});
}

}  // namespace
}  // namespace lexmain::test
