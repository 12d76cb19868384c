/*
 * Builds the review calendar's lists and actions from a span of page tags, where a page counts as
 * learned when vcGetPageLearnDate does not give -1. Learned pages are grouped by learn date into
 * DateEntry values (day number, page count, fewest reviews), and the item-text functions turn
 * those into list lines. dayOfItem reads a line's leading date back into a day number. reviewDays
 * and reviewAllLearned change pages through vcReviewPage and return the indices they touched. The
 * interval functions parse the six interval boxes and the interval settings; no state is kept
 * between calls.
 */
#include "engine/reviewcalendar.h"

#include "platform/services.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace corvex::reviewcal {
namespace {

// Lengths for a common year; monthLength supplies February's 29 in leap years.
constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Every list and action below skips pages whose learn date is -1.
bool learned(const PageTag& page) { return vcGetPageLearnDate(page) != -1; }

// Page count and least reviews of every learn date, in one pass.
std::unordered_map<int, DateEntry> summariseDates(std::span<const PageTag> pages) {
  // Example: two pages learned on the same day with 3 and 1 reviews give that day the entry {day,
  // 2, 1}.
  std::unordered_map<int, DateEntry> out;
  for (const PageTag& page : pages) {
    if (!learned(page)) continue;
    const int day = vcGetPageLearnDate(page);
    // A new entry starts with a count of 0 and the first page's reviews, so the increment below
    // counts that page once and the min leaves it unchanged.
    auto [it, fresh] = out.try_emplace(day, DateEntry{day, 0, page.reviews});
    ++it->second.pages;
    it->second.leastReviews = std::min<int>(it->second.leastReviews, page.reviews);
  }
  return out;
}

// Only ASCII digits count; any other character, full-width digits included, gives -1. i must be a
// valid index.
int digitAt(QStringView text, qsizetype i) {
  const QChar c = text[i];
  return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

// Reads digits from i on; false when there are none.
bool readDigits(QStringView text, qsizetype& i, double& value) {
  const qsizetype from = i;
  // Digits accumulate onto the value the caller passed in, so callers start it at 0.
  for (; i < text.size() && digitAt(text, i) >= 0; ++i) value = value * 10 + digitAt(text, i);
  return i > from;
}

// The longest leading decimal number of text from i on; the index after it.
qsizetype leadingNumber(QStringView text, qsizetype i, double& value) {
  value = 0;
  const qsizetype start = i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  bool any = readDigits(text, i, value);
  if (i < text.size() && text[i] == u'.') {
    qsizetype j = i + 1;
    double fraction = 0;
    const qsizetype fracStart = j;
    if (readDigits(text, j, fraction)) {
      // The fraction's digits are scaled by their count: ".25" reads 25 and adds 25 / 10^2.
      value += fraction / std::pow(10.0, static_cast<double>(j - fracStart));
      i = j;
      any = true;
    } else if (any) {
      i = j;
    }
  }
  if (!any) {
    value = 0;
    return start;
  }
  if (negative) value = -value;
  return i;
}

// Examples: 2.5 becomes 2 and 3.5 becomes 4. Results beyond the int32 range clamp to its ends.
std::int32_t roundHalfEven(double v) {
  const double r = std::nearbyint(v);  // the default rounding mode takes halves to even
  if (r >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (r <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

}  // namespace

// ---- dates ------------------------------------------------------------------

bool isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// A month outside 1-12 gives 0, which makes monthDates return an empty list.
int monthLength(int year, int month) {
  if (month < 1 || month > 12) return 0;
  if (month == 2 && isLeapYear(year)) return 29;
  return kMonthDays[static_cast<std::size_t>(month - 1)];
}

int dayOfDate(int year, int month, int day) { return lexor::dayNumber(QDate(year, month, day)); }

// The text is the month and day in two digits and the year in four, joined by hyphens; dayOfItem
// reads exactly this shape.
QString dateText(int dayNumber) {
  const QDate d = lexor::dateOfDayNumber(dayNumber);
  return QString::asprintf("%02d-%02d-%04d", d.month(), d.day(), d.year());
}

// Needs at least 10 characters, hyphens at positions 2 and 5, and digits in the other eight
// places. Calendar-invalid dates such as month 13 fail through QDate. Text after the date is
// ignored.
bool dayOfItem(QStringView item, int& dayNumber) {
  if (item.size() < 10 || item[2] != u'-' || item[5] != u'-') return false;
  int parts[3] = {0, 0, 0};
  const qsizetype from[3] = {0, 3, 6}, len[3] = {2, 2, 4};
  for (int k = 0; k < 3; ++k)
    for (qsizetype i = from[k]; i < from[k] + len[k]; ++i) {
      const int digit = digitAt(item, i);
      if (digit < 0) return false;
      parts[k] = parts[k] * 10 + digit;
    }
  const QDate d(parts[2], parts[0], parts[1]);
  if (!d.isValid()) return false;
  dayNumber = lexor::dayNumber(d);
  return true;
}

// ---- list items ---------------------------------------------------------------

// Characters 1-24 of every item: date, five blanks, page count, " pages". A
// date of more than 999 pages widens its count rather than losing digits; the
// lists carry the counts beside the texts, so nothing reads them back.
static QString datePart(const DateEntry& entry) {
  // "%03d" pads the count, so 7 pages print as "007".
  return dateText(entry.day) + QStringLiteral("     ") + QString::asprintf("%03d", entry.pages) + QStringLiteral(" pages");
}

QString dateItemText(const DateEntry& entry) {
  return datePart(entry) + QStringLiteral("      ") + QString::number(entry.leastReviews);
}

QString missedItemText(const MissedEntry& entry) {
  // The missed review is numbered leastReviews + 1, the review that follows the fewest already
  // done on that date.
  return datePart(entry.date) + QStringLiteral("     本该在") + dateText(entry.plannedDay) + QStringLiteral("进行的第") +
         QString::number(entry.date.leastReviews + 1) + QStringLiteral("次复习");
}

// ---- pages --------------------------------------------------------------------

bool isDue(const PageTag& page, const ReviewIntervals& intervals, int today) {
  // A page is due only when the tidelex recommendation gives at least one day and its first day is
  // today.
  std::array<std::int32_t, 7> days{};
  return vcRecommendDaysForTidelex(page, intervals, days, today) > 0 && days[0] == today;
}

// plannedDay is written only when the result is true, that is, when the first recommended day lies
// before today.
bool isMissed(const PageTag& page, const ReviewIntervals& intervals, int today, int& plannedDay) {
  std::array<std::int32_t, 7> days{};
  if (vcRecommendDays(page, intervals, days) <= 0 || days[0] >= today) return false;
  plannedDay = days[0];
  return true;
}

// One slot per day of the month, indexed by the offset from its first day; pages learned outside
// the month are skipped. Output is in ascending day order.
std::vector<DateEntry> monthDates(std::span<const PageTag> pages, int year, int month) {
  const int length = monthLength(year, month);
  if (length == 0) return {};
  const int first = dayOfDate(year, month, 1);
  std::vector<DateEntry> days(static_cast<std::size_t>(length));
  for (const PageTag& page : pages) {
    if (!learned(page)) continue;
    const int offset = vcGetPageLearnDate(page) - first;
    if (offset < 0 || offset >= length) continue;
    DateEntry& e = days[static_cast<std::size_t>(offset)];
    // A slot's first page seeds leastReviews, since the slot's zero value is not a review count.
    e.leastReviews = e.pages == 0 ? page.reviews : std::min<int>(e.leastReviews, page.reviews);
    ++e.pages;
  }
  std::vector<DateEntry> out;
  for (int d = 0; d < length; ++d)
    if (days[static_cast<std::size_t>(d)].pages > 0) {
      out.push_back(days[static_cast<std::size_t>(d)]);
      out.back().day = first + d;
    }
  return out;
}

// The date summary is built only when the first due page is found and is not rebuilt afterwards.
// Each learn date appears once, in the order of its first due page.
std::vector<DateEntry> dueDates(std::span<const PageTag> pages, const ReviewIntervals& intervals, int today) {
  std::vector<DateEntry> out;
  std::unordered_map<int, DateEntry> dates;
  std::unordered_set<int> listed;
  for (const PageTag& page : pages) {
    if (!learned(page) || !isDue(page, intervals, today)) continue;
    if (dates.empty()) dates = summariseDates(pages);
    const int day = vcGetPageLearnDate(page);
    // The summary was built from the same pages, so this page's learn date is always present for
    // at().
    if (listed.insert(day).second) out.push_back(dates.at(day));
  }
  return out;
}

std::vector<MissedEntry> missedDates(std::span<const PageTag> pages, const ReviewIntervals& intervals, int today) {
  std::vector<MissedEntry> out;
  std::unordered_map<int, DateEntry> dates;
  std::unordered_set<int> listed;
  for (const PageTag& page : pages) {
    int planned = 0;
    if (!learned(page) || !isMissed(page, intervals, today, planned)) continue;
    if (dates.empty()) dates = summariseDates(pages);
    const int day = vcGetPageLearnDate(page);
    // The planned day comes from the first missed page of that learn date.
    if (listed.insert(day).second) out.push_back({dates.at(day), planned});
  }
  return out;
}

std::vector<int> pagesOfDay(std::span<const PageTag> pages, int day) {
  std::vector<int> out;
  for (std::size_t p = 0; p < pages.size(); ++p)
    if (learned(pages[p]) && vcGetPageLearnDate(pages[p]) == day) out.push_back(static_cast<int>(p));
  return out;
}

// Returns the page with the fewest reviews, with ties going to the earliest in ofDay. Out-of-range
// indices are ignored, and -1 means none remain.
int referencePage(std::span<const PageTag> pages, std::span<const int> ofDay) {
  int best = -1;
  for (int p : ofDay) {
    if (p < 0 || static_cast<std::size_t>(p) >= pages.size()) continue;
    if (best < 0 || pages[static_cast<std::size_t>(p)].reviews < pages[static_cast<std::size_t>(best)].reviews) best = p;
  }
  return best;
}

std::vector<ReviewDay> reviewDaysOf(const PageTag& page, const ReviewIntervals& intervals) {
  std::vector<ReviewDay> out;
  if (!learned(page)) return out;
  // At most seven done days are read, the size of reviewDays.
  const int done = std::min<int>(page.reviews, 7);
  for (int j = 0; j < done; ++j) out.push_back({page.reviewDays[static_cast<std::size_t>(j)], true});
  std::array<std::int32_t, 7> planned{};
  const int rest = vcRecommendDays(page, intervals, planned);
  for (int m = 0; m < rest; ++m) out.push_back({planned[static_cast<std::size_t>(m)], false});
  return out;
}

// Each requested day is handled once, and days with no learned page are skipped. Indices come back
// grouped by day in the order of days, ascending within a day.
std::vector<int> reviewDays(std::span<PageTag> pages, std::span<const int> days, int today,
                            const ReviewIntervals& intervals) {
  std::unordered_map<int, std::vector<int>> byDay;
  for (std::size_t p = 0; p < pages.size(); ++p)
    if (learned(pages[p])) byDay[vcGetPageLearnDate(pages[p])].push_back(static_cast<int>(p));
  std::vector<int> out;
  std::unordered_set<int> taken;
  for (int day : days) {
    auto it = byDay.find(day);
    if (it == byDay.end() || !taken.insert(day).second) continue;
    for (int p : it->second) {
      vcReviewPage(pages[static_cast<std::size_t>(p)], today, intervals);
      out.push_back(p);
    }
  }
  return out;
}

std::vector<int> reviewAllLearned(std::span<PageTag> pages, int today, const ReviewIntervals& intervals) {
  std::vector<int> out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (!learned(pages[p])) continue;
    vcReviewPage(pages[p], today, intervals);
    out.push_back(static_cast<int>(p));
  }
  return out;
}

// ---- interval boxes -----------------------------------------------------------

int intervalNumber(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  double value = 0;
  leadingNumber(text, i, value);
  return roundHalfEven(value);
}

// Each trimmed box must be wholly a number within 0..kMaxInterval. The rounded values must rise
// strictly, so "2.4" followed by "2.5" fails as NotRising because both round to 2. The first
// failing box is reported.
IntervalCheck checkIntervals(const std::array<QString, 6>& texts) {
  IntervalCheck check;
  for (int j = 0; j < 6; ++j) {
    const QString t = texts[static_cast<std::size_t>(j)].trimmed();
    double value = 0;
    // The parse must consume the whole text, so "" and "5d" are rejected while "5." is accepted.
    const bool whole = !t.isEmpty() && leadingNumber(t, 0, value) == t.size();
    if (!whole || value < 0 || value > kMaxInterval) {
      check.result = IntervalCheck::OutOfRange;
      check.box = j;
      return check;
    }
    check.values[static_cast<std::size_t>(j)] = roundHalfEven(value);
    if (j > 0 && check.values[static_cast<std::size_t>(j)] <= check.values[static_cast<std::size_t>(j - 1)]) {
      check.result = IntervalCheck::NotRising;
      check.box = j;
      return check;
    }
  }
  return check;
}

// ---- interval table from the settings -------------------------------------------

IntervalSettings readIntervalSettings(const SettingReader& setting, const ReviewIntervals& defaults) {
  IntervalSettings out;
  // A missing DefaultInterval reads as "1", which selects the default table.
  out.useDefault = intervalNumber(setting(QStringLiteral("DefaultInterval"), QStringLiteral("1")));
  // Slot 0 of user is not read and stays as constructed; slot 0 of the active table is forced to 0
  // below.
  for (std::size_t i = 1; i < out.user.size(); ++i)
    out.user[i] = intervalNumber(setting(QStringLiteral("UserInterval%1").arg(i), QString::number(defaults[i])));
  out.active = out.useDefault != 0 ? defaults : out.user;
  out.active[0] = 0;
  return out;
}

// Returns page indices in ascending order.
std::vector<int> defaultReviewPages(std::span<const PageTag> pages, const ReviewIntervals& intervals, int today) {
  std::vector<int> out;
  for (std::size_t p = 0; p < pages.size(); ++p)
    if (vcIsDefaultDaysInTidelex(pages[p], intervals, today) != 0) out.push_back(static_cast<int>(p));
  return out;
}

}  // namespace corvex::reviewcal
