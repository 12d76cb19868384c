#include "reviewdates.h"

#include "main/shell/cmlexorcommon.h"

#include <algorithm>

namespace lexmain {

namespace rc = corvex::reviewcal;

void LoadIntervalTables(LexorGlobals& g) {
  g.DefaultIntervals = kReviewDefaultIntervals;
  g.UserIntervals[0] = 0;
  g.UseDefaultIntervals = rc::intervalNumber(GetUserSetting(QStringLiteral("DefaultInterval"), QStringLiteral("1")));
  for (int i = 1; i <= 6; ++i)
    g.UserIntervals[static_cast<std::size_t>(i)] =
        rc::intervalNumber(GetUserSetting(QStringLiteral("UserInterval%1").arg(i),
                                          QString::number(g.DefaultIntervals[static_cast<std::size_t>(i)])));
  const auto& from = g.UseDefaultIntervals != 0 ? g.DefaultIntervals : g.UserIntervals;
  std::copy_n(from.begin(), 7, g.Intervals.begin());
}

corvex::ReviewIntervals activeIntervals(const LexorGlobals& g) {
  corvex::ReviewIntervals out{};
  std::copy_n(g.Intervals.begin(), 7, out.begin());
  return out;
}

int reviewStyleOf(const QString& stored) {
  bool ok = false;
  const int v = stored.trimmed().toInt(&ok);
  return ok && v >= 0 && v <= 2 ? v : 2;
}

QString reviewStyleSetting(int style) { return QStringLiteral(" %1").arg(style); }

QString intervalRangeMessage(int box) {
  return QStringLiteral("第 %1 个输入值不合适，应该是小于365大于0的数字。").arg(box + 1);
}

DateItem dateItem(const rc::DateEntry& e) {
  const QString text = rc::dateItemText(e);
  return {text, text, e.day, e.pages};
}

DateItem missedItem(const rc::MissedEntry& e) {
  return {rc::missedItemText(e), rc::dateItemText(e.date), e.date.day, e.date.pages};
}

bool ChosenDates::contains(const DateItem& item, Match match) const {
  return std::any_of(m_items.begin(), m_items.end(), [&](const DateItem& c) {
    return match == Match::WholeText ? c.text == item.chosenText : c.day == item.day;
  });
}

int ChosenDates::insert(const DateItem& item) {
  DateItem chosen = item;
  chosen.text = item.chosenText;
  auto at = std::upper_bound(m_items.begin(), m_items.end(), chosen,
                             [](const DateItem& a, const DateItem& b) { return a.text < b.text; });
  const int row = static_cast<int>(at - m_items.begin());
  m_items.insert(at, chosen);
  m_total += chosen.pages;
  return row;
}

void ChosenDates::removeAt(int row) {
  if (row < 0 || row >= static_cast<int>(m_items.size())) return;
  m_total -= m_items[static_cast<std::size_t>(row)].pages;
  m_items.erase(m_items.begin() + row);
}

void ChosenDates::clear() {
  m_items.clear();
  m_total = 0;
}

std::vector<int> ChosenDates::days() const {
  std::vector<int> out;
  for (const DateItem& c : m_items) out.push_back(c.day);
  return out;
}

QString chosenTotalText(int pages) { return QStringLiteral("共要复习%1页").arg(pages); }
QString listTotalText(int pages) { return QStringLiteral("共 %1 页").arg(pages); }

AddOutcome addDates(ChosenDates& chosen, AddTrigger trigger, std::span<const DateItem> source,
                    std::span<const int> selected, int current) {
  const bool missed = trigger == AddTrigger::AddMissing || trigger == AddTrigger::AddAllMissing ||
                      trigger == AddTrigger::DoubleMissing;
  const auto match = missed ? ChosenDates::Match::Date : ChosenDates::Match::WholeText;
  const auto valid = [&](int row) { return row >= 0 && row < static_cast<int>(source.size()); };
  AddOutcome out;
  std::vector<int> rows;
  switch (trigger) {
    case AddTrigger::DoubleMonth:
    case AddTrigger::DoubleRecommend:
    case AddTrigger::DoubleMissing: {
      // A double-click where no item is current takes nothing.
      if (!valid(current)) return out;
      const DateItem& item = source[static_cast<std::size_t>(current)];
      if (chosen.contains(item, match)) {
        out.alreadyChosen = true;
        return out;
      }
      chosen.insert(item);
      out.added = 1;
      out.touched = true;
      return out;
    }
    case AddTrigger::AddAllRecommend:
    case AddTrigger::AddAllMissing:
      if (source.empty()) return out;
      for (int r = 0; r < static_cast<int>(source.size()); ++r) rows.push_back(r);
      break;
    case AddTrigger::Add:
    case AddTrigger::AddRecommend:
    case AddTrigger::AddMissing:
      for (int r : selected)
        if (valid(r)) rows.push_back(r);
      std::sort(rows.begin(), rows.end());
      rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
      if (rows.empty()) {
        out.nothingSelected = trigger != AddTrigger::Add;
        return out;
      }
      break;
  }
  for (int r : rows) {
    const DateItem& item = source[static_cast<std::size_t>(r)];
    if (chosen.contains(item, match)) continue;
    chosen.insert(item);
    ++out.added;
  }
  out.touched = true;
  return out;
}

}  // namespace lexmain
