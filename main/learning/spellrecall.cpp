// Spelling practice and meaning recall over the page on screen.
#include "pageform.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/meaningscroll.h"
#include "main/learning/worddetailpanel.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "pagelogic.h"
#include "platform/codepage.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace lexmain {

// Each listed toolbar action is enabled only when no practice is running and the window has that
// command; a key without an action is skipped, so passing running = true disables every one of
// them.
void PageForm::setPracticeButtons(bool running, const QStringList& keys) {
  for (const QString& key : keys) {
    if (QAction* a = toolButton(key)) a->setEnabled(!running && hasCommand(key));
  }
}

// Exactly the mark passed stays visible; passing nullptr hides all three.
void PageForm::showSpellMark(QLabel* mark) {
  for (QLabel* l : {imgWhat, imgRight, imgWrong}) l->setVisible(l == mark);
}

// Row SpellRow becomes the asked row: its meaning carries the red line and the
// spelling panel shows its meaning.
void PageForm::askSpellRow() {
  SpellRow = 0;
  m_redLine = true;
  // Repaints row 0's meaning so that the red line set just above shows on it.
  piMean[0]->update();
  // CurWordText holds the asked word; checkSpelling compares the typed text against it.
  CurWordText = lexor::fromGbk(wordAt(globals().RowWordPos[0]));
  showAskedMeaning();
}

void PageForm::showAskedMeaning() {
  // SpellRow is clamped to 0..6 so the index stays inside the seven rows. An empty row's position
  // is below 0, which leaves the meaning empty, so the scroll area shows nothing.
  const int pos = globals().RowWordPos[std::clamp(SpellRow, 0, 6)];
  std::string meaning;
  if (pos >= 0) corvex::vcGetExplainFromBook(pos, meaning);
  piTestMeanScroll->setMeaning(lexor::fromGbk(meaning));
}

// SpellingOn is -1 while spelling runs, so starting is true when it is not running yet. Each
// toggle clears the typed text, resets SpellWrong and marks the page as being learned before
// switching.
void PageForm::ToggleSpelling() {
  auto& g = globals();
  teWord->clear();
  SpellWrong = 0;
  MarkPageLearning();
  const QStringList keys{QStringLiteral("Contrast"), QStringLiteral("Browse"), QStringLiteral("Search"),
                         QStringLiteral("Record"), QStringLiteral("Modify"), QStringLiteral("ThinkMean")};
  const bool starting = SpellingOn != -1;
  if (!starting) {
    SpellingOn = 0;
    m_redLine = false;
    // When ending, the last asked row is repainted so its red line goes away.
    piMean[std::clamp(SpellRow, 0, 6)]->update();
  } else {
    SpellRow = 0;
    SpellingOn = -1;
    askSpellRow();
  }
  // Words are hidden on every row while spelling and shown again when it ends. Rows past the
  // book's last word are not repainted.
  for (int row = 0; row < kRows; ++row) {
    g.RowWordVisible[row] = starting ? 0 : 1;
    if (g.PageFirstPos + row < g.BookWordCount) {
      piWord[row]->update();
      Picture1[row]->update();
    }
  }
  // The panel keeps the asked word off until its row is answered.
  if (starting)
    detail->setConcealment(DetailHide::Word, [this] { return !wordHidden(CurRow); });
  else
    detail->setConcealment(DetailHide::Nothing);
  if (starting) {
    piSpell->show();
    piSpell->raise();
    teWord->setFocus();
    setPracticeButtons(true, keys);
    if (QAction* a = toolButton(QStringLiteral("Spell"))) a->setText(QStringLiteral("结束拼写"));
    showSpellMark(imgWhat);
  } else {
    piSpell->hide();
    // Ending shows all eight card boxes and their counters again.
    for (int i = 0; i < 8; ++i) {
      cardBox->pnCardBox[i]->show();
      cardBox->pnCardNum[i]->show();
    }
    setPracticeButtons(false, keys);
    if (QAction* a = toolButton(QStringLiteral("Spell"))) a->setText(QStringLiteral("拼写练习"));
    showSpellMark(nullptr);
    piContrast->hide();
  }
  // Repaints the strip and the detail panel so that the new concealment takes effect at once.
  repaintCurrent();
  refreshDetail();
}

void PageForm::checkSpelling() {
  // The right-answer sound plays to its end while events run: an Enter
  // pressed meanwhile must neither judge nor skip the next row.
  if (m_judging) return;
  // The Done guard's destructor clears m_judging on every return below, including the early ones.
  m_judging = true;
  const struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_judging};
  auto& g = globals();
  // SpellWrong == -1 means the last answer was wrong and its comparison is on screen. This Enter
  // clears the field and hides the comparison; the field is now empty, so control falls through
  // and moves to the next row.
  if (SpellWrong == -1) {
    SpellWrong = 0;
    teWord->clear();
    showSpellMark(imgWhat);
    piContrast->hide();
  }
  // An empty field is not judged; the row is simply passed on to the next.
  if (!teWord->text().isEmpty()) {
    const std::string typed = lexor::toGbk(teWord->text());
    // The typed and asked words are compared as GBK bytes; a nonzero result is a wrong spelling.
    if (corvex::vcStrcmp(typed, lexor::toGbk(CurWordText)) != 0) {
      teWord->selectAll();
      showSpellMark(imgWrong);
      SpellWrong = -1;
      corvex::vcWrongSound();
      piContrast->show();
      piContrast->update();
      // With auto-increment ticked, a wrong answer raises the row's degree by one, up to 5. For
      // example, 4 becomes 5, and 5 stays 5.
      if (ckAutoInc->isChecked()) {
        const int c = pnDegree[SpellRow]->text().trimmed().toInt();
        if (c < 5) SetRowDegree(SpellRow, c + 1);
      }
      return;
    }
    showSpellMark(imgRight);
    piSpell->repaint();
    corvex::vcRightSound();
    // If SpellingOn is no longer -1 after the sound, the practice was ended meanwhile, so no row
    // is advanced.
    if (SpellingOn != -1) return;  // the practice was ended while the sound played
    showSpellMark(imgWhat);
    teWord->clear();
  }
  piContrast->hide();
  // On the page's last row (for example SpellRow 1 when PageRowCount is 2), the page turns if the
  // slider is not at its maximum; otherwise the practice ends.
  if (SpellRow >= g.PageRowCount - 1) {
    if (hsPage->value() < hsPage->maximum()) {
      setPage(g.CurPage + 1);
    } else {
      ToggleSpelling();
    }
    return;
  }
  // The answered row loses its red line and shows its word again.
  m_redLine = false;
  piMean[SpellRow]->update();
  g.RowWordVisible[SpellRow] = 1;
  piWord[SpellRow]->update();
  Picture1[SpellRow]->update();
  if (SpellRow == CurRow) {
    // The current row's word is answered: the strip and the panel show it now.
    repaintCurrent();
    refreshDetail();
  }
  // The red line and the asked word move to the next row.
  SpellRow += 1;
  m_redLine = true;
  piMean[SpellRow]->update();
  CurWordText = lexor::fromGbk(wordAt(g.RowWordPos[SpellRow]));
  showAskedMeaning();
}

// Up (38) and Down (40) in the spelling field change the asked row's degree, not the current
// row's.
void PageForm::teWord_KeyDown(int vk) {
  if (vk == 38) DegreeUp(SpellRow);
  if (vk == 40) DegreeDown(SpellRow);
}

// RecallOn is -1 while recall runs. Starting hides the current word, meaning and pronunciation
// widgets and sets every MeaningShown entry to 0 (hidden). The concealment lambda reveals a row
// whose entry is nonzero or whose index lies outside MeaningShown.
void PageForm::ToggleRecall() {
  const QStringList keys{QStringLiteral("Contrast"), QStringLiteral("Spell"), QStringLiteral("Browse"),
                         QStringLiteral("Search"), QStringLiteral("Record"), QStringLiteral("Modify")};
  if (RecallOn != -1) {
    for (auto* w : {piCurWord, piCurMean, piCurPron}) w->hide();
    RecallOn = -1;
    if (QAction* a = toolButton(QStringLiteral("ThinkMean"))) a->setText(QStringLiteral("结束回想"));
    setPracticeButtons(true, keys);
    std::fill(MeaningShown.begin(), MeaningShown.end(), 0);
    // The panel keeps a meaning off until its row reveals it.
    detail->setConcealment(DetailHide::Meaning, [this] {
      const std::size_t index = static_cast<std::size_t>(globals().PageFirstPos + CurRow);
      return index >= MeaningShown.size() || MeaningShown[index] != 0;
    });
    piCurMean->update();
    MarkPageLearning();
  } else {
    for (auto* w : {piCurWord, piCurMean, piCurPron}) w->show();
    RecallOn = 0;
    setPracticeButtons(false, keys);
    if (QAction* a = toolButton(QStringLiteral("ThinkMean"))) a->setText(QStringLiteral("词义回想"));
    // Ending sets every entry to -1 and measures the meaning widths again for rows 0..LastRow.
    std::fill(MeaningShown.begin(), MeaningShown.end(), -1);
    detail->setConcealment(DetailHide::Nothing);
    for (int row = 0; row <= LastRow && row < kRows; ++row) MeanWidth[row] = measureMeaning(globals().RowWordPos[row]);
  }
  for (auto* w : piMean) w->update();
  piCurMean->update();
  refreshDetail();
}

}  // namespace lexmain
