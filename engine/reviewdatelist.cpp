/*
 * Turns learn-date and missed-date entries into list items and keeps the chosen list that the add
 * buttons and double clicks fill. dateItem and missedItem give every item a chosenText that is the
 * plain date line, so a date adds the same text from whichever list it came. ChosenDates keeps its
 * items sorted by that text and adjusts the page total on each insert and removal. addDates picks
 * the source rows a trigger takes, skips those already chosen, and reports what the caller should
 * tell the user.
 */
#include "engine/reviewdatelist.h"

#include <algorithm>

namespace corvex::reviewcal {

DateItem dateItem(const DateEntry& e) {
  const QString text = dateItemText(e);
  return {text, text, e.day, e.pages};
}

// A missed item shows the planned-review line but adds the plain date line, so the chosen list
// holds one kind of text.
DateItem missedItem(const MissedEntry& e) {
  return {missedItemText(e), dateItemText(e.date), e.date.day, e.date.pages};
}

bool ChosenDates::contains(const DateItem& item, Match match) const {
  return std::any_of(m_items.begin(), m_items.end(), [&](const DateItem& c) {
    // WholeText compares a chosen entry's text with the item's chosenText; Date compares only the
    // day number, which addDates uses for the three missed-list triggers.
    return match == Match::WholeText ? c.text == item.chosenText : c.day == item.day;
  });
}

int ChosenDates::insert(const DateItem& item) {
  DateItem chosen = item;
  chosen.text = item.chosenText;
  // upper_bound places an equal text after the existing ones, so the returned row follows any
  // duplicates. The texts compare as "MM-DD-YYYY", so "01-05-2024" sorts before "12-01-2023".
  auto at = std::upper_bound(m_items.begin(), m_items.end(), chosen,
                             [](const DateItem& a, const DateItem& b) { return a.text < b.text; });
  const int row = static_cast<int>(at - m_items.begin());
  m_items.insert(at, chosen);
  m_total += chosen.pages;
  return row;
}

void ChosenDates::removeAt(int row) {
  // A row outside the list is ignored and the total stays as it was.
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
      // Duplicate selected rows are dropped, so each row is considered once.
      rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
      if (rows.empty()) {
        // Add with nothing selected returns quietly; the recommended and missed selection triggers
        // ask for a selection first.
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
  // touched is set even when every row was already chosen, so the total label is rewritten after
  // any trigger that reaches the loop.
  out.touched = true;
  return out;
}

}  // namespace corvex::reviewcal
