#pragma once
// The two small dialogs of the book dialog's record commands: the options of
// deleting a book's learning record, and the degree that every word of a book
// gets.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace lexmain {

// "删除学习记录": OK sets RecoverBookChoice to 1 (degrees too) or 0 (page
// tags only); cancel leaves the opener's -1.
class RecoverBookForm final : public QDialog {
  Q_OBJECT
 public:
  explicit RecoverBookForm(QWidget* parent = nullptr);
  QLabel* label1;
  QCheckBox* ckDeleteDegree;
  QPushButton* btOk;
  QPushButton* btCancel;
  void btOk_Click();
};

// "陌生程度预设": OK sets PresetDegreeChoice to the chosen degree 0 to 5;
// cancel leaves the opener's -1.
class PresetDegreeForm final : public QDialog {
  Q_OBJECT
 public:
  explicit PresetDegreeForm(QWidget* parent = nullptr);
  QLabel* Label1;
  QComboBox* cbdegree;
  QPushButton* btOk;
  QPushButton* btCancel;
  void btOk_Click();
};

}  // namespace lexmain
