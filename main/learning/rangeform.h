#pragma once
// RangeForm: how many pages, from the page shown on, a tool works on. OK
// leaves RangeCancelled 0 and the pages and words chosen; Cancel, Esc and the
// window's close box all leave RangeCancelled -1, so no caller goes on with
// the range of an earlier dialog.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lexmain {

// The leading number of a text as the old numeric conversion read it ("2.5x"
// is 2.5, "abc" is 0).
double leadingNumber(const QString& text);

class RangeForm final : public QDialog {
  Q_OBJECT
 public:
  explicit RangeForm(QWidget* parent = nullptr);
  void btOk_Click();
  void ckAll_Click();
  void reject() override;  // cancel, Esc, close box
  int availablePages() const { return m_available; }

  QLabel* lbTotal = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* teTotal = nullptr;
  QCheckBox* ckAll = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

 private:
  int m_available = 0;
  QString m_rangeText;
};

}  // namespace lexmain
