#pragma once
// PrintHowMuchCardsForm ("要打印的卡片数"): how many cards from the start of
// the main pile become real cards. Input MainPileCount and the proposal the
// opener puts into teTotal; output PrintCardCount (0 when cancelled).
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lexmain {

inline constexpr char kMsgBadCardCount[] = "卡片数不合理，请重新输入!";

// The number a count box's text starts with (blanks skipped, a sign and a
// fraction allowed), rounded to the nearest whole number, a half to the even
// one; 0 when the text does not start with a number.
long long leadingCount(const QString& text);

class PrintHowMuchCardsForm final : public QDialog {
  Q_OBJECT
 public:
  explicit PrintHowMuchCardsForm(QWidget* parent = nullptr);
  QLabel* lbTotal;
  QLineEdit* teTotal;
  QCheckBox* ckAll;
  QPushButton* btOK;
  QPushButton* btCancel;

  // Puts the proposed count into the box. The count goes in without the
  // blank a number text starts with: with it, a four-digit count would not fit
  // the box and would be cut to a wrong number.
  void propose(int count);
  void btOK_Click();
  void btCancel_Click();
};

}  // namespace lexmain
