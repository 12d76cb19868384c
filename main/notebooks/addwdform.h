#pragma once
// AddWdForm: words typed one after another, each with a meaning (looked up in
// the word or phrase dictionary on Enter), appended to the notebook that the
// notebook window made the engine's current one. NoteRepeatMode decides what
// happens to a word the notebook already holds.
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace lexmain {

class AddWdForm final : public QDialog {
  Q_OBJECT
 public:
  // notebook: the notebook window's selected notebook (0 to 11), which the
  // duplicate test searches.
  explicit AddWdForm(int notebook, QWidget* parent = nullptr);
  int added() const { return m_added; }

  void teWord_Enter();
  void teMean_Enter();
  void btAdd_Click();
  void rbRepeat_Click(int index);
  // The chosen policy: 0 add anyway, 1 ask, 2 do not add.
  int repeatMode() const;

  QLineEdit* teWord = nullptr;
  QPlainTextEdit* teMean = nullptr;
  QCheckBox* ckAuto = nullptr;
  std::array<QRadioButton*, 3> rbRepeat{};
  QLabel* pnTotal = nullptr;
  QPushButton* btAdd = nullptr;
  QPushButton* btExit = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void clearBoxes();
  int m_notebook = 0;
  int m_added = 0;
};

}  // namespace lexmain
