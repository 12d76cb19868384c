#pragma once
// The progress report: total words, learned words and words per degree.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace lexmain {

class ReportForm final : public QDialog {
  Q_OBJECT
 public:
  explicit ReportForm(QWidget* parent = nullptr);
  QLabel* lbTotal;
  QLabel* lbLearned;
  std::array<QLabel*, 6> lbDegree{};
  QPushButton* Command1;
};

}  // namespace lexmain
