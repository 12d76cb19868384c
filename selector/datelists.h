#pragma once
// Pieces shared by the two dialogs that choose pages by their learn dates
// (the side programs' date selector and the main program's review dates):
// the colours of the preview, the source list an add takes its items from,
// and the list of chosen dates.
#include "engine/reviewdatelist.h"

#include <QColor>
#include <vector>

class QLabel;
class QListWidget;
class QWidget;

namespace lexsel {

inline const QColor kDateDarkRed{0x80, 0, 0};
inline const QColor kDateGreen{0, 0x80, 0};

void setTextColor(QWidget* w, const QColor& c);

// The rows of the selected items, in the order the list gives them.
std::vector<int> selectedRows(const QListWidget* list);

// The one of the three sources (month, recommended, missed) that an add
// trigger takes its items from.
template <class T>
T& sourceOf(corvex::reviewcal::AddTrigger t, T& month, T& recommend, T& missing) {
  using corvex::reviewcal::AddTrigger;
  if (t == AddTrigger::AddRecommend || t == AddTrigger::AddAllRecommend || t == AddTrigger::DoubleRecommend)
    return recommend;
  if (t == AddTrigger::AddMissing || t == AddTrigger::AddAllMissing || t == AddTrigger::DoubleMissing) return missing;
  return month;
}

// Adds dates from a source list to the chosen set as the trigger says, and
// says when nothing was selected or a date was chosen already. Whether the
// chosen set changed.
bool addChosenDates(corvex::reviewcal::ChosenDates& chosen, corvex::reviewcal::AddTrigger trigger,
                    const QListWidget* list, const std::vector<corvex::reviewcal::DateItem>& items);

// Shows the chosen set in its list and its page total. With currentRow the
// row becomes current (and previews); without, the item that was current
// stays current, without a new preview.
void showChosenDates(QListWidget* dest, QLabel* total, const corvex::reviewcal::ChosenDates& chosen, int currentRow);

// Takes the current date out of the chosen set; whether there was one.
bool removeCurrentDate(QListWidget* dest, corvex::reviewcal::ChosenDates& chosen);

}  // namespace lexsel
