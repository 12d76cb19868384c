#pragma once
// The re-arrange dialogs of the main window's "ReArrange" command.
// rearrangeForm (a book is current): a user book zj<name> of the book's words
// within a degree range, in a chosen order, degrees kept or zeroed; or the
// whole book into a notebook. RearrangeForm2 (a notebook is current): a user
// book from the notebook's words, new, appended or replaced, optionally
// emptying the notebook.
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lexmain {

// The controls both dialogs share: the degree range and the order.
struct RearrangeControls {
  QComboBox* lsDegreeMin = nullptr;
  QComboBox* lsDegreeMax = nullptr;
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 4> rbSort{};
  // 0 alphabetic, 1 reversed word, 2 random, 3 the source order.
  int order() const;
};

class rearrangeForm final : public QDialog {
  Q_OBJECT
 public:
  explicit rearrangeForm(QWidget* parent = nullptr);
  void rbMode_Click();
  void btOK_Click();

  QLabel* Label4 = nullptr;
  QLabel* lbBookName = nullptr;
  std::array<QRadioButton*, 2> rbMode{};
  QCheckBox* ckRetain = nullptr;
  QGroupBox* frBook = nullptr;
  QLabel* lbBook = nullptr;
  QLineEdit* teBookName = nullptr;
  QLabel* lbNoteBook = nullptr;
  RearrangeControls c;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
};

class RearrangeForm2 final : public QDialog {
  Q_OBJECT
 public:
  explicit RearrangeForm2(QWidget* parent = nullptr);
  void btOK_Click();
  // Fills coBookName with the user books' names, the first one shown.
  void ListAllUserBook();

  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QCheckBox* ckRetain = nullptr;
  QCheckBox* ckAutoDelete = nullptr;
  QGroupBox* frBook = nullptr;
  QLabel* lbBook = nullptr;
  QComboBox* coBookName = nullptr;
  RearrangeControls c;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
};

// The area command "ReArrange": the dialog that fits the current content.
void openRearrange();

}  // namespace lexmain
