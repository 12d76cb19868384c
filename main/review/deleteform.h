#pragma once
// DeleteForm: which words of the review list to mark for deletion, all of
// them or a number of pages from the page shown. The opener presets
// DeleteMode 0; "删除" leaves DeleteMode 1 (all) or 2 (DeletePageCount pages).
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lexmain {

class DeleteForm final : public QDialog {
  Q_OBJECT
 public:
  explicit DeleteForm(QWidget* parent = nullptr);
  void opDeleteAll_Click();
  void opDeleteRange_Click();
  void btDelete_Click();

  QRadioButton* opDeleteAll = nullptr;
  QRadioButton* opDeleteRange = nullptr;
  QFrame* frDelete = nullptr;
  QLineEdit* teTotal = nullptr;
  QPushButton* btDelete = nullptr;
  QPushButton* btCancel = nullptr;
};

}  // namespace lexmain
