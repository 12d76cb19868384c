/*
 * Helpers for the date-choosing dialogs. The source list's selected rows feed rc::addDates, and
 * its outcome flags become message boxes. The chosen set is redrawn into a list widget together
 * with its page total. Rebuilds and removals block the list's signals so they start no preview;
 * only the explicit setCurrentRow after the blocker does.
 */
#include "selector/datelists.h"

#include "platform/services.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

namespace lexsel {

namespace rc = corvex::reviewcal;

void setTextColor(QWidget* w, const QColor& c) {
  // Sets only the WindowText role, the colour a label draws its text with.
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

std::vector<int> selectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
  return rows;
}

bool addChosenDates(rc::ChosenDates& chosen, rc::AddTrigger trigger, const QListWidget* list,
                    const std::vector<rc::DateItem>& items) {
  // Both the selected rows and the current row go to addDates, which decides from the trigger what
  // to add.
  const auto out = rc::addDates(chosen, trigger, items, selectedRows(list), list->currentRow());
  if (out.nothingSelected) lexor::messages().show(QString::fromUtf8(rc::kSelectFirst), lexor::MsgButtons::Ok);
  if (out.alreadyChosen)
    lexor::messages().show(QString::fromUtf8(rc::kDateChosenAlready), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
  return out.touched;
}

void showChosenDates(QListWidget* dest, QLabel* total, const rc::ChosenDates& chosen, int currentRow) {
  const QString current = dest->currentItem() ? dest->currentItem()->text() : QString();
  {
    const QSignalBlocker quiet(dest);
    dest->clear();
    for (const rc::DateItem& c : chosen.items()) dest->addItem(c.text);
    const auto found = dest->findItems(current, Qt::MatchExactly);
    // With no row requested, the item whose text was current before the rebuild is made current
    // again. Signals are still blocked here, so no preview runs.
    if (currentRow < 0 && !current.isEmpty() && !found.isEmpty()) dest->setCurrentItem(found.first());
  }
  total->setText(rc::chosenTotalText(chosen.total()));
  // This runs outside the blocker, so a valid row emits currentRowChanged and the preview follows;
  // an out-of-range row is ignored.
  if (currentRow >= 0 && currentRow < dest->count()) dest->setCurrentRow(currentRow);
}

bool removeCurrentDate(QListWidget* dest, rc::ChosenDates& chosen) {
  const int row = dest->currentRow();
  if (row < 0) return false;
  chosen.removeAt(row);
  const QSignalBlocker quiet(dest);
  // The current row is cleared silently, so a removal does not start a preview of the next row.
  dest->setCurrentRow(-1);
  return true;
}

}  // namespace lexsel
