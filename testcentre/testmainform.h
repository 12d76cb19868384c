#pragma once
// MainForm of the test centre: who is tested, the word-range panel, how many
// questions from which words, the direction of the questions, and the start
// and exit buttons.
#include "suitekit/exitonlywindow.h"
#include "suitekit/rangepanel.h"
#include "testcentre/teststart.h"

#include <QString>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lexkit {
class RangePanel;
}

namespace lextest {

class MainForm final : public lexkit::ExitOnlyWindow {
  Q_OBJECT
 public:
  // model: the panel's state, whose content the start-up has chosen.
  MainForm(lexkit::RangePanelModel& model, const QString& userName, RunTest runTest, QWidget* parent = nullptr);

  QLabel* lbUser = nullptr;
  lexkit::RangePanel* panel = nullptr;
  QGroupBox* frQuestions = nullptr;  // "题目选择"
  QLabel* lbQtNum = nullptr;
  QComboBox* cbQtNum = nullptr;
  std::array<QRadioButton*, 3> rbRangeMode{};
  QGroupBox* frType = nullptr;  // "考试形式"
  std::array<QRadioButton*, 2> rbGameType{};
  QPushButton* btBegin = nullptr;
  QPushButton* btExit = nullptr;

  // The default range of the content (loading); false when the program must end.
  bool CountDefaultForBook();
  void SetRangeText();
  void rbRangeMode_Click(int mode);
  void btBegin_Click();
  int rangeMode() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  lexkit::RangePanelModel& m_model;
  RunTest m_runTest;
};

}  // namespace lextest
