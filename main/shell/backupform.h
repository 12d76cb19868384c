#pragma once
// "学习记录备份" and "学习记录恢复": the user picks a folder (a folder chooser
// takes the place of a drive and folder list) and the user's records, the
// shared user notes and the user books are copied there or back. The copying
// runs after the dialog has closed (runAfterUnload).
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lexmain {

class BackupDialogBase : public QDialog {
  Q_OBJECT
 public:
  QPushButton* drvBack;  // opens the folder chooser
  QLineEdit* dirBack;    // the chosen folder
  QLabel* Label1;
  QPushButton* btBackup;
  QPushButton* btReturn;

  void drvBack_Change();
  void btReturn_Click() { done(QDialog::Rejected); }
  // Runs the copies a confirmed dialog planned.
  virtual void runAfterUnload() = 0;

 protected:
  BackupDialogBase(QWidget* parent, const QString& name, const QString& title);
  void Form_Load();
  QString chosenFolder() const;
  // The common layout: an optional notice on top, the label, the folder row
  // and the buttons.
  void layOut(QWidget* top);
  bool m_go = false;
};

class BackupForm final : public BackupDialogBase {
  Q_OBJECT
 public:
  explicit BackupForm(QWidget* parent = nullptr);
  QLabel* Label2;
  void btBackup_Click();
  void runAfterUnload() override;

 private:
  QString m_dest;
  QString m_current;
};

class RestoreForm final : public BackupDialogBase {
  Q_OBJECT
 public:
  explicit RestoreForm(QWidget* parent = nullptr);
  void btBackup_Click();
  void runAfterUnload() override;

 private:
  QString m_chosen;
  QString m_current;
};

}  // namespace lexmain
