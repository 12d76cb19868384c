#pragma once
// CSelectorBookForm: the side programs' book choice. It lists the book classes
// and their titles (the user books of the shared book folder under class 0),
// shows the highlighted book's word count and leaves the choice in the
// selector state. SelectBook loads it, then shows it or confirms the saved
// choice unseen; an unseen choice of a book without words shows the dialog
// with Cancel disabled, so the program goes on only with a book that has
// words. Highlighting a user book drops records made for another state of it.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace lexsel {

class CSelectorBookForm final : public QDialog {
  Q_OBJECT
 public:
  // Loading: the saved class and title are highlighted, nothing is shown.
  explicit CSelectorBookForm(QWidget* parent = nullptr);

  void lsClass_Click();
  void lsBook_Click();
  void btOk_Click();
  void btCancel_Click();
  // Shows the dialog modally (the book button, or an unseen run that needs
  // the user).
  void runModal();

  QString bookIdOfSelection() const;
  int wordCount() const { return m_count; }

  QListWidget* lsClass = nullptr;
  QListWidget* lsBook = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* pnTotal = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool m_shown = false;
  int m_count = 0;
};

}  // namespace lexsel
