#pragma once
// The login window ("用户登录"): pick a user folder or type a new name.
// Shown without waiting after the splash (FirstLogin -1) and modally by the
// main window's change of user (FirstLogin 0, PrevUserDir the previous user).
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace lexmain {

class RegisterForm final : public QDialog {
  Q_OBJECT
 public:
  explicit RegisterForm(QWidget* parent = nullptr);
  ~RegisterForm() override;

  QGroupBox* frame;
  QComboBox* cbNameList;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* btOK;
  QPushButton* btCancel;

  void btOk_Click();
  void btCancel_Click();
  void done(int result) override;
  // The dialog has no close box; Esc does not leave it either.
  void reject() override {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void Form_Unload();
  // Unloads the dialog: ends a modal run, or hides and deletes a modeless one.
  void unloadSelf(int result);
  bool m_unloaded = false;
};

}  // namespace lexmain
