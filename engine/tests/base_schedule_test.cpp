// Review schedule of a page and the date files.
#include "base_helpers.h"

#include "platform/records.h"
#include "platform/testsupport/testservices.h"

using namespace corvex;
using lexor::test::writeBytes;

namespace {

// Makes a learned page with the given learn day and review days. reviews.size() becomes the review
// count, so the list must fit the seven reviewDays slots.
PageTag learnedOn(int day, std::vector<std::uint16_t> reviews = {}) {
  PageTag p;
  p.learnDay = static_cast<std::uint16_t>(day);
  p.state = PageLearned;
  for (std::size_t i = 0; i < reviews.size(); ++i) p.reviewDays[i] = reviews[i];
  p.reviews = static_cast<std::uint16_t>(reviews.size());
  return p;
}

// Takes the first n days written to out; a negative n is treated as 0 so the range stays valid.
std::vector<std::int32_t> firstN(const std::array<std::int32_t, 7>& a, int n) {
  return std::vector<std::int32_t>(a.begin(), a.begin() + std::max(n, 0));
}

// With the default word intervals, a page learned on day 1000 is planned for 1000, 1001, 1004,
// 1010, 1030, 1060 and 1100. After a review, the remaining days keep their gaps but start from the
// day the last review was done. A second review on 1003 instead of 1001 moves the third to 1003 +
// 3 = 1006, and a first review on 999 moves the second to 1000. The Tidelex list also starts with
// today when the last review was done today, as for 1003 and 1100.
TEST(ReviewSchedule, PlannedDays) {
  const auto& I = kDefaultWordIntervals;
  const PageTag twoDone = learnedOn(1000, {1000, 1003});
  const PageTag allDone = learnedOn(1000, {1000, 1001, 1004, 1010, 1030, 1060, 1100});
  struct Case {
    const char* name;
    PageTag page;
    ReviewIntervals intervals;
    int today;  // for the Tidelex list
    std::vector<std::int32_t> recommend;
    std::vector<std::int32_t> tidelex;
  } cases[] = {
      {"no review yet", learnedOn(1000), I, 1000, {1000, 1001, 1004, 1010, 1030, 1060, 1100},
       {1000, 1001, 1004, 1010, 1030, 1060, 1100}},
      {"two done, the second late", twoDone, I, 1003, {1006, 1012, 1032, 1062, 1102},
       {1003, 1006, 1012, 1032, 1062, 1102}},
      {"two done, a day later", twoDone, I, 1004, {1006, 1012, 1032, 1062, 1102}, {1006, 1012, 1032, 1062, 1102}},
      {"one done early", learnedOn(1000, {999}), I, 0, {1000, 1003, 1009, 1029, 1059, 1099},
       {1000, 1003, 1009, 1029, 1059, 1099}},
      {"all seven done", allDone, I, 1100, {}, {1100}},
      {"all seven done, another day", allDone, I, 1101, {}, {}},
      {"not learned", PageTag{}, I, 1000, {}, {}},
      {"root intervals", learnedOn(500), kDefaultRootIntervals, 0, {500, 501, 503, 510, 530, 570, 620},
       {500, 501, 503, 510, 530, 570, 620}},
      {"own intervals", learnedOn(10, {12}), ReviewIntervals{1, 2, 3, 4, 5, 6, 7}, 12, {13, 14, 15, 16, 17, 18},
       {12, 13, 14, 15, 16, 17, 18}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<std::int32_t, 7> out{};
    int n = vcRecommendDays(c.page, c.intervals, out);
    EXPECT_EQ(n, static_cast<int>(c.recommend.size()));
    EXPECT_EQ(firstN(out, n), c.recommend);
    n = vcRecommendDaysForTidelex(c.page, c.intervals, out, c.today);
    EXPECT_EQ(n, static_cast<int>(c.tidelex.size()));
    EXPECT_EQ(firstN(out, n), c.tidelex);
  }
}

// A page is due on or after its next planned day. Learned on 1000 with no review it is due from
// 1000; after reviews on 1000 and 1003 it is due again from 1006. The day planned for the last
// review done also gives 1: 1001 for twoDone, and 1100 for allDone, whose seventh was done on
// 1105. A page not learned is never due.
TEST(ReviewSchedule, ReviewDayForTheSidePrograms) {
  const auto& I = kDefaultWordIntervals;
  const PageTag twoDone = learnedOn(1000, {1000, 1003});
  const PageTag allDone = learnedOn(1000, {1000, 1001, 1004, 1010, 1030, 1060, 1105});
  struct Case {
    PageTag page;
    int today, due;
  } cases[] = {
      {learnedOn(1000), 999, 0}, {learnedOn(1000), 1000, 1}, {learnedOn(1000), 1500, 1},
      {twoDone, 1001, 1},  // the day the last review was planned
      {twoDone, 1002, 0},  {twoDone, 1003, 0}, {twoDone, 1005, 0}, {twoDone, 1006, 1}, {twoDone, 2000, 1},
      {allDone, 1100, 1},  // only the planned day of the seventh
      {allDone, 1105, 0},  {allDone, 1101, 0}, {PageTag{}, 1000, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vcIsDefaultDaysInTidelex(c.page, I, c.today), c.due) << c.today << " after " << c.page.reviews;
}

// A review is recorded only when the page is due. 999 is before the learn day, a second review on
// 1000 is not recorded, 1003 is recorded though late, and 1005 comes before the next planned day,
// 1006. Each recorded review fills the next reviewDays slot and raises the count.
TEST(ReviewSchedule, RecordingReviews) {
  const auto& I = kDefaultWordIntervals;
  PageTag p = learnedOn(1000);
  struct Step {
    int today;
    int reviews;
    int lastDay;
  } steps[] = {{999, 0, 0}, {1000, 1, 1000}, {1000, 1, 1000}, {1003, 2, 1003}, {1005, 2, 1003}, {1006, 3, 1006}};
  for (const auto& s : steps) {
    vcReviewPage(p, s.today, I);
    EXPECT_EQ(p.reviews, s.reviews) << s.today;
    if (s.reviews > 0) EXPECT_EQ(p.reviewDays[static_cast<std::size_t>(s.reviews - 1)], s.lastDay);
  }
  // After seven reviews the oldest drops out, due or not.
  PageTag full = learnedOn(1000, {1000, 1001, 1004, 1010, 1030, 1060, 1100});
  // With seven reviews stored, the days shift down one slot and today goes last, so the count
  // stays seven.
  vcReviewPage(full, 1101, I);
  EXPECT_EQ(full.reviews, 7);
  EXPECT_EQ(full.reviewDays, (std::array<std::uint16_t, 7>{1001, 1004, 1010, 1030, 1060, 1100, 1101}));
  // A page not learned records nothing, whatever the day.
  PageTag none;
  // Day 70000 does not fit the 16-bit day fields; the unlearned page is still left equal to a
  // default PageTag.
  vcReviewPage(none, 70000, I);
  EXPECT_EQ(none, PageTag{});
  // A corrupt review count is taken as seven.
  PageTag odd = learnedOn(1000);
  odd.reviews = 300;
  std::array<std::int32_t, 7> out{};
  // A count of 300 is read as seven reviews done, so nothing more is planned.
  EXPECT_EQ(vcRecommendDays(odd, I, out), 0);
}

class DateFiles : public test::FreshEngine {};

// A book's date file is the book name plus .day, as the torn-record case shows with t.day. Count
// and read give -1 for a missing file, and appending with no file open gives -3. Opening for write
// gives a file of 0 days, and reopening appends to it.
TEST_F(DateFiles, AppendCountAndRead) {
  lexor::test::TempCwd cwd;
  EXPECT_EQ(vcGetDateFileDays("1b0"), -1);
  std::vector<DateRecord> records;
  EXPECT_EQ(vcReadDateFile("1b0", records), -1);
  EXPECT_EQ(vcAppendDateFile({1, 1}), -3);  // nothing open
  ASSERT_EQ(vcOpenDateFileForWrite("1b0"), 0);
  EXPECT_EQ(vcGetDateFileDays("1b0"), 0);
  const std::vector<DateRecord> want{{38000, 2}, {38001, 0}, {38002, 9}, {38003, -1}, {38004, 2}};
  for (const auto& r : want) EXPECT_EQ(vcAppendDateFile(r), 0);
  vcCloseDateFile();
  EXPECT_EQ(vcGetDateFileDays("1b0"), 5);
  ASSERT_EQ(vcOpenDateFileForWrite("1b0"), 0);  // opens for update: appends
  EXPECT_EQ(vcAppendDateFile({38005, 1}), 0);
  vcCloseDateFile();
  EXPECT_EQ(vcReadDateFile("1b0", records), 0);
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(std::vector<DateRecord>(records.begin(), records.begin() + 5), want);

  // Each slot takes the day of the last record naming that page, and slots no record names get -1.
  // Page 2 appears on 38000 and 38004 and ends as 38004. Page numbers outside the array are
  // skipped, and a missing file sets every slot to -1.
  std::vector<std::int32_t> days(4, 7);
  vcReadPageDate("1b0", days);
  EXPECT_EQ(days, (std::vector<std::int32_t>{38001, 38005, 38004, -1}));  // pages 9 and -1 skipped
  vcReadPageDate("missing", days);
  EXPECT_EQ(days, std::vector<std::int32_t>(4, -1));
  // A torn last record is ignored.
  writeBytes(QStringLiteral("t.day"), std::string("\x01\0\0\0\x02\0\0\0\x03", 9));
  // Nine bytes hold one whole 8-byte record, read as day 1 and page 2, and one stray byte, which
  // is dropped.
  EXPECT_EQ(vcReadDateFile("t", records), 0);
  EXPECT_EQ(records, (std::vector<DateRecord>{{1, 2}}));
}

}  // namespace
