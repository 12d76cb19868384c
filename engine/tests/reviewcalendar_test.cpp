// The review calendar: dates, list texts, due and missed dates, recorded
// reviews and the interval boxes, all with a fixed today.
#include "engine/reviewcalendar.h"

#include <gtest/gtest.h>

namespace corvex::reviewcal {
namespace {

// Every due and missed day in these tests is the learn day plus one of these offsets, moved later
// by any delay in earlier reviews.
constexpr ReviewIntervals kDefault = kDefaultWordIntervals;  // 0, 1, 4, 10, 30, 60, 100

// Fills reviewDays from the front and sets the review count to match; day numbers are stored as
// 16-bit values, so test days must fit that range.
PageTag learnedOn(int day, std::vector<int> reviews = {}) {
  PageTag t;
  t.learnDay = static_cast<std::uint16_t>(day);
  t.state = PageLearned;
  for (std::size_t i = 0; i < reviews.size(); ++i) t.reviewDays[i] = static_cast<std::uint16_t>(reviews[i]);
  t.reviews = static_cast<std::uint16_t>(reviews.size());
  return t;
}

// Months outside 1 to 12 have length 0; century years are leap years only when divisible by 400,
// so 1900 and 2100 have 28 days in February and 2000 has 29.
TEST(ReviewCalendarDates, MonthLengthsDayNumbersAndTexts) {
  struct Case {
    int year, month, length;
  } cases[] = {{1900, 2, 28}, {2000, 2, 29}, {2004, 2, 29}, {2100, 2, 28}, {2003, 2, 28},
               {2003, 1, 31}, {2003, 4, 30}, {2003, 12, 31}, {2003, 13, 0}, {2003, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(monthLength(c.year, c.month), c.length) << c.year << "-" << c.month;

  // Day numbers count from 30 December 1899, so 1 January 1900 is day 2, 1 February is day 33, and
  // 1 March is 33 + 28 = 61.
  EXPECT_EQ(dayOfDate(1899, 12, 30), 0);
  EXPECT_EQ(dayOfDate(1900, 1, 1), 2);
  EXPECT_EQ(dayOfDate(1900, 3, 1), 61);  // 1900 has no 29 February
  EXPECT_EQ(dayOfDate(2000, 3, 1) - dayOfDate(2000, 2, 28), 2);
  // dateText writes month-day-year, with each part zero-padded.
  EXPECT_EQ(dateText(dayOfDate(2003, 3, 5)), QStringLiteral("03-05-2003"));
  EXPECT_EQ(dateText(dayOfDate(1999, 12, 31)), QStringLiteral("12-31-1999"));

  int day = -1;
  // Only the leading date of a list text is read, and it must be a real calendar day; the columns
  // after it are ignored.
  EXPECT_TRUE(dayOfItem(u"02-29-2004     001 pages      0", day));
  EXPECT_EQ(day, dayOfDate(2004, 2, 29));
  for (QStringView bad : {u"02-29-2003", u"13-01-2003", u"1-05-2003x", u"03-05-20", u"ab-cd-efgh"})
    EXPECT_FALSE(dayOfItem(bad, day)) << bad.toString().toStdString();
}

TEST(ReviewCalendarDates, NavigationWrapsMonthsAndStopsAtTheYearFloor) {
  EXPECT_EQ(nextMonth(12), 1);
  EXPECT_EQ(nextMonth(5), 6);
  EXPECT_EQ(previousMonth(1), 12);
  EXPECT_EQ(previousMonth(5), 4);
  EXPECT_EQ(previousYear(2003), 2002);
  EXPECT_EQ(previousYear(2002), 2002);
  EXPECT_EQ(previousYear(1998), 1998);  // a clock set before the floor stays where it is
}

// Only learned pages are listed, each under its own learn day; 1 March 2000 is not part of
// February, and the default PageTag is skipped because it is not learned.
TEST(ReviewCalendarDates, MonthListKeepsToTheMonthsRealDays) {
  std::vector<PageTag> pages{learnedOn(dayOfDate(2000, 2, 29)), learnedOn(dayOfDate(2000, 3, 1)),
                             learnedOn(dayOfDate(2003, 3, 1)), learnedOn(dayOfDate(2003, 2, 28)), PageTag{}};
  EXPECT_EQ(monthDates(pages, 2000, 2), (std::vector<DateEntry>{{dayOfDate(2000, 2, 29), 1, 0}}));
  EXPECT_EQ(monthDates(pages, 2003, 2), (std::vector<DateEntry>{{dayOfDate(2003, 2, 28), 1, 0}}));
  EXPECT_TRUE(monthDates(pages, 2003, 7).empty());
}

TEST(ReviewCalendarItems, FixedColumnTexts) {
  const int mar5 = dayOfDate(2003, 3, 5);
  std::vector<PageTag> pages{learnedOn(mar5, {mar5, mar5 + 1}), learnedOn(mar5, {mar5}), learnedOn(mar5, {mar5})};
  const auto month = monthDates(pages, 2003, 3);
  ASSERT_EQ(month.size(), 1u);
  // The date is followed by five spaces, the page count padded to three digits, and the review
  // field.
  EXPECT_EQ(dateItemText(month[0]), QStringLiteral("03-05-2003     003 pages      1"));
  EXPECT_EQ(missedItemText({month[0], mar5 + 4}),
            QStringLiteral("03-05-2003     003 pages     本该在03-09-2003进行的第2次复习"));
  EXPECT_EQ(missedItemText({{mar5, 5, 0}, mar5}),
            QStringLiteral("03-05-2003     005 pages     本该在03-05-2003进行的第1次复习"));
  // Counts beyond three digits widen the field instead of being cut.
  EXPECT_EQ(dateItemText({mar5, 1234, 0}), QStringLiteral("03-05-2003     1234 pages      0"));
}

// Worked delay: the second review is planned at L + 1 but done at L + 3, so the third review moves
// from L + 4 to L + 6; it is due on L + 6 and missed from L + 7 with planned day L + 6.
TEST(ReviewCalendarPages, DueAndMissedWithAFixedToday) {
  const int T = dayOfDate(2003, 3, 15);
  const int L = T - 20;
  struct Case {
    const char* what;
    PageTag page;
    int today;
    bool due, missed;
    int planned;
  } cases[] = {
      {"learned today, no review", learnedOn(T), T, true, false, 0},
      {"learned ten days ago, never reviewed", learnedOn(T - 10), T, false, true, T - 10},
      {"first review done today", learnedOn(T, {T}), T, true, false, 0},
      {"all seven done, the last today", learnedOn(L, {L, L + 1, L + 4, L + 10, L + 30, L + 60, T}), T, true, false, 0},
      {"all seven done earlier", learnedOn(L, {L, L + 1, L + 2, L + 3, L + 4, L + 5, L + 6}), T, false, false, 0},
      // Second review one day late (L + 3 instead of L + 1): the rest move by 2.
      {"delayed, the day before", learnedOn(L, {L, L + 3}), L + 5, false, false, 0},
      {"delayed, due on the moved day", learnedOn(L, {L, L + 3}), L + 6, true, false, 0},
      {"delayed, missed the day after", learnedOn(L, {L, L + 3}), L + 7, false, true, L + 6},
      {"not learned", PageTag{}, T, false, false, 0},
  };
  // The planned day is checked only for missed pages, because isMissed need not set it otherwise.
  for (const Case& c : cases) {
    int planned = -1;
    EXPECT_EQ(isDue(c.page, kDefault, c.today), c.due) << c.what;
    EXPECT_EQ(isMissed(c.page, kDefault, c.today, planned), c.missed) << c.what;
    if (c.missed) {
      EXPECT_EQ(planned, c.planned) << c.what;
    }
  }
}

TEST(ReviewCalendarPages, DateListsCountEveryPageOfTheDateInFirstPageOrder) {
  const int T = dayOfDate(2003, 3, 15);
  const int A = T - 1, B = T - 10, C = T - 4;
  std::vector<PageTag> pages{
      learnedOn(B),          // missed (review 1 planned on B)
      learnedOn(A, {A}),     // due: review 2 on A + 1
      learnedOn(B, {B}),     // missed: review 2 planned on B + 1
      learnedOn(C, {C, C + 1}),  // due: review 3 on C + 4
      learnedOn(A),          // missed: review 1 planned on A
      learnedOn(B, {B, B + 1, B + 4, B + 9}),  // a day early: next one later
  };
  // Dates are listed in the order of the first page carrying each date: A first appears at index 1
  // and C at index 3, while B first appears at index 0 and A at index 4 among the missed pages.
  EXPECT_EQ(dueDates(pages, kDefault, T), (std::vector<DateEntry>{{A, 2, 0}, {C, 1, 2}}));
  EXPECT_EQ(missedDates(pages, kDefault, T), (std::vector<MissedEntry>{{{B, 3, 0}, B}, {{A, 2, 0}, A}}));
  // An empty page list gives an empty date list.
  EXPECT_TRUE(dueDates({}, kDefault, T).empty());
}

// pagesOfDay returns the indices of learned pages with that learn day, skipping the unlearned tag
// at index 1; referencePage returns -1 for an empty list.
TEST(ReviewCalendarPages, PreviewDaysAndReferencePage) {
  const int L = dayOfDate(2003, 3, 1);
  std::vector<PageTag> pages{learnedOn(L, {L, L + 1, L + 4}), PageTag{}, learnedOn(L, {L, L + 2})};
  const auto ofDay = pagesOfDay(pages, L);
  EXPECT_EQ(ofDay, (std::vector<int>{0, 2}));
  EXPECT_EQ(referencePage(pages, ofDay), 2);
  EXPECT_EQ(referencePage(pages, std::vector<int>{}), -1);
  // Two done (green), then five planned, moved by the one-day delay.
  EXPECT_EQ(reviewDaysOf(pages[2], kDefault),
            (std::vector<ReviewDay>{{L, true}, {L + 2, true}, {L + 5, false}, {L + 11, false},
                                    {L + 31, false}, {L + 61, false}, {L + 101, false}}));
}

// Chosen days are taken in the order given: day T brings page 5, day T - 1 brings pages 2 and 7,
// and T - 30 matches no page.
TEST(ReviewCalendarPages, RecordingReviewsTakesEveryPageButChangesOnlyDueOnes) {
  const int T = dayOfDate(2003, 3, 15);
  std::vector<PageTag> pages(10);
  pages[2] = learnedOn(T - 1, {T - 1});  // review 2 due today
  pages[5] = learnedOn(T, {T});          // review 2 planned tomorrow
  pages[7] = learnedOn(T - 1, {T - 1});
  const auto before = pages;

  auto chosen = pages;
  EXPECT_EQ(reviewDays(chosen, std::vector<int>{T, T - 1, T - 30}, T, kDefault), (std::vector<int>{5, 2, 7}));
  EXPECT_EQ(chosen[5], before[5]);  // chosen before it is due: taken, tag unchanged
  EXPECT_EQ(chosen[2].reviews, 2);
  EXPECT_EQ(chosen[2].reviewDays[1], T);

  auto all = pages;
  // Learned pages are returned in index order; only the due ones gain a review dated T, and
  // unlearned pages stay as they were.
  EXPECT_EQ(reviewAllLearned(all, T, kDefault), (std::vector<int>{2, 5, 7}));
  EXPECT_EQ(all[7].reviews, 2);
  EXPECT_EQ(all[0], before[0]);
}

// Leading blanks are skipped, text after the number is ignored, and text with no digits gives 0;
// halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
TEST(ReviewCalendarIntervals, NumbersAndTheSixBoxes) {
  struct Number {
    QString text;
    int value;
  } numbers[] = {{" 2.5", 2}, {"3.5", 4}, {" 12abc", 12}, {"abc", 0}, {"", 0}, {"-1", -1}, {"7.", 7}, {".6", 1}};
  for (const Number& n : numbers) EXPECT_EQ(intervalNumber(n.text), n.value) << n.text.toStdString();

  using R = IntervalCheck::Result;
  struct Case {
    std::array<QString, 6> boxes;
    R result;
    int box;
  } cases[] = {
      {{"1", "4", "10", "30", "60", "100"}, R::Ok, -1},
      {{"0", "4", "10", "30", "60", "365"}, R::Ok, -1},
      {{" 2 ", "5", "12.4", "30", "70", "120"}, R::Ok, -1},
      {{"1", "4", "366", "30", "60", "100"}, R::OutOfRange, 2},
      {{"1", "4", "-1", "30", "60", "100"}, R::OutOfRange, 2},
      {{"1", "4", "word", "30", "60", "100"}, R::OutOfRange, 2},
      {{"1", "4", "", "30", "60", "100"}, R::OutOfRange, 2},
      {{"1", "4", "4", "30", "60", "100"}, R::NotRising, 2},
      {{"1", "4", "10", "30", "60", "59"}, R::NotRising, 5},
      {{"1", "1.4", "10", "30", "60", "100"}, R::NotRising, 1},  // 1.4 counts as 1
  };
  // Each box must lie in 0 to 365 and be larger than the box before it; box is the index of the
  // first failing box, or -1 when all pass. Text without digits counts as out of range even though
  // intervalNumber reads it as 0.
  for (const Case& c : cases) {
    const IntervalCheck check = checkIntervals(c.boxes);
    EXPECT_EQ(check.result, c.result) << c.boxes[2].toStdString();
    EXPECT_EQ(check.box, c.box) << c.boxes[2].toStdString();
  }
  // The values are the rounded numbers, so 12.4 is kept as 12.
  EXPECT_EQ(checkIntervals({" 2 ", "5", "12.4", "30", "70", "120"}).values,
            (std::array<std::int32_t, 6>{2, 5, 12, 30, 70, 120}));
}

}  // namespace
}  // namespace corvex::reviewcal
