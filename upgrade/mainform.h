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

// The start before the version window: `programFolder` becomes `InstallDir`
// and the current folder (the main program starts this from a user folder).
// `folderProblem` is what went wrong making this system user's program folder
// (lexor::programFolderProblem()): when there is one it is shown as an error,
// nothing else is done and the result is false (the program ends).
bool startUpgrade(const QString& programFolder, const QString& folderProblem);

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
