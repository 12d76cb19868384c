/*
 * Builds the controls of the two date dialogs at fixed geometry and moves dates between a source
 * list and the chosen set. addChosenDates passes the source list's selected rows and current row
 * to rc::addDates and turns the flags it returns into message boxes. showChosenDates rebuilds the
 * destination list from rc::ChosenDates, and removeCurrentDate uses the list's current row as an
 * index into that set. The list only mirrors the set, so every edit goes to the set first and the
 * list is refilled from it afterwards.
 */
#include "suitekit/datelists.h"

#include "platform/services.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

namespace lexkit {

namespace rc = corvex::reviewcal;

// Only the WindowText role of a copy of the palette changes, so any other roles the widget already
// carries are kept; QLabel paints its text with this role.
void setTextColor(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

QGroupBox* dateFrame(QWidget* parent, const char* caption, const char* name, QRect at) {
  auto* f = new QGroupBox(QString::fromUtf8(caption), parent);
  f->setObjectName(QString::fromLatin1(name));
  f->setGeometry(at);
  return f;
}

QListWidget* dateList(QWidget* parent, const char* name, QRect at, bool multi) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(at);
  l->setFont(QFont(QStringLiteral("Arial"), 9));
  // With multi, shift and ctrl clicks extend the selection; otherwise a click replaces the one
  // selected item.
  l->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  return l;
}

QToolButton* dateArrow(QWidget* parent, const char* name, Qt::ArrowType type, QRect at) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setArrowType(type);
  b->setGeometry(at);
  return b;
}

MonthChooser buildMonthChooser(QGroupBox* frame) {
  // A sunken, framed label on the frame that shows the year or the month text; it takes no input
  // of its own.
  const auto panel = [frame](const char* name, QRect at) {
    auto* l = new QLabel(frame);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
  };
  MonthChooser c{};
  // Each arrow is half a panel high (11 of 22) and sits just right of its panel, the up arrow at y
  // 22 and the down arrow at y 33, so the pair spans the panel's height.
  c.year = panel("pnYear", {10, 22, 70, 22});
  c.yearUp = dateArrow(frame, "UdYear(up)", Qt::UpArrow, {80, 22, 16, 11});
  c.yearDown = dateArrow(frame, "UdYear(down)", Qt::DownArrow, {80, 33, 16, 11});
  c.month = panel("pnMonth", {112, 22, 56, 22});
  c.monthUp = dateArrow(frame, "udMonth(up)", Qt::UpArrow, {168, 22, 16, 11});
  c.monthDown = dateArrow(frame, "udMonth(down)", Qt::DownArrow, {168, 33, 16, 11});
  return c;
}

std::vector<int> selectedRows(const QListWidget* list) {
  std::vector<int> rows;
  // Rows keep the order selectedItems() returns them in and are not sorted here.
  for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
  return rows;
}

bool addChosenDates(rc::ChosenDates& chosen, rc::AddTrigger trigger, const QListWidget* list,
                    const std::vector<rc::DateItem>& items) {
  // The current row goes along with the selection and is -1 when no item is current.
  const auto out = rc::addDates(chosen, trigger, items, selectedRows(list), list->currentRow());
  // Each flag has its own message box, so one add may show none, one or both.
  if (out.nothingSelected) lexor::messages().show(QString::fromUtf8(rc::kSelectFirst), lexor::MsgButtons::Ok);
  if (out.alreadyChosen)
    lexor::messages().show(QString::fromUtf8(rc::kDateChosenAlready), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
  return out.touched;
}

void showChosenDates(QListWidget* dest, QLabel* total, const rc::ChosenDates& chosen, int currentRow) {
  // The current text is taken before clear() destroys the items; an empty string means nothing was
  // current.
  const QString current = dest->currentItem() ? dest->currentItem()->text() : QString();
  {
    // While blocked, clear(), addItem and setCurrentItem send no signals, so no preview runs for
    // the rebuilt list; the blocker ends before setCurrentRow below, which does signal.
    const QSignalBlocker quiet(dest);
    dest->clear();
    for (const rc::DateItem& c : chosen.items()) dest->addItem(c.text);
    // The match is by exact text; when two dates share a text, the first one becomes current.
    const auto found = dest->findItems(current, Qt::MatchExactly);
    if (currentRow < 0 && !current.isEmpty() && !found.isEmpty()) dest->setCurrentItem(found.first());
  }
  total->setText(rc::chosenTotalText(chosen.total()));
  if (currentRow >= 0 && currentRow < dest->count()) dest->setCurrentRow(currentRow);
}

bool removeCurrentDate(QListWidget* dest, rc::ChosenDates& chosen) {
  const int row = dest->currentRow();
  if (row < 0) return false;
  // The row indexes the set directly, which holds only while the list shows chosen.items() in
  // order, as showChosenDates fills it.
  chosen.removeAt(row);
  const QSignalBlocker quiet(dest);
  // The removed date still shows in dest until the caller refills the list with showChosenDates.
  dest->setCurrentRow(-1);
  return true;
}

}  // namespace lexkit
