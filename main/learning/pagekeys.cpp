// Keys, degrees and page navigation of the page-learning window.
#include "pageform.h"

#include "main/shell/cmlexorcommon.h"
#include "main/shell/hintform.h"
#include "main/shell/lexorglobals.h"
#include "makecardsform.h"
#include "pagelogic.h"
#include "searchform.h"
#include "worddetailpanel.h"
#include "wordrows.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

namespace lexmain {

bool PageForm::eventFilter(QObject* watched, QEvent* event) {
  QWidget* w = firstKeyReceiver(watched, event, this);
  // Events that firstKeyReceiver does not return a widget for go on to the base class unchanged.
  if (!w) return QWidget::eventFilter(watched, event);
  // A result of 0 means the key has no code here, and the event passes on.
  const int vk = virtualKey(*static_cast<QKeyEvent*>(event), kVkEscape | kVkF2);
  if (vk == 0) return false;
  // A key that FormKeyDown handles (returns true) is consumed before the control with the focus
  // sees it.
  if (FormKeyDown(vk)) return true;
  // During spelling, FormKeyDown returns false for codes 38 and 40, so those keys reach
  // teWord_KeyDown here instead of changing the degree.
  if (w == teWord && (vk == 38 || vk == 40)) {
    teWord_KeyDown(vk);
    return true;
  }
  return false;
}

bool PageForm::FormKeyDown(int vk) {
  // While a note has focus, every key goes to the note. A return of true consumes the key; false
  // lets it through.
  if (NoteHasFocus == -1 || (detail && detail->noteHasFocus())) return false;
  // -1 marks a mode as on, for SpellingOn as well as RecallOn, NoteHasFocus and DegreeMenuOpen.
  const bool spelling = SpellingOn == -1;
  switch (vk) {
    case 27:
      // Code 27 leaves spelling first and otherwise recall, and the key still passes on.
      if (spelling) {
        ToggleSpelling();
      } else if (RecallOn == -1) {
        ToggleRecall();
      }
      return false;
    case 32:
      emit nextDetailTab();
      return false;
    case 33:
      // Page steps stay within the scroll bar's range, so nothing happens on the first or last
      // page.
      if (globals().CurPage > hsPage->minimum()) setPage(globals().CurPage - 1);
      return true;
    case 34:
      if (globals().CurPage < hsPage->maximum()) setPage(globals().CurPage + 1);
      return true;
    case 35:
      if (spelling) return false;
      setPage(hsPage->maximum());
      return true;
    case 36:
      if (spelling) return false;
      setPage(hsPage->minimum());
      return true;
    case 37:
    case 39: {
      if (spelling) return false;
      // In recall mode, the current row's meaning receives a left click before the row changes.
      if (RecallOn == -1) piMean_MouseDown(CurRow, 1);
      int row = CurRow + (vk == 37 ? -1 : 1);
      // Moving wraps around: one before row 0 goes to LastRow, and one past LastRow goes to row 0.
      if (row < 0) row = LastRow;
      if (row > LastRow) row = 0;
      piWord_MouseDown(row, 1);
      return true;
    }
    case 38:
      if (spelling) return false;
      DegreeUp(CurRow);
      return true;
    case 40:
      if (spelling) return false;
      DegreeDown(CurRow);
      return true;
    case 113:
      if (spelling) speak(CurWordText);
      return false;
    case 13:
      if (spelling) {
        checkSpelling();
      } else {
        Picture1_MouseDown(CurRow, 1);
      }
      return false;
    default:
      // Codes 48 to 53 set degrees 0 to 5, for example 51 gives degree 3. The key is still passed
      // on.
      if (vk >= 48 && vk <= 53) SetRowDegree(CurRow, vk - 48);
      return false;
  }
}

void PageForm::setPage(int page) {
  globals().CurPage = page;
  // The blocker keeps hsPage_Change from running for this programmatic change, so the page is
  // displayed only once and the note is not saved.
  const QSignalBlocker block(hsPage);
  hsPage->setValue(page);
  DisplayPage();
}

bool PageForm::degreeRowOk(int row) const {
  // A row whose degree caption is empty holds no word and takes no degree.
  return row >= 0 && row < kRows && !pnDegree[row]->text().isEmpty();
}

void PageForm::changeDegree(int row, int degree) {
  auto& g = globals();
  showRowDegree(pnDegree[row], piWord[row], degree);
  // The word's tag sits at kTagHeaderLongs plus its position in the book, PageFirstPos + row.
  corvex::vcSetPriority(g.WordTags[corvex::kTagHeaderLongs + g.PageFirstPos + row], degree);
}

void PageForm::SetRowDegree(int row, int degree) {
  if (!degreeRowOk(row)) return;
  MarkPageLearning();
  changeDegree(row, degree);
}

void PageForm::DegreeUp(int row) {
  if (!degreeRowOk(row)) return;
  const int c = pnDegree[row]->text().trimmed().toInt();
  // The degree tops out at 5: 4 goes to 5, while 5 stays as it is and the page is not marked.
  if (c > 4) return;
  MarkPageLearning();
  changeDegree(row, c + 1);
}

void PageForm::DegreeDown(int row) {
  if (!degreeRowOk(row)) return;
  const int c = pnDegree[row]->text().trimmed().toInt();
  // The degree stops at 0.
  if (c < 1) return;
  MarkPageLearning();
  changeDegree(row, c - 1);
}

void PageForm::ShowDegreeMenu(int row) {
  // DegreeMenuOpen keeps a second menu from opening while one is already running.
  if (DegreeMenuOpen == -1) return;
  DegreeMenuOpen = -1;
  ChosenDegree = degreeMenuRunner ? degreeMenuRunner(*muDegree) : -1;
  // A dismissed menu or a choice outside 0..5 resets the state and changes nothing.
  if (ChosenDegree < 0 || ChosenDegree > 5) {
    ChosenDegree = -1;
    DegreeMenuOpen = 0;
    return;
  }
  DegreeMenuPending = 0;
  if (degreeRowOk(row)) changeDegree(row, ChosenDegree);
  ChosenDegree = -1;
  DegreeMenuOpen = 0;
  MarkPageLearning();
}

void PageForm::pnDegree_Click(int row) {
  if (!degreeRowOk(row)) return;
  ShowDegreeMenu(row);
  // The page is marked even when the menu was dismissed.
  MarkPageLearning();
}

void PageForm::hsPage_Change() {
  // If the value already equals CurPage, nothing happens. Otherwise the note is saved before the
  // page changes.
  if (hsPage->value() == globals().CurPage) return;
  saveNoteIfChanged();
  globals().CurPage = hsPage->value();
  DisplayPage();
}

void PageForm::hsPage_Scroll(int value) { setStatusText(2, pagePositionText(value, globals().PagesPerGroup)); }

void PageForm::turnTo(int kind, bool forward) {
  auto& g = globals();
  if (g.GroupFirstPage >= 0) return;  // the page menu serves whole-book learning only
  // Bookmark jumps run only when StudyMode is 1.
  if (kind == corvex::BookmarkSet && g.StudyMode != 1) return;
  const auto tags = toPageTags(g.PageTags);
  const int page = forward ? corvex::vcGetNextPage(kind, g.CurPage, g.BookPageCount, tags)
                           : corvex::vcGetLastPage(kind, g.CurPage, tags);
  // A negative result means there is no such page, and the view stays where it is.
  if (page < 0) return;
  setPage(page);
}

void PageForm::Toolbar1_ButtonClick(const QString& key) {
  // Focus moves to the first row's pronunciation picture so that keys go back to the rows after a
  // command.
  Picture1[0]->setFocus();
  if (key == QLatin1String("Help")) {
    globals().HintKind = 1;
    // The hint's checkbox starts from the HintNew setting, which defaults to "1" (checked).
    const QString setting = GetUserSetting(QStringLiteral("HintNew"), QStringLiteral("1"));
    HintForm hint(this);
    hint.ckDispNextTime->setChecked(setting.trimmed().toInt() != 0);
    lexor::dialogs().exec(hint);
  } else if (key == QLatin1String("PageNo")) {
    SearchForm search(*this, QStringLiteral("Page"), this);
    search.setWindowTitle(QStringLiteral("请输入指定页码"));
    lexor::dialogs().exec(search);
  } else {
    const QAction* a = toolButton(key);
    // Other keys are passed to the shared handler along with whether the button is checked.
    lexmain::Toolbar1_ButtonClick(*this, key, a && a->isChecked());
  }
}

bool PageForm::hasCommand(const QString& key) {
  return key == QLatin1String("Help") || key == QLatin1String("PageNo") || pageToolbarKeyAvailable(key);
}

}  // namespace lexmain
