/*
 * Runs the browsing cycle: each tick advances the phase, and the step into phase 3 calls
 * switchWord, which takes the next word from book order or the word list, marks a page every
 * seventh word in book order, and speaks it with the timer halted. speechDone repeats the word
 * until readTimes plays are done, then restarts the timer unless paused or inside a card action.
 * Once every word of the run has passed, endRun restarts or has the host close. Page tags, word
 * tags, ShownWordPos and NewLearnedPages in the shared globals are changed in memory only.
 */
#include "main/review/browselogic.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/pagelogic.h"
#include "main/shell/lexorglobals.h"

#include <algorithm>
#include <cmath>

namespace lexmain {
namespace {

// Browse interval bounds in ms; kSpeedStep is one press of a speed key.
constexpr int kSlowest = 30000;
constexpr int kFastest = 1500;
constexpr int kSpeedStep = 500;

// A count as the status bar writes it: a blank before a number that is not negative.
QString withBlank(int n) { return n >= 0 ? QStringLiteral(" %1").arg(n) : QString::number(n); }

}  // namespace

// Cycles 1 to 8: 3 gives 4, 8 gives 1, and anything outside 1..8 gives 1.
int nextReadTimes(int n) { return n >= 8 || n < 1 ? 1 : n + 1; }

// The timer runs at a third of the browse interval, so one step adds 500/3 ms, rounded: 1333
// becomes 1500.
int slowerTimerInterval(int interval) {
  return static_cast<int>(std::nearbyint(interval + static_cast<double>(kSpeedStep) / 3.0));
}

// Takes a third of the step, truncated to 166, and never goes below 1 ms.
int fasterTimerInterval(int interval) { return std::max(interval - 166, 1); }

// With the default 4000 ms the timer interval is 4000/3 = 1333 ms.
BrowseMachine::BrowseMachine(BrowseHost& host, Source source, int runWordCount, int pageFirstPos,
                             const BrowseSettings& s)
    : m_host(host),
      m_source(source),
      m_runWordCount(std::max(runWordCount, 0)),
      m_pageFirstPos(std::max(pageFirstPos, 0)),
      // A stored speed outside what the speed keys can reach would give a
      // timer that never fires or fires without pause.
      m_browseInterval(std::clamp(s.browseInterval, kFastest, kSlowest)),
      m_timerInterval(m_browseInterval / 3),
      m_autoLoop(s.autoLoop),
      m_readTimes(std::clamp(s.readTimes, 1, 8)),
      m_noSound(s.noSound) {}

QString BrowseMachine::statusText(int panel) const {
  switch (panel) {
    case 1: return QStringLiteral("已浏览 ") + withBlank(m_shownCount) + QStringLiteral(" 词");
    case 2: return QStringLiteral("还有 ") + withBlank(m_runWordCount - m_shownCount) + QStringLiteral(" 词");
    case 3: return QStringLiteral("浏览速度：") + QString::number(m_browseInterval / 1000.0) + QStringLiteral(" 秒/词");
    case 4: return QStringLiteral("朗读次数：%1 次").arg(m_readTimes);
    default: return QString();
  }
}

// m_timerRunning mirrors the host timer so startStep can tell whether to start it.
void BrowseMachine::runTimer() {
  m_timerRunning = true;
  m_host.startTimer();
}

void BrowseMachine::haltTimer() {
  m_timerRunning = false;
  m_host.stopTimer();
}

// Phase 2 with runIndex -1 makes the first step go to phase 3 and show the word at index 0.
void BrowseMachine::open() {
  m_open = true;
  m_shownCount = 0;
  m_runIndex = -1;
  m_phase = 2;
  m_freshRun = true;
  m_host.setTimerInterval(m_timerInterval);
  m_host.statusChanged();
  runTimer();
}

void BrowseMachine::tick() { step(); }

void BrowseMachine::startStep() {
  if (!m_open) return;
  // Starts the timer only when no pause, word speech or card action holds it.
  if (!m_timerRunning && !m_paused && m_speech != Speech::Word && m_cardActions == 0) runTimer();
  step();
}

void BrowseMachine::step() {
  if (!m_open) return;
  // The step into phase 3 waits for the sound that is playing.
  if (m_phase == 2 && speaking()) return;
  m_paintGate = true;
  ++m_phase;
  // With delay on, the meaning is drawn at phase 2, one tick before the next word.
  if (m_phase == 2 && m_delay) m_host.showMeaning();
  if (m_phase != 3) return;
  switchWord();
}

void BrowseMachine::switchWord() {
  auto& g = globals();
  // The first word of a run has no word before it whose note needs saving.
  if (m_freshRun)
    m_freshRun = false;
  else
    m_host.saveNoteIfEdited();
  ++m_shownCount;
  m_phase = 0;
  // Ends the run once every word has been shown: a run of 3 ends on the fourth switch.
  if (m_shownCount == m_runWordCount + 1) {
    endRun();
    return;
  }
  ++m_runIndex;
  m_host.statusChanged();
  const int place = m_pageFirstPos + m_runIndex;
  // A page starts every seventh word: pageFirstPos 14 and runIndex 7 give place 21, page 3; only a
  // return of 1 from learnPages counts as a newly learned page.
  if (m_source == Source::BookOrder && m_runIndex % 7 == 0) {
    const int page = place / 7;
    if (learnPages(g.PageTags, page, page, m_host.today()) == 1) {
      ++g.NewLearnedPages;
      ++m_newLearnedPages;
      m_host.pageMarked(g.NewLearnedPages);
    }
  }
  int word = -1;
  if (m_source == Source::BookOrder) {
    word = place;
  } else if (place >= 0 && place < static_cast<int>(g.WordList.size())) {
    word = g.WordList[static_cast<std::size_t>(place)];
  }
  // A word outside BookIndex gives position -1, no tag, degree 0 and an empty word, so nothing is
  // spoken.
  const bool known = word >= 0 && word < static_cast<int>(g.BookIndex.size());
  m_shownPos = known ? g.BookIndex[static_cast<std::size_t>(word)] : -1;
  const std::size_t tag = corvex::kTagHeaderLongs + static_cast<std::size_t>(std::max(word, 0));
  m_tagIndex = known && tag < g.WordTags.size() ? static_cast<int>(tag) : -1;
  g.ShownWordPos = m_shownPos;
  m_curDegree = m_tagIndex >= 0 ? corvex::vcGetPriority(g.WordTags[static_cast<std::size_t>(m_tagIndex)]) : 0;
  // Shifts the recent words left so index 4 is the word now shown and 0..3 are the four before it.
  std::rotate(m_recent.begin(), m_recent.begin() + 1, m_recent.end());
  m_recent[4] = m_shownPos;
  m_word = m_shownPos >= 0 ? m_host.wordAt(m_shownPos) : QString();
  m_host.wordShown();
  // Without sound the timer keeps running and the word simply waits its ticks.
  if (m_noSound || m_word.isEmpty()) return;
  haltTimer();
  m_stopRepeat = false;
  m_repeatsDone = 0;
  m_speech = Speech::Word;
  m_host.speak(m_word);
}

void BrowseMachine::speechDone() {
  if (m_speech == Speech::None) return;
  // An F2 replay counts no repetition and leaves the timer alone.
  if (m_speech == Speech::OnDemand) {
    m_speech = Speech::None;
    return;
  }
  ++m_repeatsDone;
  // With readTimes 3, switchWord plays the word once and speechDone plays it twice more.
  if (m_open && !m_stopRepeat && m_repeatsDone < m_readTimes) {
    m_host.speak(m_word);
    return;
  }
  m_speech = Speech::None;
  if (m_open && !m_paused && m_cardActions == 0) runTimer();
}

void BrowseMachine::endRun() {
  m_shownCount = 0;
  haltTimer();
  // The panels keep the run's count while the learner is asked.
  if (m_autoLoop || m_host.askRestart()) {
    if (m_open) restart();
  } else if (m_open) {
    m_host.closeWindow();
  }
}

void BrowseMachine::restart() {
  m_runIndex = -1;
  m_shownCount = 0;
  m_freshRun = true;
  if (!m_paused) runTimer();
  // Phase 1 makes this step stop at phase 2, so the first word of the new run comes with the next
  // tick.
  m_phase = 1;
  step();
  m_host.statusChanged();
}

// If a sound is playing, step returns at once; m_stopRepeat ends the repetitions, and the switch
// comes on the tick after the current play.
void BrowseMachine::next() {
  if (!m_open) return;
  m_stopRepeat = true;
  m_phase = 2;
  step();
}

bool BrowseMachine::previous() {
  if (!m_open || m_runIndex < 1) return false;
  // Goes back two because switchWord adds one to each: runIndex 5 becomes 3, then 4.
  m_runIndex -= 2;
  m_shownCount -= 2;
  next();
  return true;
}

void BrowseMachine::slower() {
  if (m_browseInterval >= kSlowest) return;
  m_browseInterval += kSpeedStep;
  m_timerInterval = slowerTimerInterval(m_timerInterval);
  m_host.setTimerInterval(m_timerInterval);
  m_host.statusChanged();
}

void BrowseMachine::faster() {
  if (m_browseInterval <= kFastest) return;
  m_browseInterval -= kSpeedStep;
  m_timerInterval = fasterTimerInterval(m_timerInterval);
  m_host.setTimerInterval(m_timerInterval);
  m_host.statusChanged();
}

void BrowseMachine::togglePause() { setPaused(!m_paused); }

// Unpausing waits for a word's speech or any card action to end before the timer runs.
void BrowseMachine::setPaused(bool on) {
  if (on == m_paused) return;
  m_paused = on;
  if (on) {
    haltTimer();
  } else if (m_open && m_speech != Speech::Word && m_cardActions == 0) {
    // During a word's speech the timer starts when the speech has ended.
    runTimer();
  }
}

// The degree is written to the word's tag only when it has one; otherwise it stays in m_curDegree.
void BrowseMachine::storeDegree(int degree) {
  m_curDegree = degree;
  auto& g = globals();
  if (m_tagIndex >= 0 && m_tagIndex < static_cast<int>(g.WordTags.size()))
    corvex::vcSetPriority(g.WordTags[static_cast<std::size_t>(m_tagIndex)], degree);
}

void BrowseMachine::raiseDegree() {
  if (wordShownYet() && m_curDegree < 5) storeDegree(m_curDegree + 1);
}

void BrowseMachine::lowerDegree() {
  if (wordShownYet() && m_curDegree > 0) storeDegree(m_curDegree - 1);
}

void BrowseMachine::setDegree(int degree) {
  if (wordShownYet() && degree >= 0 && degree <= 5) storeDegree(degree);
}

void BrowseMachine::speakNow(bool audioReady) {
  if (!audioReady || speaking() || !m_open || m_word.isEmpty()) return;
  m_speech = Speech::OnDemand;
  m_host.speak(m_word);
}

void BrowseMachine::setReadTimes(int n) {
  m_readTimes = std::clamp(n, 1, 8);
  m_host.statusChanged();
}

void BrowseMachine::cycleReadTimes() { setReadTimes(nextReadTimes(m_readTimes)); }

void BrowseMachine::setDelay(bool on) {
  m_delay = on;
  if (!on && wordShownYet()) m_host.showMeaning();
}

void BrowseMachine::close() {
  if (!m_open) return;
  m_stopRepeat = true;
  m_host.saveNoteIfEdited();
  m_open = false;
  haltTimer();
}

// Card actions nest; the timer resumes only when the last one ends.
void BrowseMachine::beginCardAction() {
  ++m_cardActions;
  haltTimer();
}

void BrowseMachine::endCardAction() {
  if (m_cardActions > 0) --m_cardActions;
  if (m_cardActions == 0 && m_open && !m_paused && m_speech != Speech::Word) runTimer();
}

}  // namespace lexmain
