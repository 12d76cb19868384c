#pragma once
// CardBrowseForm: the words of the cards of one box, with a button that
// empties the box. Every program that shows card boxes lists them with it.
// When the list cannot be filled the dialog is not shown at all (loaded() is
// false).
#include <QDialog>

class QListWidget;
class QPushButton;
class QLabel;

namespace lexkit {

class CardBrowseForm : public QDialog {
  Q_OBJECT
 public:
  // box: 0 to 7, in the card files of the current folder.
  explicit CardBrowseForm(int box, QWidget* parent = nullptr);
  bool loaded() const { return m_loaded; }
  void btDeleteAll_Click();

  QLabel* Label1 = nullptr;
  QListWidget* lsCardBox = nullptr;
  QPushButton* btDeleteAll = nullptr;
  QPushButton* Command1 = nullptr;

 private:
  int m_box = 0;
  bool m_loaded = false;
};

}  // namespace lexkit
