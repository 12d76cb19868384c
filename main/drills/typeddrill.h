#pragma once
// What the drills with a typed answer (spelling, cloze) share: the answer box
// with its faces, the captions of the pass and of the words left, and the
// pause after a right answer, during which nothing answers or moves on.
#include "main/drills/drillbase.h"

#include <QTimer>
#include <string>

class QLineEdit;

namespace lexmain {

class PagePanel;

class TypedAnswerDrill : public ScoredDrill {
  Q_OBJECT
 public:
  enum class State { Asking, Pausing, AwaitNext };

  State state() const { return m_state; }
  const std::string& currentWord() const { return CurrentWord; }
  // The pause after a right answer, as its three timer ticks would end it.
  void finishPause();

  QLabel* lbRounds = nullptr;
  QLabel* pnTotal = nullptr;
  QLineEdit* teWord = nullptr;
  QLabel* imgWhat = nullptr;
  QLabel* imgGood = nullptr;
  QLabel* imgBad = nullptr;
  QTimer* Timer1 = nullptr;
  PagePanel* btReturn = nullptr;
  QLabel* Label1 = nullptr;

 protected:
  explicit TypedAnswerDrill(QWidget* parent);

  void showEvent(QShowEvent* e) override;
  void showWordsLeft(int words) override;
  // Timer1: three ticks of 300 ms make the pause.
  void makePauseTimer();
  // Empties the answer box, shows the waiting face and asks the next word.
  void clearAnswerAndSearch();
  // A right answer: counted, the good face and its sound, then the pause.
  void pauseAfterRight();
  virtual void NextDrillWord() = 0;

  std::string CurrentWord;
  std::string TypedText;
  State m_state = State::Asking;

 private:
  void continueAfterPause();

  int PauseTicks = 0;
};

}  // namespace lexmain
