#pragma once
// TypingForm: copy-typing over the word range. Each word is shown with its
// meaning, in range order; the learner types it and presses Enter. A clock
// shows the time taken, one gauge the progress, another the pace (it rises
// with each letter and sinks on its own). At the end a message gives the
// share of words typed exactly and the speed in words a minute. No score,
// nothing written back.
#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lexmain {

class PagePicture;

// Whole percent of words typed exactly (the remainder dropped).
int typingAccuracy(int rightCount, int wordCount);
// Words a minute, halves to the even neighbour. Times under one second count
// as one second, so a run never divides by zero.
int typingSpeed(int wordCount, double seconds);
// "正确率:  77%   速度:  12词/分".
QString typingResult(int accuracy, int speed);
// Elapsed time as "hh:mm:ss".
QString clockText(std::int64_t milliseconds);

// A tall panel filled from the bottom, 0 to 100 percent.
class FillGauge;

class TypingForm final : public QDialog {
  Q_OBJECT
 public:
  explicit TypingForm(QWidget* parent = nullptr);

  // The monotonic clock the run is timed with, in milliseconds (tests).
  std::function<std::int64_t()> monotonicMs;

  bool running() const { return Running == -1; }
  int speedLevel() const { return SpeedLevel; }
  int progress() const;
  const std::string& currentWord() const { return CurrentWord; }

  void btAgain_Click();
  void Timer2_Timer();

  QLabel* pnTotal = nullptr;
  QLabel* pnTime = nullptr;
  PagePicture* piMean = nullptr;
  QLabel* lbWord = nullptr;
  QLineEdit* teWord = nullptr;
  FillGauge* pnProcess = nullptr;
  FillGauge* pnSpeed = nullptr;
  QPushButton* btAgain = nullptr;
  QPushButton* btExit = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void build();
  void wordStep();
  void showWord();
  void setSpeed(int level);

  std::string CurrentWord;
  int Running = 0;
  int RightCount = 0;
  int SpeedLevel = 0;
  std::int64_t m_startMs = 0;
};

}  // namespace lexmain
