#pragma once
// Corrects the spelling and meaning of word ModifyWordNum of the current book:
// the corrected record is appended to the book library and the word's index
// entry points at it (written when the learning window closes).
#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;
class QTextEdit;
class QLabel;

namespace lexmain {

inline constexpr char kWordOrMeaningMissing[] = "词义或单词缺少。";
inline constexpr char kEditNotStored[] = "修改没有保存：书本词库文件写不进去。";

// The word and meaning as they go into the record: characters the record
// format reserves replaced, the meaning cut at its first line end, and both
// cut (at whole characters) so that the readers, which read a fixed span of
// the record, see all of it.
struct EditedText {
  std::string word;
  std::string meaning;
};
EditedText fitEditedText(const QString& word, const QString& meaning, const std::string& pron);

class ModiWordForm final : public QDialog {
  Q_OBJECT
 public:
  explicit ModiWordForm(QWidget* parent = nullptr);
  QLineEdit* teWord;
  QTextEdit* teMean;
  QPushButton* btDict;
  QPushButton* btAdd;
  QPushButton* btExit;
  QPushButton* btNext;
  QLabel* Label1;

  void btAdd_Click();
  void btDict_Click();
  const std::string& editPron() const { return m_pron; }

 private:
  std::string m_pron;  // EditPronBuf: stored with the corrected word
};

}  // namespace lexmain
