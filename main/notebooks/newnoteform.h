#pragma once
// NewNoteForm: the user's twelve notebooks. Choosing one makes it the current
// content (CurBookFile "note<i>", SelectCancelled 0); the management buttons
// open the notebook dialogs on the selected notebook. Constructing the window
// is its load: it sets FormLoadOk 1 and marks every notebook in use until it
// closes.
#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lexmain {

class NewNoteForm final : public QDialog {
  Q_OBJECT
 public:
  explicit NewNoteForm(QWidget* parent = nullptr);
  ~NewNoteForm() override;

  // The list row taken as the selection (-1 none).
  int selectedNotebook() const;
  int selectedCount() const { return m_count; }
  // Selection processing: the engine's current notebook follows the list and
  // the count is shown.
  void lsBook_Click();
  void lsBook_DblClick();
  void btLearnThis_Click();
  void btRename_Click();
  void btAddWord_Click();
  void btClear_Click();
  void btImportFile_Click();
  void btMerge_Click();
  void btCopy_Click();
  void btConvert_Click();
  void btSort_Click();
  void btRepair_Click();
  void btHelp_Click();
  void btExit_Click();
  void reject() override;  // Esc and the close box act as Return

  QGroupBox* frBooks = nullptr;
  QGroupBox* frManage = nullptr;
  QListWidget* lsBook = nullptr;
  QLabel* pnTotal = nullptr;
  QPushButton* btLearnThis = nullptr;
  QPushButton* btRename = nullptr;
  QPushButton* btAddWord = nullptr;
  QPushButton* btClear = nullptr;
  QPushButton* btImportFile = nullptr;
  QPushButton* btMerge = nullptr;
  QPushButton* btCopy = nullptr;
  QPushButton* btConvert = nullptr;
  QPushButton* btSort = nullptr;
  QPushButton* btRepair = nullptr;
  QPushButton* btHelp = nullptr;
  QPushButton* btExit = nullptr;

 private:
  void build();
  void returnSteps();
  // The closing steps (in-use flags), then the dialog ends.
  void closeWindow(int result);
  void closingSteps();

  int m_count = 0;
  QString m_openedBookFile;
  bool m_notebookMode = false;
  int m_savedIndex = 0;
  QString m_savedFile;
  bool m_closed = false;
};

}  // namespace lexmain
