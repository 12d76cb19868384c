#pragma once
// Pieces shared by the two dialogs that choose pages by their learn dates
// (the side programs' date selector and the main program's review dates):
// the colours of the preview, the source list an add takes its items from,
// and the list of chosen dates.
#include "engine/reviewdatelist.h"

#include <QColor>
#include <QRect>
#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QToolButton;
class QWidget;

namespace lexkit {

inline const QColor kDateDarkRed{0x80, 0, 0};
inline const QColor kDateGreen{0, 0x80, 0};

void setTextColor(QWidget* w, const QColor& c);

// The headings over the date lists.
inline constexpr char kDateHeading[] = "初记日期       页数       已复习次数";
inline constexpr char kMissedHeading[] = "初记日期        页数           未按时进行的复习";

// The dialogs' controls: a titled frame, a date list (several items
// selectable when multi is set), a small arrow button.
QGroupBox* dateFrame(QWidget* parent, const char* caption, const char* name, QRect at);
QListWidget* dateList(QWidget* parent, const char* name, QRect at, bool multi);
QToolButton* dateArrow(QWidget* parent, const char* name, Qt::ArrowType type, QRect at);

// The month chooser at the top of the first frame: the year and the month
// in sunken panels, each with its up and down arrows.
struct MonthChooser {
  QLabel* year;
  QToolButton* yearUp;
  QToolButton* yearDown;
  QLabel* month;
  QToolButton* monthUp;
  QToolButton* monthDown;
};
MonthChooser buildMonthChooser(QGroupBox* frame);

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

}  // namespace lexkit
