#pragma once
// IfReviewWrongForm: asks at the program's end whether to review the words
// answered wrongly since start-up. "是" leaves ReviewingWrongWords -1, "否"
// and the close box leave the opener's preset 0.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace lexmain {

class IfReviewWrongForm final : public QDialog {
  Q_OBJECT
 public:
  explicit IfReviewWrongForm(QWidget* parent = nullptr);
  void btYes_Click();
  void Command1_Click();

  QFrame* Frame1 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* btYes = nullptr;
  QPushButton* Command1 = nullptr;
};

}  // namespace lexmain
