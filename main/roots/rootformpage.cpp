// The root window's page: drawing, keys, degrees and the mouse on the rows.
#include "engine/vcapi/vcapi.h"
#include "main/learning/worddetailpanel.h"
#include "main/learning/wordrows.h"
#include "main/roots/rootform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextEdit>

namespace lexmain {

// Shows the current page of the root's words, turns keys into actions and handles degree and mouse
// input on the rows. DisplayRootPage paints the page through m_rows and then makes row 0 current
// through piWord_MouseDown, which saves the note, moves the current row and shows the word's
// details. Keys come through eventFilter to FormKeyDown, which copies window state into a
// RootKeyState, lets rootKeyAction choose one action and dispatches it. StepRowDegree,
// SetRowDegree and ChooseDegree each call stampOn with their own trigger once their checks pass.
// Page changes go through showPage.
QColor RootForm::degreeColour(int degree) const { return degreeTextColour(degree); }

QColor RootForm::wordColour(int row) const { return m_rows.wordColour(row); }

void RootForm::DisplayRootPage() {
  auto& g = globals();
  m_rows.showListPage(TempDegrees, {}, hsPage);
  setStatusText(2, pageNumberText(g.CurPage));
  // Panel 3 is worked out from the page count, the word count and the current page.
  setStatusText(3, remainingText(g.ListPageCount, g.ListWordCount, g.CurPage));
  // LastRow below 0 means the page has no filled row.
  if (LastRow < 0) {
    // A root without words: an empty page and no current word.
    showNoCurrentWord();
    CurWordText.clear();
    return;
  }
  // Button 1 is needed because piWord_MouseDown ignores every other button; this also shows row
  // 0's details.
  piWord_MouseDown(0, 1);
}

void RootForm::showPage(int page) {
  // The note is saved while its word is still the current one, before CurPage moves.
  SaveNote();
  globals().CurPage = page;
  DisplayRootPage();
}

void RootForm::hsPage_Change() {
  // A bar already at CurPage does nothing, so a value that matches the shown page does not reload
  // it.
  if (hsPage->value() == globals().CurPage) return;
  showPage(hsPage->value());
}

// ---------------------------------------------------------------- keys

bool RootForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == piDegree && event->type() == QEvent::MouseButtonPress) {
    piDegree->hide();
    return true;
  }
  // A null receiver means the event is not a key for this window, so the base filter handles it.
  QWidget* w = firstKeyReceiver(watched, event, this);
  if (!w) return QWidget::eventFilter(watched, event);
  const int vk = virtualKey(*static_cast<QKeyEvent*>(event));
  // A key with no virtual key passes on to the focused control.
  if (vk == 0) return false;
  if (FormKeyDown(vk)) return true;
  // Neither the detail panes nor the root list take these keys themselves.
  if (!detail) return false;
  // A key FormKeyDown left alone is still swallowed when the focus is in a detail pane or the root
  // list, or in a direct child of one.
  const QWidget* panes[3] = {detail->rtfMainDetail, detail->rtfSecondDetail, lsRoot};
  for (const QWidget* pane : panes)
    if (w == pane || w->parentWidget() == pane) return true;
  return false;
}

bool RootForm::FormKeyDown(int vk) {
  // No keys act before the load, and none while the note has the focus, so typing reaches the
  // note.
  if (!m_loaded || (detail && detail->noteHasFocus())) return false;
  RootKeyState s;
  s.curPage = globals().CurPage;
  s.maxPage = hsPage->maximum();
  s.curRow = CurRow;
  s.lastRow = LastRow;
  s.recall = RecallMode == -1;
  s.rootAbove = CurRootPos > 0;
  // With 5 roots and CurRootPos 4, 4 + 1 < 5 fails, so there is no root below.
  s.rootBelow = CurRootPos + 1 < lsRoot->count();
  s.detailTab = DetailTab;
  for (int k = 0; k < 9; ++k)
    s.tabUsable[static_cast<std::size_t>(k)] = detail && detail->tabEnabled(k) && !detail->pnDetail[k]->isHidden();
  const RootKeyAction a = rootKeyAction(vk, s);
  switch (a.kind) {
    case RootKeyAction::Nothing: break;
    case RootKeyAction::ShowPage: showPage(a.value); break;
    // The neighbouring root opens at its page 0, also while recall mode
    // keeps the root list disabled.
    case RootKeyAction::PreviousRoot: selectRoot(CurRootPos - 1); break;
    case RootKeyAction::NextRoot: selectRoot(CurRootPos + 1); break;
    case RootKeyAction::MoveRow: piWord_MouseDown(a.value, 1); break;
    case RootKeyAction::DegreeUp: StepRowDegree(CurRow, true); break;
    case RootKeyAction::DegreeDown: StepRowDegree(CurRow, false); break;
    case RootKeyAction::SetDegree: SetRowDegree(CurRow, a.value); break;
    case RootKeyAction::Speak: Picture1_MouseDown(CurRow, 1); break;
    case RootKeyAction::DetailTab: detail->pnDetail_Click(a.value); break;
  }
  // consumed alone decides whether eventFilter swallows the key, even when the action is Nothing.
  return a.consumed;
}

// ---------------------------------------------------------------- degrees

void RootForm::StepRowDegree(int row, bool up) {
  if (!m_rows.rowFilled(row)) return;
  // The step starts from the degree shown in the row's degree label.
  m_rows.paintRowDegree(row, rootDegreeStep(pnDegree[row]->text().toInt(), up));
  stampOn(RootTrigger::UpDownKey);
}

void RootForm::SetRowDegree(int row, int degree) {
  // Only degrees 0 to 5 on a filled row apply; 6 is ignored and nothing is stamped.
  if (row < 0 || row >= kRootRows || !m_rows.rowFilled(row) || degree < 0 || degree > 5) return;
  stampOn(RootTrigger::DigitKey);
  m_rows.paintRowDegree(row, degree);
}

void RootForm::ChooseDegree(int row, bool temporary) {
  if (!m_rows.rowFilled(row)) return;
  // Without a runner the choice is -1.
  ChosenDegree = degreeMenuRunner ? degreeMenuRunner(*muDegree) : -1;
  // When applyChosenDegree applies nothing, the root is not stamped and MenuReArm stays as it is.
  if (!m_rows.applyChosenDegree(row, temporary, ChosenDegree, TempDegrees, {})) return;
  stampOn(temporary ? RootTrigger::TempDegree : RootTrigger::MenuDegree);
  MenuReArm = 0;
}

void RootForm::pnDegree_Click(int row) { ChooseDegree(row, false); }
void RootForm::pnTmpDegree_Click(int row) { ChooseDegree(row, true); }

// ---------------------------------------------------------------- mouse

void RootForm::piWord_MouseDown(int row, int button) {
  const auto& g = globals();
  // Only the left button on rows 0 to LastRow moves the current row.
  if (row < 0 || row > LastRow || button != 1) return;
  SaveNote();
  m_rows.moveCurrentRow(row);
  // The word is read from the book position in RowWordPos and converted from GBK.
  CurWordText = lexor::fromGbk(bookWord(g.RowWordPos[row]));
  if (detail) detail->ShowWordDetail(CurWordText, DetailTab);
}

void RootForm::piMean_MouseDown(int row, int button) {
  auto& g = globals();
  if (!m_rows.rowFilled(row)) return;
  // MeaningShown is indexed by list position: with PageFirstPos 14, row 2 is place 16.
  const std::size_t place = static_cast<std::size_t>(g.PageFirstPos + row);
  if (row != CurRow) piWord_MouseDown(row, 1);
  if (button == 1) {
    m_rows.meanLeftClick(row, RecallMode == -1, MenuReArm, [this, row] { ChooseDegree(row, false); });
    if (RecallMode == -1 && detail) detail->answerRevealChanged();
  } else if (button == 2) {
    // In recall mode, a right click on a hidden meaning reveals it and returns without opening the
    // long-meaning strip.
    if (RecallMode == -1 && place < MeaningShown.size() && MeaningShown[place] == 0) {
      MeaningShown[place] = -1;
      piMean[row]->update();
      if (detail) detail->answerRevealChanged();
      return;
    }
    m_rows.showLongRowMeaning(row, m_client, width(), LongMeanPos);
  }
}

void RootForm::piMean_MouseUp(int button) {
  // Releasing the right button hides the strip the right press opened.
  if (button == 2) piLongMean->hide();
}

void RootForm::Picture1_MouseDown(int row, int button) {
  if (!m_rows.rowFilled(row)) return;
  if (row != CurRow) piWord_MouseDown(row, 1);
  if (!m_rows.pronClicked(row, button)) return;
  // The word is read again after pronClicked, just before it is spoken.
  CurWordText = lexor::fromGbk(bookWord(globals().RowWordPos[row]));
  SpeakWord(CurWordText);
}

}  // namespace lexmain
