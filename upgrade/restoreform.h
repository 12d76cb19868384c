#pragma once
// The folder window: the old installation folder, its users, the upgrade.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace uplift {

class FolderList;

class RestoreForm : public QDialog {
  Q_OBJECT
 public:
  explicit RestoreForm(QWidget* parent = nullptr);

  QLabel* lbFolder;
  QComboBox* drvBack;
  FolderList* dirBack;
  QLabel* lbUser;
  QListWidget* lsUser;
  QLabel* lbHint;
  QPushButton* btBackup;
  QPushButton* btReturn;

  void fillUsers();
  void drvBack_Change(int index);
  void btBackup_Click();
  // True after an upgrade ran to its end.
  bool upgraded() const { return m_upgraded; }

 private:
  QStringList m_entries;  // the user folders behind the list's rows
  QStringList m_places;   // the folders behind drvBack's rows
  bool m_upgraded = false;
};

}  // namespace uplift
