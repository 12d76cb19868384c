#pragma once
// Rules of the review-style and review-date dialogs that need no window: the
// interval tables and their settings, the remembered review style, the list
// items that carry their date and page count, and the chosen set with its add
// rules.
#include "engine/reviewcalendar.h"
#include "main/shell/lexorglobals.h"

#include <QString>
#include <span>
#include <vector>

namespace lexmain {

// ---- interval tables
inline constexpr std::array<std::int32_t, 8> kReviewDefaultIntervals{0, 1, 4, 10, 30, 60, 100, 0};

// Rebuilds DefaultIntervals, UseDefaultIntervals, UserIntervals and Intervals
// of the shared block from the settings ("DefaultInterval", "UserInterval1"
// to "UserInterval6"), as the review style dialog does at every load.
void LoadIntervalTables(LexorGlobals& g);
// The table in force, as the engine's schedule functions take it.
corvex::ReviewIntervals activeIntervals(const LexorGlobals& g);

// "ReviewStyle": 0 all learned pages, 1 dates chosen by the user, 2 dates
// chosen by the schedule; anything else counts as 2.
int reviewStyleOf(const QString& stored);
QString reviewStyleSetting(int style);  // " 1"

// "第 3 个输入值不合适，应该是小于365大于0的数字。" for box index 2.
QString intervalRangeMessage(int box);
inline constexpr char kIntervalsNotRising[] = "复习的日期间隔应该递增。";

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
DateItem dateItem(const corvex::reviewcal::DateEntry& e);
DateItem missedItem(const corvex::reviewcal::MissedEntry& e);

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

}  // namespace lexmain
