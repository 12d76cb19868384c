// The root review-date dialog: its rules as tables and the dialog itself.
#include "rootfixture.h"

#include "engine/reviewcalendar.h"
#include "main/roots/rootdateform.h"
#include "main/roots/rootdates.h"
#include "main/shell/cmlexorcommon.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace lexmain::test {
namespace {

namespace rc = corvex::reviewcal;

// Reduces items to their display texts so a whole list compares in one expectation.
std::vector<QString> texts(const std::vector<RootDayItem>& items) {
  std::vector<QString> out;
  for (const auto& i : items) out.push_back(i.text);
  return out;
}

TEST(RootDates, FebruaryHasTwentyNineDaysOnlyInLeapYears) {
  const std::vector<std::pair<int, int>> years = {{2000, 29}, {2004, 29}, {2003, 28}, {2100, 28}};
  for (const auto& [year, days] : years) {
    std::vector<LearnedRoot> learned;
    // Days 1..29 are clamped to the month's length, so in a 28-day February days 28 and 29 fall on
    // the same date and give 28 items. 2000 (divisible by 400) and 2004 get 29; 2003 and 2100 get
    // 28.
    for (int d = 1; d <= 29; ++d) learned.push_back({rc::dayOfDate(year, 2, std::min(d, rc::monthLength(year, 2))), d});
    // A root learned on 1 March must not show up as 29 February.
    learned.push_back({rc::dayOfDate(year, 3, 1), 99});
    // The last argument is the library type: 4 makes the text say 个词根 and 5 makes it say 个类别.
    const auto items = monthRootDays(learned, year, 2, 4);
    EXPECT_EQ(static_cast<int>(items.size()), days) << year;
  }
  // Two roots on one day give a single item with the count 002.
  const std::vector<LearnedRoot> one = {{rc::dayOfDate(2004, 2, 29), 0}, {rc::dayOfDate(2004, 2, 29), 1}};
  EXPECT_EQ(texts(monthRootDays(one, 2004, 2, 4)), std::vector<QString>{QStringLiteral("02-29-2004   002 个词根")});
  EXPECT_EQ(texts(monthRootDays(one, 2004, 2, 5)), std::vector<QString>{QStringLiteral("02-29-2004   002 个类别")});
  EXPECT_TRUE(monthRootDays(one, 2004, 3, 4).empty());
}

TEST(RootDates, RecommendationListsTheSevenCriticalDays) {
  // With the default intervals 0, 1, 3, 10, 30, 70 and 120, the seven critical days from 20
  // January 2004 are 20 Jan, 19 Jan, 17 Jan, 10 Jan, 21 Dec, 11 Nov and 22 Sep 2003. The root of
  // the 18th matches none of them.
  const int today = rc::dayOfDate(2004, 1, 20);
  const std::vector<LearnedRoot> learned = {
      {rc::dayOfDate(2004, 1, 17), 0}, {rc::dayOfDate(2004, 1, 18), 1}, {rc::dayOfDate(2004, 1, 17), 2},
      {rc::dayOfDate(2003, 9, 22), 3}};
  std::array<std::int32_t, 8> critical{};
  const auto items = recommendRootDays(learned, kRootDefaultIntervals, today, 4, critical);
  ChosenRootDays chosen;
  for (const auto& item : items) EXPECT_TRUE(chosen.add(item));
  // The expected order is the texts' string order, so 09-22-2003 comes after 01-20-2004.
  // Recommended items print the count with no space before 个.
  EXPECT_EQ(texts(chosen.items()), (std::vector<QString>{
                                       "01-10-2004   000个词根", "01-17-2004   002个词根", "01-19-2004   000个词根",
                                       "01-20-2004   000个词根", "09-22-2003   001个词根", "11-11-2003   000个词根",
                                       "12-21-2003   000个词根"}));
  // Index 4 is the 30-day step (21 December) and index 6 is the 120-day step (22 September).
  EXPECT_EQ(critical[4], rc::dayOfDate(2003, 12, 21));
  EXPECT_EQ(critical[6], rc::dayOfDate(2003, 9, 22));
  EXPECT_EQ(chosen.total(), 3);
  EXPECT_EQ(rootSummaryText(chosen.total(), 4, true), QStringLiteral("共要复习 3个词根"));
  // A day recommended first and chosen again from the month list is refused.
  const auto month = monthRootDays(learned, 2004, 1, 4);
  ASSERT_FALSE(month.empty());
  EXPECT_FALSE(chosen.add(month[0]));
  EXPECT_EQ(chosen.total(), 3);
  // Roots of a chosen day, in library order; the 18th, overdue but not critical, is left out.
  EXPECT_EQ(chosenRoots(chosen, learned), (std::vector<std::int32_t>{0, 2, 3}));
}

TEST(RootDates, ThousandsOfRootsOnADayKeepTheirCount) {
  std::vector<LearnedRoot> learned;
  const int day = rc::dayOfDate(2004, 1, 5);
  for (int i = 0; i < 1200; ++i) learned.push_back({day, i});
  const auto items = monthRootDays(learned, 2004, 1, 4);
  ASSERT_EQ(items.size(), 1u);
  // The count widens past three digits: 1200 is not cut to 200.
  EXPECT_EQ(items[0].text, QStringLiteral("01-05-2004   1200 个词根"));
  ChosenRootDays chosen;
  ASSERT_TRUE(chosen.add(items[0]));
  EXPECT_EQ(chosen.total(), 1200);
  EXPECT_EQ(chosenRoots(chosen, learned).size(), 1200u);
  // Removing the only chosen day takes its 1200 roots out of the total.
  chosen.removeAt(0);
  EXPECT_EQ(chosen.total(), 0);
  // The third argument controls the space before the number: true gives "共要复习 3个词根" and false
  // gives "共要复习0个词根".
  EXPECT_EQ(rootSummaryText(0, 4, false), QStringLiteral("共要复习0个词根"));
}

TEST_F(RootTest, RootIntervalTablesFromTheSettings) {
  LexorGlobals g;
  LoadRootIntervals(g);
  // With no settings saved, the defaults are in force.
  EXPECT_EQ((std::vector<int>(g.Intervals.begin(), g.Intervals.begin() + 7)), (std::vector<int>{0, 1, 3, 10, 30, 70, 120}));
  SaveUserSetting(QStringLiteral("DefaultInterval"), QStringLiteral("0"));
  // DefaultInterval "0" switches to the user intervals, where UserInterval3 replaces the 10 at
  // index 3. DefaultIntervals still hold the default 120 at index 6.
  SaveUserSetting(QStringLiteral("UserInterval3"), QStringLiteral("15"));
  LoadRootIntervals(g);
  EXPECT_EQ((std::vector<int>(g.Intervals.begin(), g.Intervals.begin() + 7)), (std::vector<int>{0, 1, 3, 15, 30, 70, 120}));
  EXPECT_EQ(g.DefaultIntervals[6], 120);
}

class RootDateFormTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    // Nine words and four roots: act and duc were learned on the 17th, spect on the 19th, and port
    // never.
    makeBook(9);
    makeRoots({{"act", "行动", 0, 3, kToday - 3}, {"port", "拿", 3, 3}, {"spect", "看", 6, 3, kToday - 1},
               {"duc", "引导", 6, 3, kToday - 3}});
  }
};

TEST_F(RootDateFormTest, UnseenRunHandsOverEveryLearnedRoot) {
  auto& g = globals();
  g.AutoReviewAll = -1;
  g.ReviewCancelled = -1;
  RootDateForm form;
  ASSERT_EQ(g.FormLoadOk, 1);
  // With AutoReviewAll at -1 the dialog starts its timer and takes every day without being shown.
  EXPECT_TRUE(form.timerAutoReviewAll->isActive());
  form.ReviewAllDays();
  EXPECT_EQ(g.ReviewCancelled, 0);
  EXPECT_EQ(g.RootReviewMode, 400);
  // Port has no learn date, so the review list is act, spect and duc.
  EXPECT_EQ(g.RootList, (std::vector<std::int32_t>{0, 2, 3}));
  EXPECT_EQ(g.RootListCount, 3);
  EXPECT_EQ(g.RootRecords.size(), 4u);  // kept for the window that follows
}

TEST_F(RootDateFormTest, ChoosingDaysAndOk) {
  auto& g = globals();
  RootDateForm form;
  ASSERT_EQ(g.FormLoadOk, 1);
  EXPECT_FALSE(form.timerAutoReviewAll->isActive());
  EXPECT_EQ(form.lbSelectedRoots->text(), QStringLiteral("共要复习0个词根"));
  // January 2004: the 17th with two roots, the 19th with one.
  ASSERT_EQ(form.lsSrcDate->count(), 2);
  EXPECT_EQ(form.lsSrcDate->item(0)->text(), QStringLiteral("01-17-2004   002 个词根"));
  // With no day chosen, OK only shows a message.
  form.btOk_Click();  // nothing chosen yet
  EXPECT_EQ(messagesShown().last(), QString::fromUtf8(kNoRootDayChosen));
  form.lsSrcDate_DblClick(0);
  // Double-clicking the same day again is refused, so the 17th's two roots (act and duc) are
  // counted once.
  form.lsSrcDate_DblClick(0);
  EXPECT_EQ(messagesShown().last(), QString::fromUtf8(kRootDayChosen));
  EXPECT_EQ(form.lbSelectedRoots->text(), QStringLiteral("共要复习2个词根"));
  form.btOk_Click();
  EXPECT_EQ(g.ReviewCancelled, 0);
  EXPECT_EQ(g.RootList, (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(g.RootReviewMode, 400);
}

TEST_F(RootDateFormTest, AllDaysTickedIgnoresAnEmptyChoiceAndCloseBoxCancels) {
  auto& g = globals();
  {
    RootDateForm form;
    // Ticking all days empties the summary and disables Add. OK then takes all three learned roots
    // even though no day was chosen.
    form.ckAllDays->setChecked(true);
    form.ckAllDays_Click();
    EXPECT_TRUE(form.lbSelectedRoots->text().isEmpty());
    EXPECT_FALSE(form.btAdd->isEnabled());
    form.btOk_Click();
    EXPECT_EQ(g.RootList.size(), 3u);
  }
  g.ReviewCancelled = 0;  // left over from the choice before
  RootDateForm form;
  form.show();
  // Closing through the close box marks the review cancelled and releases the loaded records.
  form.close();  // the close box
  EXPECT_EQ(g.ReviewCancelled, -1);
  EXPECT_TRUE(g.RootRecords.empty());
}

TEST_F(RootDateFormTest, YearAndMonthArrows) {
  RootDateForm form;
  // The month arrow from January goes to December of the same year, 2004, which has no learned
  // roots.
  form.udMonth_Change(false);  // January to December of the same year
  EXPECT_EQ(form.ShownMonth, 12);
  EXPECT_EQ(form.ShownYear, 2004);
  EXPECT_EQ(form.lsSrcDate->count(), 0);
  // Twenty presses back leave the year at 1996, not 1984. The year panel shows a leading space.
  for (int i = 0; i < 20; ++i) form.UdYear_Change(false);
  EXPECT_EQ(form.ShownYear, 1996);
  EXPECT_EQ(form.pnYear->text(), QStringLiteral(" 1996"));
}

TEST_F(RootTest, DateDialogRefusesABookNeverLearned) {
  makeBook(3);
  // A library whose roots have no learn date refuses to load the dialog, shows kNoRootRecord and
  // frees the records.
  makeRoots({{"act", "行动", 0, 3}});
  RootDateForm form;
  EXPECT_EQ(globals().FormLoadOk, 0);
  EXPECT_EQ(messagesShown(), QStringList{QString::fromUtf8(kNoRootRecord)});
  EXPECT_TRUE(globals().RootRecords.empty());
}

}  // namespace
}  // namespace lexmain::test
