/*
 * Runs the word window's tick machine. begin() arms the wait timer, and waitTick counts
 * ShowingWords up to 10, then starts the word timer and forces a tick. Each word then lasts 30
 * ticks of StayTime / 30 ms, and at tick 30 Advance chooses what comes next. Keys pause, stop,
 * start, step back or go forward through the same tick.
 */
#include "cycle.h"

namespace tidelex {

void FlashCycle::begin() {
  // Starting at 20 makes the first word change come after 10 ticks instead of 30.
  TickCount = 20;
  m_view.startWaitTimer();
  m_view.setRangeTip(m_lists.RangeTip());
}

void FlashCycle::waitTick() {
  ShowingWords += 1;
  // load() sets ShowingWords to 0, so this is the tenth delay tick.
  if (ShowingWords == 10) {
    startTimer();
    wordTick();
    m_view.stopWaitTimer();
  }
}

void FlashCycle::stopTimer() {
  timerOn = false;
  m_view.stopWordTimer();
}

void FlashCycle::startTimer() {
  timerOn = true;
  m_view.startWordTimer(interval());
}

void FlashCycle::wordTick() {
  // A minimised window, an empty list or a stopped cycle freezes the count.
  if (m_view.minimised() || m_lists.ListCount <= 0 || Running == 0) return;
  TickCount += 1;
  // Every 6th tick: 6 gives 20%, 12 gives 40%, 30 gives 100%.
  if (TickCount % 6 == 0) m_view.setWordProgress(QStringLiteral("%1%").arg(TickCount * 100 / 30));
  ShowingWords = 1;
  // With DelayMean -1 the explanation comes at tick 20, two thirds into the word.
  if (TickCount == 20 && DelayMean == -1) m_view.drawDelayedExplanation();
  if (TickCount != 30) return;
  m_view.setRangeTip(m_lists.RangeTip());
  TickCount = 0;
  const AdvanceResult r = m_lists.Advance();
  switch (r.kind) {
    case AdvanceKind::PassEnded:
      // After a pass the timer is restarted if it was on, and the count goes to 20 and ticks once,
      // to 21, so the next word comes 9 ticks later; NoneLeft does the same without the restart.
      if (timerOn) {
        stopTimer();
        startTimer();
      }
      TickCount = 20;
      wordTick();
      break;
    case AdvanceKind::NoneLeft:
      TickCount = 20;
      wordTick();
      break;
    case AdvanceKind::Shown:
      m_view.setWholeProgress(QString::number(r.remaining));
      m_view.setDegreeText(DispDegree == 1 ? QString::number(r.degree) : QString());
      m_view.showNewWord();
      break;
  }
}

void FlashCycle::changeWordNow() {
  // 29 makes the next tick reach 30 and advance.
  TickCount = 29;
  wordTick();
}

void FlashCycle::togglePause() {
  // Paused holds -1 while paused, 0 otherwise.
  if (Paused == -1) {
    Paused = 0;
    startTimer();
  } else {
    stopTimer();
    Paused = -1;
  }
}

void FlashCycle::keyDown(int key) {
  switch (key) {
    case 19: togglePause(); break;
    case 113: stopTimer(); break;
    case 114: startTimer(); break;
    case 37:
      // Stepping back needs an earlier entry (cursor 1 or more); at the first entry the key does
      // nothing.
      if (m_lists.ListCursor >= 1) {
        m_lists.StepBack();
        changeWordNow();
      }
      break;
    case 39: changeWordNow(); break;
    default: break;
  }
}

}  // namespace tidelex
