#pragma once
// CardBrowseForm: the words of the cards of box BrowseCardBox, with a button
// that empties the box. When the list cannot be filled the dialog is not
// shown at all (loaded() is false).
#include <QDialog>

class QListWidget;
class QPushButton;
class QLabel;

namespace lexmain {

class CardBrowseForm final : public QDialog {
  Q_OBJECT
 public:
  explicit CardBrowseForm(QWidget* parent = nullptr);
  bool loaded() const { return m_loaded; }
  void btDeleteAll_Click();

  QLabel* Label1 = nullptr;
  QListWidget* lsCardBox = nullptr;
  QPushButton* btDeleteAll = nullptr;
  QPushButton* Command1 = nullptr;

 private:
  bool m_loaded = false;
};

}  // namespace lexmain
