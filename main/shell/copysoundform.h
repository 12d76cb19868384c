#pragma once
// Offered at start-up while the recorded word sounds cannot be found: retry
// with the disc inserted, copy the sounds from the disc, or go on with speech
// synthesis only. Leaves SoundFilesReady and the setting "InsertCD".
#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace lexmain {

inline constexpr char kMsgCdNotReady[] = "光盘没有放好！";

class CopySoundForm final : public QDialog {
  Q_OBJECT
 public:
  explicit CopySoundForm(QWidget* parent = nullptr);
  ~CopySoundForm() override;

  QFrame* frame;
  QLabel* Label2;
  QLabel* Label1;
  QCheckBox* ckNoAgain;
  QPushButton* btRetry;
  QPushButton* btCopy;
  QPushButton* btCancel;

  void done(int result) override;

 private:
  void btRetry_Click();
  void btCopy_Click();
  void btCancel_Click();
  void Form_Unload();

  bool m_unloaded = false;
};

}  // namespace lexmain
