#pragma once
// The chosen-dates model of the review-date lists: one item per learn date
// with the text it shows and the text it adds to the chosen list, the chosen
// list kept sorted by text with its page total, and the rules by which the
// add buttons and double clicks move items into it. Shared by the main
// program's review-date dialog and the side programs' date selector.
//
// Counts live in the items, never in their texts, so a date of more than 999
// pages is counted and returned whole.
#include "engine/reviewcalendar.h"

#include <QString>
#include <span>
#include <vector>

namespace corvex::reviewcal {

// ---- list items
// One item of a review-date list: the text shown, the text it adds to the
// chosen list, and the date and page count it stands for. The counts are
// carried here, never read back from the text.
struct DateItem {
  QString text;
  QString chosenText;
  int day = 0;
  int pages = 0;
};
DateItem dateItem(const DateEntry& e);
DateItem missedItem(const MissedEntry& e);

// ---- the chosen set
// Kept sorted by text (the dates as month-day-year), the total always the sum
// of the page counts.
class ChosenDates {
 public:
  enum class Match { WholeText, Date };
  bool contains(const DateItem& item, Match match) const;
  // Adds the item's chosen text in its sorted place; its row.
  int insert(const DateItem& item);
  void removeAt(int row);
  void clear();
  const std::vector<DateItem>& items() const { return m_items; }
  int total() const { return m_total; }
  std::vector<int> days() const;

 private:
  std::vector<DateItem> m_items;
  int m_total = 0;
};

QString chosenTotalText(int pages);  // "共要复习n页"
QString listTotalText(int pages);    // "共 n 页"

// The eight ways of adding dates.
enum class AddTrigger {
  Add,              // button beside the month list: its selected items
  AddRecommend,     // selected items of the recommended list
  AddAllRecommend,  // every item of the recommended list
  AddMissing,       // selected items of the missed list
  AddAllMissing,    // every item of the missed list
  DoubleMonth,      // double-click: the current item of a list
  DoubleRecommend,
  DoubleMissing,
};
struct AddOutcome {
  int added = 0;
  bool nothingSelected = false;  // say that items should be selected first
  bool alreadyChosen = false;    // say that the date was chosen already
  bool touched = false;          // the total label is to be written again
};
// Applies one trigger: `source` is the whole source list, `selected` its
// selected rows, `current` its current row (-1 none).
AddOutcome addDates(ChosenDates& chosen, AddTrigger trigger, std::span<const DateItem> source,
                    std::span<const int> selected, int current);

inline constexpr char kSelectFirst[] =
    "您应该先在列表框里选中一些项，然后才能将这些选中的项添加到要复习的内容中去";
inline constexpr char kDateChosenAlready[] = "您已经选过这个日期了.";

}  // namespace corvex::reviewcal
