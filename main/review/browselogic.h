#pragma once
// The timed-browsing cycle without a window: an explicit state machine that
// a word timer and the end of each spoken word drive.
//
// Every word passes four phases; each tick of the word timer (a third of the
// browse interval) moves one phase on and the step into phase 3 shows the
// next word. While a word is spoken the timer is stopped and the step into
// phase 3 waits; the next repetition starts only when the host reports that
// the previous one has ended (speechDone), so nothing re-enters the cycle
// while a sound plays. After close() no step, no finished speech and no
// timer restart does anything.
#include <QString>
#include <array>
#include <cstdint>

namespace lexmain {

// What the cycle needs of its window; tests give it a fake.
class BrowseHost {
 public:
  virtual ~BrowseHost() = default;
  // The word timer: start (its countdown begins afresh), stop, interval.
  virtual void startTimer() = 0;
  virtual void stopTimer() = 0;
  virtual void setTimerInterval(int ms) = 0;
  // Starts speaking the word; the host calls speechDone() once it has played.
  virtual void speak(const QString& word) = 0;
  // The English word at a library position of the open book.
  virtual QString wordAt(int pos) = 0;
  // A new word is shown: big panel, recent rows, degree, details and note.
  virtual void wordShown() = 0;
  // The meaning is to be drawn now (delay flag, F3).
  virtual void showMeaning() = 0;
  // The note box of the word being left is saved when it was edited.
  virtual void saveNoteIfEdited() = 0;
  // "自动浏览结束.再来一次吗？": true for Yes.
  virtual bool askRestart() = 0;
  // No to that question: the window closes (and calls close()).
  virtual void closeWindow() = 0;
  // Book order: a page was marked as being learned.
  virtual void pageMarked(int newLearnedPages) = 0;
  // Status bar panels 1-4 changed.
  virtual void statusChanged() = 0;
  virtual int today() = 0;
};

struct BrowseSettings {
  int browseInterval = 4000;  // ms per word
  bool autoLoop = false;
  int readTimes = 1;          // 1 to 8
  bool noSound = false;
};

class BrowseMachine {
 public:
  enum class Source { BookOrder = 1, List = 2 };

  BrowseMachine(BrowseHost& host, Source source, int runWordCount, int pageFirstPos, const BrowseSettings& s);

  // Opening: the timer runs, the first word comes with the start step (one
  // second after opening) or the first tick, whichever is first.
  void open();
  void tick();
  void startStep();  // the start timer's last tick
  void speechDone();
  void next();
  bool previous();  // false when there is no word before the shown one
  void slower();
  void faster();
  void togglePause();        // Ins, numpad 0
  void setPaused(bool on);   // the Pause button
  void raiseDegree();
  void lowerDegree();
  void setDegree(int degree);
  void speakNow(bool audioReady);  // F2
  void setReadTimes(int n);        // 1..8, menu
  void cycleReadTimes();           // button: +1, 1 after 8
  void setDelay(bool on);
  void setNoSound(bool on) { m_noSound = on; }
  void setAutoLoop(bool on) { m_autoLoop = on; }
  // Esc, Return, the close box, No at the end: the remaining repetitions are
  // never played, the edited note is saved, nothing steps any more.
  void close();
  // A card-box click: the timer is stopped around it and runs again
  // afterwards unless paused or a word is being spoken.
  void beginCardAction();
  void endCardAction();

  // ---- state
  bool isOpen() const { return m_open; }
  bool paused() const { return m_paused; }
  bool speaking() const { return m_speech != Speech::None; }
  bool timerRunning() const { return m_timerRunning; }
  int timerInterval() const { return m_timerInterval; }
  int browseInterval() const { return m_browseInterval; }
  int readTimes() const { return m_readTimes; }
  bool autoLoop() const { return m_autoLoop; }
  bool noSound() const { return m_noSound; }
  bool delay() const { return m_delay; }
  int phase() const { return m_phase; }
  int runIndex() const { return m_runIndex; }
  int shownCount() const { return m_shownCount; }
  int runWordCount() const { return m_runWordCount; }
  int shownPos() const { return m_shownPos; }
  const QString& shownWord() const { return m_word; }
  int curDegree() const { return m_curDegree; }
  bool wordShownYet() const { return m_runIndex >= 0; }
  bool paintGate() const { return m_paintGate; }
  const std::array<std::int32_t, 5>& recentWords() const { return m_recent; }
  int newLearnedPages() const { return m_newLearnedPages; }
  QString statusText(int panel) const;  // 1 to 4

 private:
  enum class Speech { None, Word, OnDemand };
  void step();
  void switchWord();
  void endRun();
  void restart();
  void runTimer();
  void haltTimer();
  void storeDegree(int degree);

  BrowseHost& m_host;
  Source m_source;
  int m_runWordCount;
  int m_pageFirstPos;
  int m_browseInterval;
  int m_timerInterval;
  bool m_autoLoop;
  int m_readTimes;
  bool m_noSound;
  bool m_delay = false;
  bool m_paused = false;
  bool m_open = false;
  bool m_freshRun = true;
  bool m_paintGate = false;
  bool m_timerRunning = false;
  bool m_stopRepeat = false;
  Speech m_speech = Speech::None;
  int m_repeatsDone = 0;
  int m_phase = 2;
  int m_runIndex = -1;
  int m_shownCount = 0;
  int m_shownPos = -1;
  int m_tagIndex = -1;
  int m_curDegree = 0;
  int m_newLearnedPages = 0;
  int m_cardActions = 0;
  QString m_word;
  std::array<std::int32_t, 5> m_recent{-1, -1, -1, -1, -1};
};

// "1 次" .. "8 次" and the count the button steps to.
int nextReadTimes(int n);
// The word timer's interval after one speed step, from the present one.
int slowerTimerInterval(int interval);
int fasterTimerInterval(int interval);

}  // namespace lexmain
