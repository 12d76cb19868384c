#pragma once
// SortForm: sorts a notebook in place (alphabetically, by the reversed word,
// or at random). Only its index and tag file change, each word keeping its
// degree; the library stays byte for byte.
#include <QDialog>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace lexmain {

class SortForm final : public QDialog {
  Q_OBJECT
 public:
  // notebook: the notebook window's selected notebook (0 to 11).
  explicit SortForm(int notebook, QWidget* parent = nullptr);
  // Closes the dialog, then sorts.
  void btOk_Click();
  int chosenOrder() const;

  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 3> rbSort{};
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;

 private:
  int m_notebook = 0;
};

// The sort itself: notebook i by order 0 (alphabetic), 1 (reversed word) or
// 2 (random); its messages are shown. CurBookFile and CurNotebookIndex name
// the notebook afterwards.
void sortNotebook(int notebook, int order);

}  // namespace lexmain
