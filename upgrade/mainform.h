#pragma once
// The version window: which older edition the records come from.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace uplift {

// What the windows share.
struct UpliftGlobals {
  int UpgradeMode = -1;  // -1 before a choice; then 0, 1 or 3
  int option = -1;       // the version option chosen, 0..3
  QString InstallDir;    // the current program folder
};
UpliftGlobals& globals();

class MainForm : public QDialog {
  Q_OBJECT
 public:
  explicit MainForm(QWidget* parent = nullptr);

  QLabel* lbPurpose;
  QLabel* lbQuestion;
  QLabel* lbOnlyThree;
  std::array<QRadioButton*, 4> rbVersion{};
  QPushButton* btOk;
  QPushButton* btCancel;

  void btOk_Click();
};

}  // namespace uplift
