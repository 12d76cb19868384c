#pragma once
// The notebook window's small dialogs: renameForm gives the selected notebook
// a new display name, CopyForm puts a copy of one notebook in place of
// another, MergeForm appends one notebook to another. Copy and merge choose
// both notebooks themselves (1 to 12).
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lexmain {

// Input RenameNotebookIndex; outputs NewNotebookName and NotebookRenamed (-1
// when a name was stored, 0 otherwise).
class renameForm final : public QDialog {
  Q_OBJECT
 public:
  explicit renameForm(QWidget* parent = nullptr);
  void btOK_Click();

  QLineEdit* teName = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
};

class CopyForm final : public QDialog {
  Q_OBJECT
 public:
  explicit CopyForm(QWidget* parent = nullptr);
  void btOK_Click();

  QComboBox* cbSrc = nullptr;
  QComboBox* cbDest = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
};

class MergeForm final : public QDialog {
  Q_OBJECT
 public:
  explicit MergeForm(QWidget* parent = nullptr);
  void btOK_Click();

  QComboBox* cbSrc = nullptr;
  QComboBox* cbDest = nullptr;
  QCheckBox* ckDeleteSrc = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
};

}  // namespace lexmain
