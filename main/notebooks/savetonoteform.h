#pragma once
// SaveToNoteForm: stores a word set in one of the twelve notebooks. Tag names
// the source: "FromCard" (the card window wrote the transfer file
// bpstmpz.bbt), "FromReview" (the review list, written here), "FromMenu" (the
// whole current book, converted by the engine; RetainDegrees keeps its
// degrees). The notebook being learned is refused.
#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lexmain {

inline constexpr char kTransferFile[] = "bpstmpz.bbt";

class SaveToNoteForm final : public QDialog {
  Q_OBJECT
 public:
  explicit SaveToNoteForm(QWidget* parent = nullptr);
  // The heading and the mode frame follow the source; call after setting Tag.
  void applyTag();

  void lsBook_Click();
  void btOk_Click();
  int selectedCount() const { return m_count; }

  QString Tag;
  bool RetainDegrees = true;  // "FromMenu": the re-arrange dialog's ckRetain

  QLabel* lbSave = nullptr;
  QListWidget* lsBook = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* pnTotal = nullptr;
  QLabel* Label1 = nullptr;
  QGroupBox* frMode = nullptr;
  QRadioButton* opAppend = nullptr;
  QRadioButton* opOverWrite = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* Command1 = nullptr;

 private:
  // The whole book into notebook n; the dialog closes afterwards.
  void bookToNotebook(int n);
  // The transfer file into notebook n; true when the dialog may close.
  bool transferToNotebook(int n);
  int m_count = 0;
};

// The area command "SaveToNoteForm": opens the dialog modally with Tag =
// SaveToNoteTag of the shared state.
void openSaveToNote();

}  // namespace lexmain
