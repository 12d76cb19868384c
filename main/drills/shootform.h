#pragma once
// ShootForm: the missile quiz. Four planes carry four meanings, one of them
// the meaning of the word asked (spoken, or shown); the learner puts the
// missile on a plane with the arrow keys or the mouse and fires with Enter.
// From the right plane the missile blows up the satellite; from a wrong one
// it misses, only the right plane stays, and the word's degree may be
// changed before the next word. Passes and score as every scored drill.
#include "main/drills/drillbase.h"
#include "main/drills/shootlogic.h"

#include <QTimer>
#include <array>
#include <string>

class QCheckBox;
class QLineEdit;

namespace lexmain {

class PagePanel;
class PagePicture;

class ShootForm final : public ScoredDrill {
  Q_OBJECT
 public:
  // Delay: the short pause before a word; HitPause: the pause after a hit.
  // Keys and clicks are ignored in Delay, Flying and HitPause.
  enum class State { Delay, Asking, Flying, HitPause, AwaitNext };

  explicit ShootForm(QWidget* parent = nullptr);

  State state() const { return m_state; }
  const std::string& currentWord() const { return CurrentWord; }
  const PlaneChoice& planes() const { return m_planes; }
  int selectedPlane() const { return SelectedPlane; }
  int wordDegree() const { return WordDegree; }
  // Runs the state's timer to its end at once (tests).
  void finishWait();

  QCheckBox* ckHideword = nullptr;
  QCheckBox* ckNoSound = nullptr;
  QCheckBox* ckEffectSound = nullptr;
  QCheckBox* ckAutoInc = nullptr;
  PagePicture* Picture1 = nullptr;
  std::array<QLabel*, 4> imgPlane{};
  std::array<PagePicture*, 4> piExplain{};
  std::array<QLabel*, 4> imgMissile{};
  QLabel* imgSatelite = nullptr;
  PagePicture* piWord = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* lbRounds = nullptr;
  QLabel* pnTotal = nullptr;
  QLabel* lbDegree = nullptr;
  PagePanel* btReturn = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QTimer* TimerShoot = nullptr;
  QTimer* TimerDelay = nullptr;
  QTimer* TimerWait = nullptr;

 protected:
  bool previewKey(QKeyEvent& e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void prepareWord() override;
  void showWordsLeft(int words) override;
  void unload() override;
  void showEvent(QShowEvent* e) override;
  void speakOnShow() override { speakWord(); }

 private:
  void build();
  void NextDrillWord();
  void afterDelay();
  void selectPlane(int plane);
  void fire();
  void flightTick();
  void arrive();
  void setDegree(int degree);
  void showDegree();
  void speakWord();
  void effect(void (*sound)());
  void ckHideword_Click();
  void ckNoSound_Click();
  bool inputIgnored() const;

  std::string CurrentWord;
  PlaneChoice m_planes;
  std::array<bool, 4> m_meaningShown{true, true, true, true};
  int SelectedPlane = 0;
  int ShotWrong = 0;
  int WordDegree = 0;
  int HideWord = 0;
  int NoSound = 0;
  int ShowWordOnce = 0;
  int Loading = 0;
  QPoint m_missile;
  QPoint m_start;
  QPoint m_target;
  State m_state = State::Delay;
};

}  // namespace lexmain
