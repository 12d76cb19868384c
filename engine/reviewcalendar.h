#pragma once
// The review calendar of a book's pages: dates as the review-date lists write
// them, the interval boxes, and which learn dates are due or missed today.
// Plain functions without windows, shared by the main program's date dialog
// and the side programs' selector; today always comes from the caller.
#include "engine/vcapi/vc_base_pages.h"

#include <QString>
#include <QStringView>
#include <array>
#include <functional>
#include <span>
#include <vector>

namespace corvex::reviewcal {

// ---- dates ------------------------------------------------------------------
// The month list's year does not go below this one.
inline constexpr int kFirstListYear = 2002;

bool isLeapYear(int year);
// Days of month 1-12 of the year; 0 for another month.
int monthLength(int year, int month);
// Day number (days since 30 December 1899) of a calendar date.
int dayOfDate(int year, int month, int day);
// "MM-DD-YYYY" of a day number.
QString dateText(int dayNumber);
// The day number of the date in characters 1-10 of an item ("MM-DD-YYYY");
// false when they are not a real date.
bool dayOfItem(QStringView item, int& dayNumber);

// Month and year navigation of the month list.
inline int nextMonth(int month) { return month >= 12 ? 1 : month + 1; }
inline int previousMonth(int month) { return month <= 1 ? 12 : month - 1; }
// The year one lower, or the same year at the floor.
inline int previousYear(int year) { return year > kFirstListYear ? year - 1 : year; }

// ---- list items ---------------------------------------------------------------
// One learn date: how many pages were first learned on it and the least
// number of reviews done among them.
struct DateEntry {
  int day = 0;
  int pages = 0;
  int leastReviews = 0;
  bool operator==(const DateEntry&) const = default;
};
// A learn date with a review not done in time, planned for plannedDay.
struct MissedEntry {
  DateEntry date;
  int plannedDay = 0;
  bool operator==(const MissedEntry&) const = default;
};

// "MM-DD-YYYY     nnn pages      r": date, five blanks, the page count in at
// least three digits, " pages", six blanks, the least reviews.
QString dateItemText(const DateEntry& entry);
// The first 24 characters of the date item, five blanks, "本该在", the
// planned date, "进行的第", least reviews + 1, "次复习".
QString missedItemText(const MissedEntry& entry);

// ---- pages --------------------------------------------------------------------
// A page is due today when its next review (moved by the delay of the last
// one) falls today, or its last review was done today.
bool isDue(const PageTag& page, const ReviewIntervals& intervals, int today);
// A page is missed when fewer than seven reviews are done and the next one
// was planned before today; the planned day in plannedDay.
bool isMissed(const PageTag& page, const ReviewIntervals& intervals, int today, int& plannedDay);

// The learn dates of a month, one per day that has learned pages, by day.
std::vector<DateEntry> monthDates(std::span<const PageTag> pages, int year, int month);
// The learn dates with a page due today, in the order of their first due page.
// Counts and least reviews cover every page of the date.
std::vector<DateEntry> dueDates(std::span<const PageTag> pages, const ReviewIntervals& intervals, int today);
// The learn dates with a missed page, in the order of their first missed page;
// the planned day is that page's.
std::vector<MissedEntry> missedDates(std::span<const PageTag> pages, const ReviewIntervals& intervals, int today);
// Pages (ascending) first learned on the day.
std::vector<int> pagesOfDay(std::span<const PageTag> pages, int day);
// Of those pages, the first with the least reviews done; -1 when none.
int referencePage(std::span<const PageTag> pages, std::span<const int> ofDay);

// The seven review days shown for a page: the days of the reviews done, then
// the planned days of the rest.
struct ReviewDay {
  int day = 0;
  bool done = false;
  bool operator==(const ReviewDay&) const = default;
};
std::vector<ReviewDay> reviewDaysOf(const PageTag& page, const ReviewIntervals& intervals);

// Records a review today of every page of the days, days in the order given
// and pages ascending within a day; the pages taken, in that order. A page
// whose review is not due yet is taken but keeps its tag.
std::vector<int> reviewDays(std::span<PageTag> pages, std::span<const int> days, int today,
                            const ReviewIntervals& intervals);
// The same for every learned page.
std::vector<int> reviewAllLearned(std::span<PageTag> pages, int today, const ReviewIntervals& intervals);

// ---- interval boxes -----------------------------------------------------------
inline constexpr int kMaxInterval = 365;

// The longest leading decimal number of the text (leading blanks skipped, 0
// when there is none), rounded to the nearest integer, halves to even.
int intervalNumber(QStringView text);
// Checks the six boxes of own intervals (reviews 2 to 7) in order: each must
// be a number from 0 to 365, and the rounded values must rise strictly. The
// first failing box ends the check.
struct IntervalCheck {
  enum Result { Ok, OutOfRange, NotRising } result = Ok;
  int box = -1;                       // 0-5, the failing box
  std::array<std::int32_t, 6> values{};  // rounded values when Ok
};
IntervalCheck checkIntervals(const std::array<QString, 6>& texts);

// ---- interval table from the settings -------------------------------------------
// The per-user settings as a reader gives them: key and default -> text.
using SettingReader = std::function<QString(const QString& key, const QString& def)>;
// The review interval table of the settings: "DefaultInterval" (default "1")
// and "UserInterval1" to "UserInterval6" (each defaulting to the matching
// default interval), as leading numbers rounded to whole days. Entry 0 is 0;
// the table in force is the default one unless "DefaultInterval" is 0.
struct IntervalSettings {
  int useDefault = 1;          // the number read from "DefaultInterval"
  ReviewIntervals user{};      // entries 1-6 from "UserInterval1" to "UserInterval6"
  ReviewIntervals active{};    // the table in force
};
IntervalSettings readIntervalSettings(const SettingReader& setting,
                                      const ReviewIntervals& defaults = kDefaultWordIntervals);

// The pages, ascending, that the side programs practise by default today:
// those the engine's side-program due test accepts (vcIsDefaultDaysInTidelex).
std::vector<int> defaultReviewPages(std::span<const PageTag> pages, const ReviewIntervals& intervals, int today);

}  // namespace corvex::reviewcal
