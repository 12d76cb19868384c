#pragma once
// SkyRaidForm: the window of the falling-word shooting game, and LoseForm,
// shown when a game is lost. The window draws from the SkyRaid state and
// updates only the rows, bars and pictures that changed.
#include "games/skyraid.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace lexkit {
class RangePanelModel;
}

namespace lexgame {

class BoardKeyFilter;

class LoseForm final : public QDialog {
  Q_OBJECT
 public:
  explicit LoseForm(QWidget* parent = nullptr);
  QLabel* Image1 = nullptr;
  QPushButton* Command1 = nullptr;
};

// A meaning box: draws the meaning of its word from the game's state, so a
// box that is uncovered shows its meaning again.
class MeaningBox final : public QWidget {
 public:
  MeaningBox(int box, QWidget* parent);
  std::int32_t position = -1;  // library position shown, -1 none
  std::function<void(int)> onClick;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  int m_box;
};

class SkyRaidForm final : public QDialog {
  Q_OBJECT
 public:
  explicit SkyRaidForm(lexkit::RangePanelModel& panel, QWidget* parent = nullptr);
  ~SkyRaidForm() override;
  // False when the book library could not be opened (after the message).
  bool loaded() const { return m_loaded; }
  SkyRaid& game() { return *m_game; }

  QWidget* piSky = nullptr;
  std::array<QLabel*, kSkyRows> lbWord{};
  QLabel* piMissile = nullptr;
  QLabel* imgBlackMissile = nullptr;
  QGroupBox* SSPanel5 = nullptr;
  QPushButton* btBegin = nullptr;
  QPushButton* btSpeed = nullptr;
  QPushButton* btPause = nullptr;
  QPushButton* btReturn = nullptr;
  QGroupBox* SSPanel3 = nullptr;
  QLabel* pnGoOutWords = nullptr;
  QLabel* pnHit = nullptr;
  QProgressBar* pnProcess = nullptr;
  QProgressBar* pnBlood = nullptr;
  QGroupBox* SSPanel1 = nullptr;
  QRadioButton* opThinkMean = nullptr;
  QRadioButton* opType = nullptr;
  QRadioButton* opSpell = nullptr;
  QCheckBox* ckByMouse = nullptr;
  QLabel* lbSpell = nullptr;
  QLineEdit* teWord = nullptr;
  QGroupBox* frmHitWord = nullptr;
  std::array<MeaningBox*, 4> piMeaning{};
  QLabel* lbHelp = nullptr;
  QMenu* muGame = nullptr;
  std::array<QAction*, 5> muSpeed{};
  QTimer* Timer1 = nullptr;
  QTimer* TimerShot = nullptr;

  // How many times the score board and the lose window were opened.
  int boardsShown = 0;
  int losesShown = 0;
  // Tests replace the modal windows at the end of a game.
  std::function<void(int score)> showBoard;
  std::function<void()> showLose;
  // The keys the board and the lose window take: only those typed half a
  // second after they came up (games/boardgate.h).
  BoardKeyFilter* boardKeys = nullptr;

  void btBegin_Click();
  void btPause_Click();
  void Timer1_Timer();
  void TimerShot_Timer();
  void pickRow(int row, int xPixels);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EnableGameStyle(bool on);
  void chooseStyle();
  void SetSpeed(int item);
  void typed();
  void handle(SkyRaid::Outcome outcome);
  void syncRows();
  void syncMissile();
  void syncCounters();
  void syncChoice();
  void syncIdle();
  std::int32_t positionOf(int place) const;

  lexkit::RangePanelModel& m_panel;
  std::unique_ptr<SkyRaid> m_game;
  bool m_loaded = false;
  bool m_libraryOpen = false;
  std::array<QString, kSkyRows> m_shownCaption;
};

}  // namespace lexgame
