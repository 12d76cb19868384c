#pragma once
// TipForm: the flasher's usage tips from doc\tester.TXT, one at a time; shown
// at start (unless switched off) and from the menu's help.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tidelex {

class TipForm final : public QDialog {
 public:
  explicit TipForm(QWidget* parent = nullptr);
  QLabel* lblTipText = nullptr;
  QPushButton* btPrev = nullptr;
  QPushButton* cmdNextTip = nullptr;
  QPushButton* cmdOK = nullptr;
  QCheckBox* chkLoadTipsAtStartup = nullptr;

  // "fail" when the load decided the window is not to be shown.
  QString tag;
  QStringList tips;
  int current = 0;  // 1-based; 0 before the first

  bool LoadTips(const QString& file);
  void DisplayCurrentTip();
  void nextTip();
  void prevTip();
};

inline const QString kTipsFile = QStringLiteral("doc\\tester.TXT");

// Loads the window and shows it modally unless its load said not to.
// owner: the word window when it is up (the tips then stand above it).
void runTipForm(QWidget* owner = nullptr);

}  // namespace tidelex
