#pragma once
// The notice at exit when the note database could not be used in this run.
#include <QDialog>

class QPushButton;

namespace lexmain {

class ErrorForm final : public QDialog {
  Q_OBJECT
 public:
  explicit ErrorForm(QWidget* parent = nullptr);
  QPushButton* Command1;
};

// Shows ErrorForm modally when NotesUnavailable is -1; true when shown.
bool ShowNoteErrorAtExit(QWidget* parent = nullptr);

}  // namespace lexmain
