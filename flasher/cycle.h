#pragma once
// The display cycle of the word window: the start delay, the 30 ticks of a
// word, the progress labels, the delayed explanation, the word change and the
// hot keys. The window supplies the timers and the drawing through
// ICycleView; a test drives the ticks by hand.
#include "flasher/wordlists.h"

#include <QString>

namespace tidelex {

class ICycleView {
 public:
  virtual ~ICycleView() = default;
  virtual void startWordTimer(int intervalMs) = 0;
  virtual void stopWordTimer() = 0;
  virtual void startWaitTimer() = 0;
  virtual void stopWaitTimer() = 0;
  virtual bool minimised() const = 0;
  virtual void setWordProgress(const QString& text) = 0;
  virtual void setWholeProgress(const QString& text) = 0;
  virtual void setDegreeText(const QString& text) = 0;
  virtual void setRangeTip(const QString& text) = 0;
  // Draws the current word's explanation where the last paint measured it.
  virtual void drawDelayedExplanation() = 0;
  // A new word is current: repaint (and resize when floating), sound.
  virtual void showNewWord() = 0;
};

class FlashCycle {
 public:
  FlashCycle(WordLists& lists, ICycleView& view) : m_lists(lists), m_view(view) {}

  int TickCount = 0;
  int ShowingWords = 0;
  int Paused = 0;
  int Running = 0;
  int StayTime = 2000;
  int DelayMean = 0;
  int DispDegree = 1;
  bool timerOn = false;  // the word timer, as the cycle last set it

  int interval() const { return StayTime / 30; }
  // The end of the window's load: the start delay begins.
  void begin();
  // One 100 ms tick of the start delay; the tenth starts the word timer.
  void waitTick();
  // One tick of the word timer.
  void wordTick();
  // Change the word now: one tick that reaches 30.
  void changeWordNow();
  // A hot key as the window receives it: 19 Pause, 113 hidden, 114 shown,
  // 37 previous, 39 next.
  void keyDown(int key);
  void togglePause();
  void stopTimer();
  void startTimer();

 private:
  WordLists& m_lists;
  ICycleView& m_view;
};

}  // namespace tidelex
