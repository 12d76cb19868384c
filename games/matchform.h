#pragma once
// MatchForm: the window of the memory game. Cards are drawn from the
// MatchGame state; a click repaints only the cards it turned.
#include "games/matchgame.h"

#include <QDialog>
#include <QString>
#include <QTime>
#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace lexkit {
class RangePanelModel;
}

namespace lexgame {

class MatchForm;

class CardPicture final : public QWidget {
 public:
  CardPicture(MatchForm& form, int slot, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  // The second press of a double-click is no click of its own.
  void mouseDoubleClickEvent(QMouseEvent*) override {}

 private:
  MatchForm& m_form;
  int m_slot;
};

class MatchForm final : public QDialog {
  Q_OBJECT
 public:
  // userDir: the user folder's name, "<name>.ile"; the record holder is the
  // name without its suffix.
  MatchForm(lexkit::RangePanelModel& panel, const QString& userDir, QWidget* parent = nullptr);
  ~MatchForm() override;
  bool loaded() const { return m_loaded; }
  MatchGame& game() { return m_game; }

  QLabel* lbRecord = nullptr;
  QWidget* picBoard = nullptr;
  QWidget* picCardBoard = nullptr;
  std::array<CardPicture*, kSlots> picCard{};
  QGroupBox* SSPanel5 = nullptr;
  QPushButton* btRule = nullptr;
  QPushButton* btBegin = nullptr;
  QPushButton* btReturn = nullptr;
  QCheckBox* ckUppercase = nullptr;
  QCheckBox* ckCut = nullptr;
  QGroupBox* SSPanel1 = nullptr;
  std::array<QRadioButton*, 3> rbGameGrade{};
  QGroupBox* SSPanel3 = nullptr;
  QLabel* lblClickNum = nullptr;
  QLabel* lblTimer = nullptr;
  QTimer* TimerGame = nullptr;
  QTimer* TimerInterval = nullptr;

  void picCard_Click(int slot);
  void btBegin_Click();
  void TimerGame_Timer();
  void TimerInterval_Timer();
  void paintCard(QPainter& painter, int slot, QSize size) const;

 private:
  void chooseGrade(int grade);
  void LayoutCards();
  void SetRecordLabel();
  void StopMatchGame();
  void IfBreakRecord();

  lexkit::RangePanelModel& m_panel;
  QString m_userDir;
  MatchGame m_game;
  MatchRecord m_record;
  QTime GameStartTime;
  bool m_loaded = false;
  bool m_libraryOpen = false;
  QPixmap m_cardBack;
};

}  // namespace lexgame
