#pragma once
// FileToNoteForm: the words of a plain-text file (a word line, then its
// meaning line) into the engine's current notebook, after its words or in
// their place. Tag holds the notebook's word count in decimal; an empty
// notebook is always replaced.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lexmain {

class FileToNoteForm final : public QDialog {
  Q_OBJECT
 public:
  explicit FileToNoteForm(QWidget* parent = nullptr);

  void btBrowse_Click();
  void btOk_Click();
  // One import each, with its report; the file path as the user chose it.
  void AppendNoteBook(const QString& file);
  void OverWriteNoteBook(const QString& file);

  QString Tag;
  QLineEdit* teFileName = nullptr;
  QRadioButton* opAppend = nullptr;
  QRadioButton* opOverWrite = nullptr;
  QPushButton* btBrowse = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;

 private:
  void import(const QString& file, bool append);
};

}  // namespace lexmain
