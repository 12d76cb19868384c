#pragma once
// MainForm of the games program: who plays, the word-range panel, the game
// choice and the start, help and exit buttons.
#include "suitekit/exitonlywindow.h"
#include "suitekit/rangepanel.h"

#include <QString>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lexkit {
class RangePanel;
}

namespace lexgame {

class MainForm final : public lexkit::ExitOnlyWindow {
  Q_OBJECT
 public:
  // model: the panel's state, whose content the start-up has chosen.
  MainForm(lexkit::RangePanelModel& model, const QString& appPath, const QString& userName, const QString& userDir,
           QWidget* parent = nullptr);

  QLabel* lbUser = nullptr;
  lexkit::RangePanel* panel = nullptr;
  QGroupBox* Frame4 = nullptr;
  std::array<QRadioButton*, 2> rbGameType{};
  QPushButton* btBegin = nullptr;
  QPushButton* btHelp = nullptr;
  QPushButton* btExit = nullptr;

  // The default range of the content (loading); false when the program must end.
  bool CountDefaultForBook();
  void btBegin_Click();
  // Tests replace the game windows; they get the game's name.
  std::function<void(int game)> openGame;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void runGame(int game);

  lexkit::RangePanelModel& m_model;
  QString m_appPath;
  QString m_userDir;
};

}  // namespace lexgame
