/*
 * Shared behaviour of the typed-answer drills: focus on the answer box when shown, the words-left
 * caption, and the pause after a right answer. The pause ends only after three 300 ms Timer1 ticks
 * and after the right-answer sound has finished. Either of those can come last, so both the tick
 * handler and pauseAfterRight try to continue.
 */
#include "main/drills/typeddrill.h"

#include "engine/vcapi/vcapi.h"

#include <QLabel>
#include <QLineEdit>

namespace lexmain {

TypedAnswerDrill::TypedAnswerDrill(QWidget* parent) : ScoredDrill(parent) {}

void TypedAnswerDrill::showEvent(QShowEvent* e) {
  ScoredDrill::showEvent(e);
  teWord->setFocus();
}

void TypedAnswerDrill::showWordsLeft(int words) {
  pnTotal->setText(QStringLiteral("还有 ") + signedNumber(words) + QStringLiteral(" 词"));
}

void TypedAnswerDrill::makePauseTimer() {
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(300);
  connect(Timer1, &QTimer::timeout, this, [this] {
    // The timer stops itself at the third tick. Every tick still calls continueAfterPause, which
    // returns until all of its conditions hold.
    if (++PauseTicks >= 3) Timer1->stop();
    continueAfterPause();
  });
}

void TypedAnswerDrill::clearAnswerAndSearch() {
  teWord->clear();
  imgGood->hide();
  imgBad->hide();
  imgWhat->show();
  searchNextWord();
}

void TypedAnswerDrill::pauseAfterRight() {
  markRight();
  imgWhat->hide();
  imgGood->show();
  PauseTicks = 0;
  m_state = State::Pausing;
  Timer1->start();
  {
    SoundScope busy(*this);
    corvex::vcRightSound();
  }
  continueAfterPause();  // the timer may have run out while the sound played
}

void TypedAnswerDrill::continueAfterPause() {
  // The pause moves on only in Pausing, after three ticks, with no sound busy and the window not
  // closing.
  if (m_state != State::Pausing || PauseTicks < 3 || soundBusy() || closing()) return;
  imgWhat->show();
  imgGood->hide();
  NextDrillWord();
}

void TypedAnswerDrill::finishPause() {
  if (m_state != State::Pausing) return;
  Timer1->stop();
  // Setting the count to 3 lets the guard in continueAfterPause pass at once, provided no sound is
  // busy.
  PauseTicks = 3;
  continueAfterPause();
}

}  // namespace lexmain
