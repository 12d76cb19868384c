/*
 * Helpers for the root review-date dialog that need no window. They load the root interval tables
 * into the globals and turn RootRecords into pairs of learn day and index. From those pairs they
 * build the month items and recommendation items with their text and counts. They also keep the
 * text-sorted set of chosen days with its running total, and expand the chosen days back into root
 * indices. Each day's count is a linear scan of the learned list.
 */
#include "main/roots/rootdates.h"

#include "engine/reviewcalendar.h"
#include "main/shell/cmlexorcommon.h"

#include <algorithm>

namespace lexmain {

namespace rc = corvex::reviewcal;

void LoadRootIntervals(LexorGlobals& g) {
  for (std::size_t i = 0; i < kRootDefaultIntervals.size(); ++i) g.DefaultIntervals[i] = kRootDefaultIntervals[i];
  g.UserIntervals[0] = 0;
  g.UseDefaultIntervals =
      static_cast<std::int32_t>(GetUserSetting(QStringLiteral("DefaultInterval"), QStringLiteral("1")).trimmed().toDouble());
  for (int i = 1; i <= 6; ++i) {
    const QString def = QString::number(g.DefaultIntervals[static_cast<std::size_t>(i)]);
    // A missing UserInterval setting falls back to the matching default entry.
    g.UserIntervals[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(
        GetUserSetting(QStringLiteral("UserInterval%1").arg(i), def).trimmed().toDouble());
  }
  // Any nonzero flag puts the default table in force.
  const auto& table = g.UseDefaultIntervals != 0 ? g.DefaultIntervals : g.UserIntervals;
  std::copy_n(table.begin(), 7, g.Intervals.begin());
}

std::vector<LearnedRoot> learnedRoots(std::span<const RootEntry> records) {
  std::vector<LearnedRoot> out;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].learnDate != -1) out.push_back({records[i].learnDate, static_cast<int>(i)});
  return out;
}

QString rootUnit(int rootLibId) { return rootLibId == 4 ? QStringLiteral("个词根") : QStringLiteral("个类别"); }

QString rootDayText(int day, int count, int rootLibId, bool recommended) {
  // The count is padded to three digits: 7 becomes "007", and 1234 stays "1234". Only month items
  // get the space before the unit.
  return rc::dateText(day) + QStringLiteral("   ") + QStringLiteral("%1").arg(count, 3, 10, QLatin1Char('0')) +
         (recommended ? QString() : QStringLiteral(" ")) + rootUnit(rootLibId);
}

namespace {
int countOn(std::span<const LearnedRoot> learned, int day) {
  return static_cast<int>(std::count_if(learned.begin(), learned.end(), [day](const LearnedRoot& r) { return r.day == day; }));
}
}  // namespace

std::vector<RootDayItem> monthRootDays(std::span<const LearnedRoot> learned, int year, int month, int rootLibId) {
  std::vector<RootDayItem> out;
  const int days = rc::monthLength(year, month);
  for (int d = 1; d <= days; ++d) {
    const int day = rc::dayOfDate(year, month, d);
    const int n = countOn(learned, day);
    if (n > 0) out.push_back({rootDayText(day, n, rootLibId, false), day, n});
  }
  return out;
}

std::vector<RootDayItem> recommendRootDays(std::span<const LearnedRoot> learned, std::span<const std::int32_t> intervals,
                                           int today, int rootLibId, std::array<std::int32_t, 8>& criticalDays) {
  std::vector<RootDayItem> out;
  for (std::size_t i = 0; i < 7; ++i) {
    // Entries past the end of intervals count as 0, that is, today. criticalDays[7] is never
    // written.
    const int day = today - (i < intervals.size() ? intervals[i] : 0);
    criticalDays[i] = day;
    const int n = countOn(learned, day);
    out.push_back({rootDayText(day, n, rootLibId, true), day, n});
  }
  return out;
}

QString rootSummaryText(int total, int rootLibId, bool afterRecommend) {
  return QStringLiteral("共要复习") + (afterRecommend ? QStringLiteral(" ") : QString()) + QString::number(total) +
         rootUnit(rootLibId);
}

bool ChosenRootDays::hasDay(int day) const {
  return std::any_of(m_items.begin(), m_items.end(), [day](const RootDayItem& i) { return i.day == day; });
}

bool ChosenRootDays::add(const RootDayItem& item) {
  if (hasDay(item.day)) return false;
  // upper_bound on the text keeps m_items in string order of their text, and equal texts go after
  // the existing ones. The list follows the day number only as far as the date text sorts that
  // way.
  const auto at = std::upper_bound(m_items.begin(), m_items.end(), item,
                                   [](const RootDayItem& a, const RootDayItem& b) { return a.text < b.text; });
  m_items.insert(at, item);
  m_total += item.count;
  return true;
}

void ChosenRootDays::removeAt(int row) {
  if (row < 0 || row >= static_cast<int>(m_items.size())) return;
  // The count is taken out of the total before the item is erased.
  m_total -= m_items[static_cast<std::size_t>(row)].count;
  m_items.erase(m_items.begin() + row);
}

void ChosenRootDays::clear() {
  m_items.clear();
  m_total = 0;
}

std::vector<std::int32_t> chosenRoots(const ChosenRootDays& chosen, std::span<const LearnedRoot> learned) {
  std::vector<std::int32_t> out;
  for (const RootDayItem& item : chosen.items())
    for (const LearnedRoot& r : learned)
      if (r.day == item.day) out.push_back(r.index);
  return out;
}

std::vector<std::int32_t> allLearnedRoots(std::span<const LearnedRoot> learned) {
  std::vector<std::int32_t> out;
  out.reserve(learned.size());
  for (const LearnedRoot& r : learned) out.push_back(r.index);
  return out;
}

}  // namespace lexmain
