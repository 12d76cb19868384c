// Rules of the review dialogs without windows: interval tables from the
// settings, the remembered style, and the chosen set with its add rules.
#include "main/review/reviewdates.h"
#include "main/shell/cmlexorcommon.h"
#include "platform/testsupport/testservices.h"

#include <gtest/gtest.h>

namespace lexmain::test {
namespace {

namespace rc = corvex::reviewcal;

// With nothing stored, LoadIntervalTables leaves the default flag set and fills the user table
// with the built-in row. activeIntervals then returns its first seven values; the eighth slot
// stays 0 and is not part of ReviewIntervals.
TEST(ReviewDatesRules, IntervalTablesFollowTheSettings) {
  // The globals are reset here and again at the end, so fields left by other tests cannot change
  // the expected tables.
  resetGlobals();
  auto& g = globals();
  g.UserDir = QStringLiteral("tester.ile");
  LoadIntervalTables(g);
  EXPECT_NE(g.UseDefaultIntervals, 0);
  EXPECT_EQ(g.UserIntervals, (std::array<std::int32_t, 8>{0, 1, 4, 10, 30, 60, 100, 0}));
  EXPECT_EQ(activeIntervals(g), (corvex::ReviewIntervals{0, 1, 4, 10, 30, 60, 100}));

  // Own intervals in force; stored texts are read by their leading number.
  SaveUserSetting(QStringLiteral("DefaultInterval"), QStringLiteral("0"));
  // UserInterval1 to UserInterval6 fill slots 1 to 6, and slot 0 stays 0. The final check shows
  // "2.5" becoming 2 and "3.5" becoming 4 (halves go to the even neighbour), " 12" becoming 12 and
  // "30days" becoming 30.
  const char* stored[6] = {"2.5", "3.5", " 12", "30days", "70", "120"};
  for (int i = 0; i < 6; ++i) SaveUserSetting(QStringLiteral("UserInterval%1").arg(i + 1), QString::fromUtf8(stored[i]));
  // A changed default table is set before the load, and the next checks expect the built-in row
  // back, so the load rewrites DefaultIntervals whatever it held.
  g.DefaultIntervals = {0, 1, 3, 10, 30, 70, 120, 0};  // left by the roots' window
  LoadIntervalTables(g);
  EXPECT_EQ(g.UseDefaultIntervals, 0);
  EXPECT_EQ(g.DefaultIntervals, (std::array<std::int32_t, 8>{0, 1, 4, 10, 30, 60, 100, 0}));
  EXPECT_EQ(activeIntervals(g), (corvex::ReviewIntervals{0, 2, 4, 12, 30, 70, 120}));
  resetGlobals();
}

// reviewStyleOf keeps a leading 0, 1 or 2, even after a space. It gives 2 for any other number,
// for text that is not a number, and for the empty string.
TEST(ReviewDatesRules, StoredReviewStyle) {
  struct Case {
    const char* stored;
    int style;
  } cases[] = {{"2", 2}, {" 1", 1}, {" 0", 0}, {"3", 2}, {"-1", 2}, {"x", 2}, {"", 2}};
  for (const Case& c : cases) EXPECT_EQ(reviewStyleOf(QString::fromUtf8(c.stored)), c.style) << c.stored;
  // Style 1 is written back with a leading space.
  EXPECT_EQ(reviewStyleSetting(1), QStringLiteral(" 1"));
  // The argument is a 0-based slot, so 2 yields the message about the third input value.
  EXPECT_EQ(intervalRangeMessage(2), QStringLiteral("第 3 个输入值不合适，应该是小于365大于0的数字。"));
}

// Source lists of three dates: A and B in the month list, A due, A and C missed.
struct Lists {
  // A and B lie four days apart in March 2003 and C falls at the end of 2002, so C comes before A
  // by day but after it by text.
  int A = rc::dayOfDate(2003, 3, 5), B = rc::dayOfDate(2003, 3, 9), C = rc::dayOfDate(2002, 12, 30);
  // Each triple is a day, a page count and a last field. The page counts 5, 2 and 3 are what the
  // totals below add up.
  std::vector<DateItem> month{dateItem({A, 5, 1}), dateItem({B, 2, 0})};
  std::vector<DateItem> recommend{dateItem({A, 5, 1})};
  // A missed item pairs a triple with a second day. The first entry has A's date, like the month
  // and recommend entries, and the skip-by-date case relies on that.
  std::vector<DateItem> missing{missedItem({{A, 5, 1}, A + 4}), missedItem({{C, 3, 0}, C})};
};

// Each case runs its steps on one fresh ChosenDates, so a step sees what earlier steps of its case
// added. In the first case, a double-click on month row 1 adds B (2 pages, total 2). The button
// then adds rows 0 and 1, but B is already chosen, so only A is added and the total becomes 2 + 5
// = 7.
TEST(ReviewDatesRules, EightAddTriggers) {
  using T = AddTrigger;
  struct Step {
    T trigger;
    std::vector<int> selected;
    int current;
    int added;
    bool nothingSelected, alreadyChosen;
    // The expected sum of pages in the chosen set after the step.
    int total;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"button adds the selected, skipping a chosen one silently",
       {{T::DoubleMonth, {}, 1, 1, false, false, 2}, {T::Add, {0, 1}, 0, 1, false, false, 7}}},
      {"month button with nothing selected says nothing", {{T::Add, {}, 0, 0, false, false, 0}}},
      {"recommend and missed buttons with nothing selected ask for a selection",
       {{T::AddRecommend, {}, 0, 0, true, false, 0}, {T::AddMissing, {}, -1, 0, true, false, 0}}},
      {"a missed date already chosen from the month list is skipped by its date",
       {{T::Add, {0}, 0, 1, false, false, 5}, {T::AddAllMissing, {}, -1, 1, false, false, 8}}},
      {"a double-click on a chosen date warns",
       {{T::AddAllRecommend, {}, -1, 1, false, false, 5}, {T::DoubleMissing, {}, 0, 0, false, true, 5},
        {T::DoubleMonth, {}, 0, 0, false, true, 5}}},
      {"a double-click without a current item adds nothing",
       {{T::DoubleMonth, {}, -1, 0, false, false, 0}, {T::DoubleMissing, {}, 7, 0, false, false, 0}}},
      {"recommend and missed lists add a date in both once",
       {{T::AddAllRecommend, {}, -1, 1, false, false, 5}, {T::AddAllMissing, {}, -1, 1, false, false, 8}}},
  };
  for (const Case& c : cases) {
    Lists l;
    ChosenDates chosen;
    for (const Step& s : c.steps) {
      // The source list follows the trigger: the three recommend triggers read the recommend list,
      // the three missed triggers read the missed list, and Add and DoubleMonth read the month
      // list.
      const auto& source = s.trigger == T::AddRecommend || s.trigger == T::AddAllRecommend ||
                                   s.trigger == T::DoubleRecommend
                               ? l.recommend
                           : s.trigger == T::AddMissing || s.trigger == T::AddAllMissing || s.trigger == T::DoubleMissing
                               ? l.missing
                               : l.month;
      // current is the focused row; both -1 and a row past the list, such as 7 here, mean there is
      // no item to double-click.
      const AddOutcome out = addDates(chosen, s.trigger, source, s.selected, s.current);
      EXPECT_EQ(out.added, s.added) << c.what;
      EXPECT_EQ(out.nothingSelected, s.nothingSelected) << c.what;
      EXPECT_EQ(out.alreadyChosen, s.alreadyChosen) << c.what;
      EXPECT_EQ(chosen.total(), s.total) << c.what;
    }
  }
  // An empty list adds nothing and leaves the label alone.
  ChosenDates chosen;
  // touched stays false when the source list is empty.
  EXPECT_FALSE(addDates(chosen, T::AddAllMissing, {}, {}, -1).touched);
}

// Items are ordered by their text, which starts month-day-year. So 03-05-2003 (A) precedes
// 12-30-2002 (C), and days() follows that order rather than date order.
TEST(ReviewDatesRules, ChosenSetIsSortedByTextAndCarriesItsCounts) {
  Lists l;
  ChosenDates chosen;
  addDates(chosen, AddTrigger::AddAllMissing, l.missing, {}, -1);  // converted: K - 1 from character 31
  ASSERT_EQ(chosen.items().size(), 2u);
  // The text holds the date as MM-DD-YYYY, the page count padded to three digits, then the
  // triple's last field.
  EXPECT_EQ(chosen.items()[0].text, QStringLiteral("03-05-2003     005 pages      1"));
  EXPECT_EQ(chosen.items()[1].text, QStringLiteral("12-30-2002     003 pages      0"));
  EXPECT_EQ(chosen.days(), (std::vector<int>{l.A, l.C}));
  // The total becomes 5 + 3 + 1500 = 1508, and B's text places it between A and C.
  chosen.insert(dateItem({l.B, 1500, 0}));  // more than 999 pages counts in full
  EXPECT_EQ(chosen.total(), 1508);
  // Row 0 is A, so its 5 pages go and the total is 1503.
  chosen.removeAt(0);
  EXPECT_EQ(chosen.total(), 1503);
  // A row past the end is ignored and the total stays the same.
  chosen.removeAt(5);
  EXPECT_EQ(chosen.total(), 1503);
  chosen.clear();
  EXPECT_EQ(chosen.total(), 0);
  EXPECT_EQ(chosenTotalText(0), QStringLiteral("共要复习0页"));
  EXPECT_EQ(listTotalText(12), QStringLiteral("共 12 页"));
}

}  // namespace
}  // namespace lexmain::test
