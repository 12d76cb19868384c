#pragma once
// CSelectorNotebookForm: the side programs' notebook choice. It lists the
// twelve notebooks under the names the user gave them in the main program,
// shows the highlighted one's word count and refuses an empty one. OK sets
// the engine's notebook flag and leaves the choice in the selector state.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace lexsel {

class CSelectorNotebookForm final : public QDialog {
  Q_OBJECT
 public:
  explicit CSelectorNotebookForm(QWidget* parent = nullptr);

  void lsBook_Click();
  void lsBook_DblClick();
  void btOk_Click();
  void btExit_Click();

  int wordCount() const { return m_count; }

  QLabel* Label1 = nullptr;
  QListWidget* lsBook = nullptr;
  QLabel* pnTotal = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btExit = nullptr;

 protected:
  void reject() override;

 private:
  int m_count = 0;
};

}  // namespace lexsel
