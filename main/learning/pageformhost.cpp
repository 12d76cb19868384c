// What the page-learning window offers its toolbar commands, the search and
// the word-detail panel.
#include "pageform.h"

#include "main/shell/lexorglobals.h"
#include "makecardsform.h"
#include "pagelogic.h"
#include "rangeform.h"
#include "recordexport.h"
#include "worddetailpanel.h"

#include <QAction>
#include <QCheckBox>
#include "platform/services.h"
#include <QLabel>
#include <QMenu>
#include <QToolBar>

namespace lexmain {

// The searched word's index is reduced modulo 7 to a row of the current page, for example 16 gives
// row 2. Button 1 stands for a left click.
void PageForm::SetSearchedWordToCurrent() { piWord_MouseDown(globals().SearchedWordIndex % 7, 1); }

// An empty string leaves the form's own text in place. The answer is read after the dialog closes:
// RangeCancelled equal to 0 means the range was accepted.
bool PageForm::askRange(const QString& caption, const QString& label, const QString& allCaption) {
  RangeForm range(this);
  if (!caption.isEmpty()) range.setWindowTitle(caption);
  if (!label.isEmpty()) range.Label1->setText(label);
  if (!allCaption.isEmpty()) range.ckAll->setText(allCaption);
  lexor::dialogs().exec(range);
  return globals().RangeCancelled == 0;
}

void PageForm::askCardBox(const QString& caption) {
  MakeCardsForm form(this);
  form.pnPriority->setText(caption);
  lexor::dialogs().exec(form);
}

void PageForm::refreshCardCounts() { cardBox->refreshCounts(); }

void PageForm::repaintRowWords() {
  for (auto* w : piWord) w->update();
}

void PageForm::repaintCurrentRow() {
  piWord[CurRow]->update();
  piMean[CurRow]->update();
  Picture1[CurRow]->update();
  repaintCurrent();
}

// The menu opens under the bottom-left corner of the Record button. If that button has no widget,
// it opens at the cursor. It is deleted later, once exec has returned.
void PageForm::popupRecordMenu() {
  QMenu* menu = makeRecordMenu(*this, this);
  QWidget* button = Toolbar1->widgetForAction(toolButton(QStringLiteral("Record")));
  const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
  menu->exec(at);
  menu->deleteLater();
}

// Space: the next detail tab that can be chosen, after the current one and
// then from the first.
void PageForm::stepDetailTab() {
  // A tab counts as usable when its panel button is enabled and not hidden.
  auto usable = [this](int i) { return detail->pnDetail[i]->isEnabled() && !detail->pnDetail[i]->isHidden(); };
  CurDetailTab = detail->curDetailTab();
  int next = -1;
  // Tabs run from 0 to 5. For example, from tab 3 with tab 4 unusable, tab 5 is chosen; from tab 5
  // the search wraps to tabs 0 through 4. If no tab is usable, the tab stays as it is.
  if (CurDetailTab < 5) {
    for (int i = CurDetailTab + 1; i <= 5 && next < 0; ++i)
      if (usable(i)) next = i;
  }
  for (int i = 0; i < CurDetailTab && next < 0; ++i)
    if (usable(i)) next = i;
  if (next < 0) return;
  detail->pnDetail_Click(next);
  // The tab is read back after the click instead of assuming it is next.
  CurDetailTab = detail->curDetailTab();
}

}  // namespace lexmain
