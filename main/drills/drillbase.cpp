/*
 * Maps offsets in the drilled range to words through the shared globals and supplies ScoredDrill,
 * the dialog base of the scored drills. Offsets count from PageFirstPos and are checked against
 * WordList at each lookup. ScoredDrill keeps a DrillScore: startScoredDrill() sizes it, and each
 * searchNextWord() advances it, copies score and words left into the globals and calls
 * prepareWord(). Key presses pass through eventFilter() to previewKey(), and done() runs unload()
 * once however the dialog closes.
 */
#include "main/drills/drillbase.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace lexmain {

// With 50 listed words, PageFirstPos 45 and RangeWordCount 10, only 5 words exist past the start,
// so 5 is returned; a negative start or none listed gives 0.
int drillRangeCount() {
  const LexorGlobals& g = globals();
  const int listed = int(g.WordList.size()) - g.PageFirstPos;
  if (g.PageFirstPos < 0 || listed <= 0) return 0;
  return std::clamp(g.RangeWordCount, 0, listed);
}

std::int32_t drillWordNumber(int offset) {
  const LexorGlobals& g = globals();
  if (offset < 0 || offset >= drillRangeCount()) return -1;
  return g.WordList[std::size_t(g.PageFirstPos + offset)];
}

std::int32_t drillWordPosition(int offset) {
  const LexorGlobals& g = globals();
  const std::int32_t k = drillWordNumber(offset);
  if (k < 0 || k >= std::int32_t(g.BookIndex.size())) return -1;
  return g.BookIndex[std::size_t(k)];
}

std::int32_t* drillWordTag(int offset) {
  LexorGlobals& g = globals();
  const std::int32_t k = drillWordNumber(offset);
  // The tag of word k sits at index 100 + k, so the bounds check adds the same 100.
  if (k < 0 || 100 + std::size_t(k) >= g.WordTags.size()) return nullptr;
  return &g.WordTags[100 + std::size_t(k)];
}

// 5 becomes " 5" and -3 stays "-3".
QString signedNumber(int n) { return n >= 0 ? QStringLiteral(" ") + QString::number(n) : QString::number(n); }

QString passCaption(int pass) { return QStringLiteral("第 ") + signedNumber(pass) + QStringLiteral(" 遍"); }

void AppendWrongWord(const std::string& word, std::int32_t position, int pass) {
  LexorGlobals& g = globals();
  if (pass != 1 || g.ReviewingWrongWords != 0) return;
  std::string meaning;
  corvex::vcGetExplainFromBook(position, meaning);
  corvex::vcSetCurNoteBook("note12");
  const corvex::VcReport report = corvex::vcAppendNoteBook(g.WordDict, word, meaning);
  for (const auto& m : report.messages)
    lexor::messages().show(m.text, lexor::MsgButtons::Ok, lexor::MsgIcon::None, m.title);
  // The book file is made current again only when ReviewNoteBookFlag is -1; otherwise note12 stays
  // current.
  if (g.ReviewNoteBookFlag == -1) corvex::vcSetCurNoteBook(lexor::toGbk(g.CurBookFile));
}

ScoredDrill::ScoredDrill(QWidget* parent) : QDialog(parent) {}

bool ScoredDrill::soundBusy() const { return m_sounds > 0 || globals().Speaking == -1; }

void ScoredDrill::previewKeys() {
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool ScoredDrill::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) return previewKey(*static_cast<QKeyEvent*>(e));
  return QDialog::eventFilter(watched, e);
}

void ScoredDrill::keyPressEvent(QKeyEvent* e) {
  // Enter and Escape belong to previewKey(); the dialog's own defaults (the
  // default button, closing on Escape) would act on them a second time.
  e->accept();
}

// Reached by accept() and reject() alike; m_closing makes unload() run once and lets closing()
// report it to speech.
void ScoredDrill::done(int r) {
  if (!m_closing) {
    m_closing = true;
    unload();
  }
  QDialog::done(r);
}

bool ScoredDrill::readyToSpeak() {
  if (isVisible()) return true;
  m_speakOnShow = true;  // the first word is heard once the window is there
  return false;
}

void ScoredDrill::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (m_speakOnShow) {
    m_speakOnShow = false;
    // Deferred to the event loop so showEvent() has returned before speaking starts.
    QTimer::singleShot(0, this, [this] { speakOnShow(); });
  }
}

void ScoredDrill::startScoredDrill(QLabel* rounds) {
  LexorGlobals& g = globals();
  m_rounds = rounds;
  m_score = lexkit::DrillScore(drillRangeCount());
  g.ExerciseScore = m_score.score();
  // One before the range start, as no word is asked yet.
  g.DrillWordPos = g.PageFirstPos - 1;
  if (m_rounds) m_rounds->setText(passCaption(1));
}

bool ScoredDrill::searchNextWord() {
  LexorGlobals& g = globals();
  // True when every word after the current offset is already right; with 4 words at offset 1 and
  // words 2 and 3 right it holds, and at the last offset the loop is empty so it holds too.
  const bool lastOfPass = [&] {
    for (int i = m_score.offset() + 1; i < m_score.wordCount(); ++i)
      if (!m_score.isRight(i)) return false;
    return true;
  }();
  if (lastOfPass) atPassEnd();
  const lexkit::DrillScore::Step step = m_score.next();
  g.ExerciseScore = m_score.score();
  g.RangeWordsLeft = m_score.wordsLeft();
  if (step.finished) {
    m_finished = true;
    // accept() closes through done(), so unload() has run before false is returned.
    accept();
    return false;
  }
  g.DrillWordPos = g.PageFirstPos + m_score.offset();
  if (step.passEnded && m_rounds) m_rounds->setText(passCaption(m_score.pass()));
  prepareWord();
  showWordsLeft(m_score.wordsLeft() + 1);
  return true;
}

void ScoredDrill::appendWrongWord(const std::string& word) {
  AppendWrongWord(word, wordPosition(), m_score.pass());
}

}  // namespace lexmain
