#pragma once
// SelectBoxForm ("选择卡片盒"): picks the box the card window opens, showing
// how many cards the highlighted box holds. Output OpenCardBox (0 to 8, or
// -1) and SelectBoxCancelled (0 after a choice, -1 otherwise).
#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lexmain {

class SelectBoxForm final : public QDialog {
  Q_OBJECT
 public:
  // `cardWindow`: the window that is disabled while the dialog is shown.
  explicit SelectBoxForm(QWidget* cardWindow = nullptr);
  ~SelectBoxForm() override;

  QListWidget* lsCardBox;
  QGroupBox* frameTotal;
  QLabel* pnTotal;
  QPushButton* btOK;
  QPushButton* btCancel;

  void lsCardBox_Click();
  void btOK_Click();
  void btCancel_Click();

 private:
  QWidget* m_cardWindow;
};

}  // namespace lexmain
