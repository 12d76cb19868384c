// The review window's page: drawing, keys, degrees, recall, marks and the
// toolbar dispatch.
#include "main/learning/worddetailpanel.h"
#include "main/learning/wordrows.h"
#include "main/learning/rangeform.h"
#include "main/review/deleteform.h"
#include "main/review/reviewform.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/hintform.h"
#include "main/shell/vantorcommon.h"
#include "main/shell/lexorglobals.h"

#include "engine/vcapi/vcapi.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QAction>
#include <QCheckBox>
#include <QTextEdit>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>

namespace lexmain {

QColor ReviewForm::degreeColour(int degree) const { return degreeTextColour(degree); }

QColor ReviewForm::wordColour(int row) const { return m_rows.wordColour(row); }

// Fills the rows of globals().CurPage from the list, passing TmpDegrees, then updates status
// panels 2 and 3; with no rows it shows that no word is current.
void ReviewForm::DisplayReviewPage() {
  auto& g = globals();
  m_rows.showListPage(
      TmpDegrees,
      [this](int row, int w) {
        // A word marked for deletion stays white.
        if (DeleteMarks[static_cast<std::size_t>(w)] != 0) setTextColour(piWord[row], Qt::white);
      },
      hsPage);
  setStatusText(2, pageNumberText(g.CurPage));
  setStatusText(3, remainingText(g.ListPageCount, g.ListWordCount, g.CurPage));
  if (LastRow < 0) {
    showNoCurrentWord();
    return;
  }
  // The first row becomes current with x = -1200. A negative x skips the mark-clearing branch of
  // piWord_MouseDown, so a marked first word keeps its mark while its details are shown.
  piWord_MouseDown(0, 1, -1200);
}

// The searched word's row on its page is its index modulo kReviewRows; with 7 rows, index 17 gives
// row 3.
void ReviewForm::SetSearchedWordToCurrent() { piWord_MouseDown(globals().SearchedWordIndex % kReviewRows, 1, 0); }

void ReviewForm::showPage(int page) {
  globals().CurPage = page;
  DisplayReviewPage();
}

// Nothing happens when the bar already stands on the current page; otherwise the note is saved
// before the new page replaces the rows.
void ReviewForm::hsPage_Change() {
  if (hsPage->value() == globals().CurPage) return;
  SaveNote();
  showPage(hsPage->value());
}

// ---------------------------------------------------------------- keys

bool ReviewForm::eventFilter(QObject* watched, QEvent* event) {
  // A click on the free area of the degree-range panel closes it.
  if (watched == piDegree && event->type() == QEvent::MouseButtonRelease) piDegree->hide();
  // An event that firstKeyReceiver does not return as a key for this window gets the default
  // handling; a key whose virtual code is 0 is left to its receiver.
  QWidget* w = firstKeyReceiver(watched, event, this);
  if (!w) return QDialog::eventFilter(watched, event);
  const int vk = virtualKey(*static_cast<QKeyEvent*>(event), kVkDelete);
  if (vk == 0) return false;
  // A key that FormKeyDown consumed stops here. An unconsumed key aimed at either detail pane, or
  // at a direct child of one, is swallowed as well.
  if (FormKeyDown(vk)) return true;
  // The detail panes never take typed text.
  if (!detail) return false;
  const QWidget* panes[2] = {detail->rtfMainDetail, detail->rtfSecondDetail};
  for (const QWidget* pane : panes)
    if (w == pane || w->parentWidget() == pane) return true;
  return false;
}

void ReviewForm::keyPressEvent(QKeyEvent* event) {
  // Esc does not close the review: only Return and the close box do.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// While the note box has the focus, every key is left to it. Otherwise a ReviewKeyState snapshot
// is built, reviewKeyAction picks one action, and that action's consumed flag is the result.
bool ReviewForm::FormKeyDown(int vk) {
  if (detail && detail->noteHasFocus()) return false;
  ReviewKeyState s;
  s.curPage = globals().CurPage;
  s.maxPage = hsPage->maximum();
  s.curRow = CurRow;
  s.lastRow = LastRow;
  s.recall = ThinkMeanOn == -1;
  s.canMark = m_kind.userNotebook();
  s.detailKind = DetailKind;
  for (int k = 0; k < 9; ++k)
    s.tabUsable[static_cast<std::size_t>(k)] = detail && detail->tabEnabled(k) && !detail->pnDetail[k]->isHidden();
  const ReviewKeyAction a = reviewKeyAction(vk, s);
  switch (a.kind) {
    case ReviewKeyAction::Nothing: break;
    case ReviewKeyAction::ShowPage: showPage(a.value); break;
    case ReviewKeyAction::MoveRow:
      // In recall, a row move first clicks the current row's meaning, handled the same as a left
      // click on it.
      if (a.toggleMeaning) piMean_MouseDown(CurRow, 1);
      piWord_MouseDown(a.value, 1, 0);
      break;
    case ReviewKeyAction::Raise: RaiseRowDegree(a.value); break;
    case ReviewKeyAction::Lower: LowerRowDegree(a.value); break;
    case ReviewKeyAction::Mark: MarkCurrentWord(); break;
    case ReviewKeyAction::SetDegree: SetCurrentRowDegree(CurRow, a.value); break;
    case ReviewKeyAction::Speak: Picture1_MouseDown(CurRow, 1); break;
    case ReviewKeyAction::DetailTab: detail->pnDetail_Click(a.value); break;
  }
  return a.consumed;
}

// ---------------------------------------------------------------- degrees

void ReviewForm::RaiseRowDegree(int row) {
  if (!m_rows.rowFilled(row)) return;
  // The degree is read back from the row panel's text and stepped by stepDegree; rows without a
  // word are ignored.
  m_rows.paintRowDegree(row, stepDegree(pnDegree[row]->text().toInt(), true));
}

void ReviewForm::LowerRowDegree(int row) {
  if (!m_rows.rowFilled(row)) return;
  m_rows.paintRowDegree(row, stepDegree(pnDegree[row]->text().toInt(), false));
}

void ReviewForm::SetCurrentRowDegree(int row, int degree) {
  if (!m_rows.rowFilled(row) || degree < 0 || degree > 5) return;
  m_rows.paintRowDegree(row, degree);
}

void ReviewForm::ChooseDegreeByMenu(int row, bool temporary) {
  if (!m_rows.rowFilled(row)) return;
  // Without a runner the choice is -1. When applyChosenDegree refuses the choice, DegreeMenuOpen
  // is left as it was; it is cleared only after a degree was applied.
  ChosenDegree = degreeMenuRunner ? degreeMenuRunner(*muDegree) : -1;
  // A new main degree takes away the word's deletion mark.
  if (!m_rows.applyChosenDegree(row, temporary, ChosenDegree, TmpDegrees,
                                [this](int w) { DeleteMarks[static_cast<std::size_t>(w)] = 0; }))
    return;
  DegreeMenuOpen = 0;
}

void ReviewForm::pnDegree_Click(int row) { ChooseDegreeByMenu(row, false); }
void ReviewForm::pnTmpDegree_Click(int row) { ChooseDegreeByMenu(row, true); }

// ThinkMeanOn is -1 while recall is on. From 0, the call hides the current word, meaning and
// pronunciation, retitles the button, disables the recallDisabledKeys and sets every MeaningShown
// entry to 0. From -1, it undoes all of that and sets the entries to -1.
void ReviewForm::ToggleThinkMean() {
  const bool on = ThinkMeanOn != -1;
  ThinkMeanOn = on ? -1 : 0;
  for (auto* w : {piCurWord, piCurMean, piCurPron}) w->setVisible(!on);
  if (QAction* a = toolButton(QStringLiteral("ThinkMean"))) a->setText(on ? QStringLiteral("结束回想") : QStringLiteral("词义回想"));
  for (const QString& key : recallDisabledKeys())
    if (QAction* a = toolButton(key)) a->setEnabled(!on && hasCommand(key));
  std::fill(MeaningShown.begin(), MeaningShown.end(), on ? 0 : -1);
  // The detail panel keeps each meaning off until its row reveals it.
  if (detail) {
    if (on)
      detail->setConcealment(DetailHide::Meaning, [this] {
        const std::size_t place = static_cast<std::size_t>(globals().PageFirstPos + CurRow);
        return place >= MeaningShown.size() || MeaningShown[place] != 0;
      });
    else
      detail->setConcealment(DetailHide::Nothing);
  }
  for (auto* m : piMean) m->update();
}

void ReviewForm::SetUppercase(bool pressed) {
  corvex::vcSetUpperCaseFlag(pressed ? 1 : 0);
  for (auto* w : piWord) w->update();
  piCurWord->update();
}

// ---------------------------------------------------------------- mouse

void ReviewForm::piWord_MouseDown(int row, int button, int x) {
  const auto& g = globals();
  // Only the left button (1) on a row from 0 to LastRow counts. The note is saved before the
  // current row moves, so it stays with its word.
  if (row < 0 || row > LastRow || button != 1) return;
  SaveNote();
  m_rows.moveCurrentRow(row);
  const int w = m_rows.wordAt(row);
  // A click on a word marked for deletion only clears the mark and restores its degree colour; the
  // details are not reloaded, and CurWordText keeps the previous word.
  if (x >= 0 && w >= 0 && DeleteMarks[static_cast<std::size_t>(w)] != 0) {
    DeleteMarks[static_cast<std::size_t>(w)] = 0;
    setTextColour(piWord[row], degreeColour(pnDegree[row]->text().toInt()));
    piWord[row]->update();
    return;
  }
  // Otherwise the word is read from the book at the row's position, converted from GBK, and shown
  // in detail tab DetailKind.
  CurWordText = lexor::fromGbk(bookWord(g.RowWordPos[row]));
  if (detail) detail->ShowWordDetail(CurWordText, DetailKind);
}

void ReviewForm::piMean_MouseDown(int row, int button) {
  auto& g = globals();
  if (!m_rows.rowFilled(row)) return;
  const std::size_t place = static_cast<std::size_t>(g.PageFirstPos + row);
  if (button == 1) {
    // A left click on another row's meaning first makes that row current, with x = 30, so a
    // deletion mark on it is cleared.
    if (row != CurRow) piWord_MouseDown(row, 1, 30);
    m_rows.meanLeftClick(row, ThinkMeanOn == -1, DegreeMenuOpen, [this, row] { ChooseDegreeByMenu(row, false); });
    if (ThinkMeanOn == -1 && detail) detail->answerRevealChanged();
  } else if (button == 2) {
    // In recall, a right click reveals the row's meaning once, changing its entry from 0 to -1.
    // Outside recall it shows the long-meaning strip, which the right button's release hides.
    if (ThinkMeanOn == -1) {
      if (place < MeaningShown.size() && MeaningShown[place] == 0) {
        MeaningShown[place] = -1;
        piMean[row]->update();
        if (detail && row == CurRow) detail->answerRevealChanged();
      }
      return;
    }
    m_rows.showLongRowMeaning(row, m_client, width(), LongMeanPos);
  }
}

void ReviewForm::piMean_MouseUp(int button) {
  if (button == 2) piLongMean->hide();
}

void ReviewForm::Picture1_MouseDown(int row, int button) {
  if (!m_rows.rowFilled(row)) return;
  if (row != CurRow) piWord_MouseDown(row, 1, 30);
  if (!m_rows.pronClicked(row, button)) return;
  CurWordText = lexor::fromGbk(bookWord(globals().RowWordPos[row]));
  SpeakWord(CurWordText);
}

// ---------------------------------------------------------------- marks

void ReviewForm::markRow(int row) {
  const int w = m_rows.wordAt(row);
  if (w < 0) return;
  DeleteMarks[static_cast<std::size_t>(w)] = 1;
  setTextColour(piWord[row], Qt::white);
  piWord[row]->update();
  // An empty row is skipped; a marked word turns white, and DeletionsPending is set to -1.
  DeletionsPending = -1;
}

void ReviewForm::MarkCurrentWord() {
  if (!m_kind.userNotebook()) return;
  markRow(CurRow);
}

void ReviewForm::MarkCurrentPage() {
  if (!m_kind.userNotebook()) return;
  for (int row = 0; row < globals().PageRowCount; ++row) markRow(row);
  // After every row of the page is marked, the bar moves to the next page unless it is on the last
  // one; hsPage_Change then saves the note and shows that page.
  if (hsPage->value() < hsPage->maximum()) hsPage->setValue(hsPage->value() + 1);
}

// ---------------------------------------------------------------- commands

void ReviewForm::ToolbarReview_ButtonClick(const QString& key) {
  Picture1[0]->setFocus();
  if (!hasCommand(key)) return;
  // runRowsToolKey gets the range panel, the Uppercase action, and callbacks for ToResort(0) and
  // SetUppercase; a key it handles ends here.
  if (runRowsToolKey(key, piDegree, toolButton(QStringLiteral("Uppercase")), [this] { ToResort(0); },
                     [this](bool on) { SetUppercase(on); }))
    return;
  if (key == QLatin1String("ThinkMean")) {
    ToggleThinkMean();
  } else if (key == QLatin1String("DeleteWord")) {
    // The main part of DeleteWord marks only the current word; whole pages and chosen words come
    // from its drop-down menu.
    MarkCurrentWord();
  } else if (key == QLatin1String("Return")) {
    ReturnFromReview();
  } else if (key == QLatin1String("Help")) {
    muHelp_Click();
  } else if (key == QLatin1String("Browse")) {
    StartBrowsing();
  } else if (key == QLatin1String("Spell")) {
    StartSpelling();
  } else if (key == QLatin1String("Contrast")) {
    StartFollowReading();
  } else if (key == QLatin1String("Listen")) {
    StartListening();
  } else if (key == QLatin1String("Cloze")) {
    StartClozeDrill();
  } else if (key == QLatin1String("ModifyWord")) {
    ModifyCurrentWord();
  } else if (key == QLatin1String("Others")) {
    popupOthers();
  }
}

void ReviewForm::ToolbarReview_ButtonMenuClick(const QString& key) {
  if (key == QLatin1String("DeletePage"))
    MarkCurrentPage();
  else if (key == QLatin1String("SelectDelete"))
    SelectDeleteWords();
}

}  // namespace lexmain
