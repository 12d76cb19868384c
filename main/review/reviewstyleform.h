#pragma once
// ReviewStyleForm: the first step of a review. The learner picks how the
// pages to review are chosen (every learned page, dates of their own choice,
// or the dates the schedule says are due); the choice is remembered in
// "ReviewStyle" as soon as it is clicked. Its load rebuilds the interval
// tables from the settings; "设定学习计划" opens UserIntervalForm.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace lexmain {

class ReviewStyleForm final : public QDialog {
  Q_OBJECT
 public:
  explicit ReviewStyleForm(QWidget* parent = nullptr);
  void rbReviewStyle_Click(int style);
  // The style of the options: the first checked of 0 and 1, otherwise 2.
  int chosenStyle() const;

  std::array<QRadioButton*, 3> rbReviewStyle{};
  QLabel* lbHelp = nullptr;
  QPushButton* btSetPlan = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btHelp = nullptr;
  QPushButton* btCancel = nullptr;
};

// The explanation of a style in lbHelp.
QString reviewStyleHelp(int style);

}  // namespace lexmain
