#pragma once
// RecordForm: reading a range aloud for a tape. Each word is shown large and
// read 1 to 8 times with half-second gaps, then a prompt asks the learner to
// read its meaning onto the tape. A clock ticking three times a word drives
// the run; the next word comes at the first tick after the reading has ended
// and the word's time has passed. The readings run as steps of their own,
// outside the tick, so a tick never runs inside another one.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace lexmain {

class PagePanel;
class PagePicture;

inline constexpr char kTapeEnd[] = "录音结束.";
inline constexpr char kCanSpeak[] = "现在您可以读出词义，录在磁带上";

class RecordForm final : public QDialog {
  Q_OBJECT
 public:
  explicit RecordForm(QWidget* parent = nullptr);
  ~RecordForm() override;

  void TimerBrowse_Timer();
  void IntervalUp();
  void IntervalDown();
  void btPause_Click();
  void btNext_Click();
  void PageDown();

  // Runs fn after ms milliseconds unless the window is gone; tests replace it
  // with their own clock.
  std::function<void(int ms, std::function<void()> fn)> schedule;

  int Running = -1;
  int TickCount = 2;
  int Busy = 0;
  int StopReading = 0;
  int IntervalMs = 4000;
  int WordsDone = 0;
  int WordIndex = -1;
  int ListMode = 2;
  std::string CurrentWord;

  PagePicture* piBrowse;
  QTimer* TimerBrowse;
  QComboBox* cbReadTimes;
  QLineEdit* teInterval;
  QWidget* UpDown1;
  QToolButton* btIntervalUp;
  QToolButton* btIntervalDown;
  QLabel* lbPercentage;
  QLabel* pnBrowseDegree;
  QLabel* pnCanSpeak;
  PagePanel* btPause;
  PagePanel* btNext;
  PagePanel* btHelp;
  PagePanel* btReturn;
  QLabel* lbword;
  QLabel* lbPron;
  QLabel* lbMean;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void done(int r) override;

 private:
  void build();
  bool previewKey(QKeyEvent& e);
  void showWordsLeft();
  void showNextWord();
  void readOnce();
  void endReading();
  void applyInterval();
  void unload();
  int m_painting = 0;
  int m_reading = 0;      // readings done of the current word
  int m_lastReading = 0;  // list index of cbReadTimes when the word came
  bool m_unloaded = false;
};

}  // namespace lexmain
