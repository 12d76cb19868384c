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

QColor RootForm::degreeColour(int degree) const { return degreeTextColour(degree); }

QColor RootForm::wordColour(int row) const {
  return row >= 0 && row < kRootRows ? piWord[row]->palette().color(QPalette::WindowText) : QColor();
}

int RootForm::wordAt(int row) const { return listWordAt(row, LastRow); }

bool RootForm::rowFilled(int row) const {
  return row >= 0 && row < kRootRows && !pnDegree[row]->text().isEmpty() && wordAt(row) >= 0;
}

std::string RootForm::englishWord(int pos) const { return bookWord(pos); }

// ---------------------------------------------------------------- drawing

int RootForm::measureMeaning(int pos) const { return meaningWidth(piMean[0]->font(), pos); }

void RootForm::paintWord(int row, QPainter& p) { paintRowWord(row, CurRow, p); }

void RootForm::paintMean(int row, QPainter& p) {
  const auto& g = globals();
  const int place = g.PageFirstPos + row;
  if (place > g.ListWordCount - 1) return;
  const int pos = g.RowWordPos[row];
  const bool shown = place < static_cast<int>(MeaningShown.size()) && MeaningShown[static_cast<std::size_t>(place)] == -1;
  if (shown && pos >= 0) {
    RowMeanWidth[row] = corvex::vcDispExplain(pos, p, 0, 2);
    if (row == CurRow) corvex::vcDrawUnderLine(p, QColor(0, 0, 255));
  } else {
    if (pos < 0) RowMeanWidth[row] = 0;
    corvex::vcDispExplain(-1, p, 0, 2);
  }
}

void RootForm::paintPron(int row, QPainter& p) { paintRowPron(row, CurRow, m_offset[row], p); }

void RootForm::repaintRow(int row) {
  piWord[row]->update();
  piMean[row]->update();
  Picture1[row]->update();
}

void RootForm::repaintCurrent() {
  piCurWord->update();
  piCurMean->update();
  piCurPron->update();
}

void RootForm::DisplayRootPage() {
  auto& g = globals();
  LastRow = startListPage();
  for (int row = std::max(LastRow + 1, 0); row < kRootRows; ++row) {
    RowMeanWidth[row] = 0;
    emptyDegreeRow(row, pnDegree[row], pnTmpDegree[row]);
    repaintRow(row);
  }
  for (int row = 0; row <= LastRow; ++row) {
    const int w = wordAt(row);
    const int tmp = TempDegrees[corvex::kTagHeaderLongs + static_cast<std::size_t>(w)];
    fillDegreeRow(row, w, pnDegree[row], pnTmpDegree[row], piWord[row], tmp, m_offset[row]);
    repaintRow(row);
  }
  setStatusText(2, pageNumberText(g.CurPage));
  setStatusText(3, remainingText(g.ListPageCount, g.ListWordCount, g.CurPage));
  {
    const QSignalBlocker block(hsPage);
    hsPage->setValue(g.CurPage);
  }
  repaintCurrent();
  if (LastRow < 0) {
    // A root without words: an empty page and no current word.
    SaveNote();
    CurRow = 0;
    CurWordText.clear();
    return;
  }
  piWord_MouseDown(0, 1);
}

void RootForm::showPage(int page) {
  SaveNote();
  globals().CurPage = page;
  DisplayRootPage();
}

void RootForm::hsPage_Change() {
  if (hsPage->value() == globals().CurPage) return;
  showPage(hsPage->value());
}

// ---------------------------------------------------------------- keys

bool RootForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == piDegree && event->type() == QEvent::MouseButtonPress) {
    piDegree->hide();
    return true;
  }
  QWidget* w = firstKeyReceiver(watched, event, this);
  if (!w) return QWidget::eventFilter(watched, event);
  const int vk = virtualKey(*static_cast<QKeyEvent*>(event));
  if (vk == 0) return false;
  if (FormKeyDown(vk)) return true;
  // Neither the detail panes nor the root list take these keys themselves.
  if (!detail) return false;
  const QWidget* panes[3] = {detail->rtfMainDetail, detail->rtfSecondDetail, lsRoot};
  for (const QWidget* pane : panes)
    if (w == pane || w->parentWidget() == pane) return true;
  return false;
}

bool RootForm::FormKeyDown(int vk) {
  if (!m_loaded || (detail && detail->noteHasFocus())) return false;
  RootKeyState s;
  s.curPage = globals().CurPage;
  s.maxPage = hsPage->maximum();
  s.curRow = CurRow;
  s.lastRow = LastRow;
  s.recall = RecallMode == -1;
  s.rootAbove = CurRootPos > 0;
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
  return a.consumed;
}

// ---------------------------------------------------------------- degrees

void RootForm::paintRowDegree(int row, int degree) {
  auto& g = globals();
  showRowDegree(pnDegree[row], piWord[row], degree);
  corvex::vcSetPriority(g.WordTags[corvex::kTagHeaderLongs + static_cast<std::size_t>(wordAt(row))], degree);
}

void RootForm::StepRowDegree(int row, bool up) {
  if (!rowFilled(row)) return;
  paintRowDegree(row, rootDegreeStep(pnDegree[row]->text().toInt(), up));
  stampOn(RootTrigger::UpDownKey);
}

void RootForm::SetRowDegree(int row, int degree) {
  if (row < 0 || row >= kRootRows || !rowFilled(row) || degree < 0 || degree > 5) return;
  stampOn(RootTrigger::DigitKey);
  paintRowDegree(row, degree);
}

void RootForm::ChooseDegree(int row, bool temporary) {
  if (!rowFilled(row)) return;
  ChosenDegree = degreeMenuRunner ? degreeMenuRunner(*muDegree) : -1;
  if (ChosenDegree < 0 || ChosenDegree > 5) {
    ChosenDegree = -1;
    return;
  }
  const int w = wordAt(row);
  if (temporary) {
    pnTmpDegree[row]->setText(QString::number(ChosenDegree));
    TempDegrees[corvex::kTagHeaderLongs + static_cast<std::size_t>(w)] = ChosenDegree;
    stampOn(RootTrigger::TempDegree);
  } else {
    paintRowDegree(row, ChosenDegree);
    stampOn(RootTrigger::MenuDegree);
  }
  ChosenDegree = -1;
  MenuReArm = 0;
}

void RootForm::pnDegree_Click(int row) { ChooseDegree(row, false); }
void RootForm::pnTmpDegree_Click(int row) { ChooseDegree(row, true); }

// ---------------------------------------------------------------- mouse

void RootForm::piWord_MouseDown(int row, int button) {
  const auto& g = globals();
  if (row < 0 || row > LastRow || button != 1) return;
  SaveNote();
  const int old = CurRow;
  CurRow = row;
  repaintCurrent();
  repaintRow(row);
  if (old >= 0 && old < kRootRows) repaintRow(old);
  CurWordText = lexor::fromGbk(englishWord(g.RowWordPos[row]));
  if (detail) detail->ShowWordDetail(CurWordText, DetailTab);
}

void RootForm::piMean_MouseDown(int row, int button) {
  auto& g = globals();
  if (!rowFilled(row)) return;
  const std::size_t place = static_cast<std::size_t>(g.PageFirstPos + row);
  if (row != CurRow) piWord_MouseDown(row, 1);
  if (button == 1) {
    if (RecallMode == -1) {
      if (place < MeaningShown.size()) MeaningShown[place] = MeaningShown[place] != 0 ? 0 : -1;
    } else if (MenuReArm == -1) {
      MenuReArm = 0;
    } else {
      MenuReArm = -1;
      ChooseDegree(row, false);
    }
    piMean[row]->update();
  } else if (button == 2) {
    if (RecallMode == -1 && place < MeaningShown.size() && MeaningShown[place] == 0) {
      MeaningShown[place] = -1;
      piMean[row]->update();
      return;
    }
    const int meanWidth = measureMeaning(g.RowWordPos[row]);
    if (piMean[row]->width() - 4 > meanWidth) return;
    LongMeanPos = g.RowWordPos[row];
    showLongMeaning(piLongMean, piMean[row], m_client, width(), meanWidth);
  }
}

void RootForm::piMean_MouseUp(int button) {
  if (button == 2) piLongMean->hide();
}

void RootForm::Picture1_MouseDown(int row, int button) {
  if (!rowFilled(row)) return;
  if (row != CurRow) piWord_MouseDown(row, 1);
  switch (pronClick(m_offset[row], button)) {
    case PronClick::Speak:
      CurWordText = lexor::fromGbk(englishWord(globals().RowWordPos[row]));
      SpeakWord(CurWordText);
      break;
    case PronClick::Scrolled: Picture1[row]->update(); break;
    case PronClick::Nothing: break;
  }
}

}  // namespace lexmain
