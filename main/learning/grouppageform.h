#pragma once
// GroupPageForm: the pages per group of the book named by its tag.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lexmain {

class GroupPageForm final : public QDialog {
  Q_OBJECT
 public:
  explicit GroupPageForm(QWidget* parent = nullptr);
  void setTag(const QString& book) { m_tag = book; }  // the book whose group size is set
  const QString& tag() const { return m_tag; }
  void btOk_Click();

  QLineEdit* teGroupPage = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;

 private:
  QString m_tag;
};

}  // namespace lexmain
