#pragma once
// SpellForm: dictation over the word range. The word is spoken (or, without
// sound, its meaning shown), the learner types it and presses Enter. A right
// answer smiles, plays its sound and moves on after a short pause; a wrong
// one shows the word over the typed text letter against letter and waits for
// Enter. Passes and score as every scored drill.
#include "main/drills/drillbase.h"

#include <QTimer>
#include <string>

class QCheckBox;
class QLineEdit;

namespace lexmain {

class PagePanel;
class PagePicture;

class SpellForm final : public ScoredDrill {
  Q_OBJECT
 public:
  enum class State { Asking, Pausing, AwaitNext };

  explicit SpellForm(QWidget* parent = nullptr);

  State state() const { return m_state; }
  const std::string& currentWord() const { return CurrentWord; }
  int wordDegree() const { return WordDegree; }
  bool noSound() const { return NoSound == -1; }
  // The pause after a right answer, as its three timer ticks would end it.
  void finishPause();

  QCheckBox* ckNoSound = nullptr;
  QCheckBox* ckAutoInc = nullptr;
  QLabel* lbRounds = nullptr;
  QLabel* pnTotal = nullptr;
  QLabel* Panel3D4 = nullptr;
  QLabel* Panel3D5 = nullptr;
  PagePicture* piMean = nullptr;
  PagePicture* piPron = nullptr;
  QLabel* lb = nullptr;
  QLabel* pnDegree = nullptr;
  QLabel* Panel3D6 = nullptr;
  QLineEdit* teWord = nullptr;
  QLabel* imgWhat = nullptr;
  QLabel* imgGood = nullptr;
  QLabel* imgBad = nullptr;
  PagePicture* piContrast = nullptr;
  QTimer* Timer1 = nullptr;
  PagePanel* btReturn = nullptr;
  QLabel* Label1 = nullptr;

 protected:
  bool previewKey(QKeyEvent& e) override;
  void prepareWord() override;
  void showWordsLeft(int words) override;
  void unload() override;
  void showEvent(QShowEvent* e) override;

 private:
  void build();
  void NextDrillWord();
  void answer();
  void setDegree(int degree);
  void speakWord();
  void ckNoSound_Click();
  void Timer1_Timer();
  void continueAfterPause();

  std::string CurrentWord;
  std::string TypedText;
  int WordDegree = 0;
  int NoSound = 0;
  int MeaningHidden = -1;
  int PronHidden = -1;
  int ContrastOn = 0;
  int PauseTicks = 0;
  bool m_revealMeaning = false;  // the meaning drawn after an answer, hidden or not
  bool m_speakOnShow = false;
  State m_state = State::Asking;
};

}  // namespace lexmain
