#pragma once
// UserIntervalForm: the learner chooses between the default review intervals
// and six of their own (reviews 2 to 7). OK checks the boxes, stores them and
// puts the chosen table in force in the shared block at once.
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lexmain {

class UserIntervalForm final : public QDialog {
  Q_OBJECT
 public:
  explicit UserIntervalForm(QWidget* parent = nullptr);
  void opMode_Click(int mode);
  void btOk_Click();

  std::array<QRadioButton*, 2> opMode{};
  std::array<QLineEdit*, 6> teInterval{};
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;
};

}  // namespace lexmain
