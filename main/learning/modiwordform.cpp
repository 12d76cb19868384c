/*
 * Corrects one word of the current book. The constructor reads word ModifyWordNum through
 * BookIndex into the boxes and keeps its pronunciation in m_pron. btDict_Click may replace the
 * meaning, and for single words the pronunciation, from the dictionaries. btAdd_Click passes both
 * texts through fitEditedText and appends a new record to the book library. When the engine
 * reports the append, it points the word's index entry at BookLibEnd and sets BookIndexDirty. The
 * page form writes the index later.
 */
#include "main/learning/modiwordform.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/names.h"
#include "platform/services.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace lexmain {
namespace {
// The readers keep a word of up to 30 bytes whole and read the meaning from
// the first 98 bytes after the record's '$'.
constexpr std::size_t kWordBytes = 30;
constexpr std::size_t kRecordReadBytes = 98;

// Text up to the first CR or LF; a string without either comes back whole, and an empty one stays
// empty.
std::string firstLine(const std::string& s) {
  const auto end = s.find_first_of("\r\n");
  return end == std::string::npos ? s : s.substr(0, end);
}
}  // namespace

EditedText fitEditedText(const QString& word, const QString& meaning, const std::string& pron) {
  EditedText out;
  // The word is trimmed, turned to GBK, cut to its first line, sanitized, and cut at whole
  // characters to at most 30 bytes.
  out.word = lexor::gbkCut(lexor::sanitizeRecordText(firstLine(lexor::toGbk(word.trimmed()))), kWordBytes);
  std::string pronField = pron;
  // The pronunciation is bracketed unless it already starts with '[' and has two or more bytes: ""
  // becomes "[]", "ab" becomes "[ab]".
  if (pronField.size() < 2 || pronField.front() != '[') pronField = "[" + pronField + "]";
  const std::size_t used = out.word.size() + pronField.size();
  // The meaning gets what is left of the 98 read bytes after the word and bracketed pronunciation,
  // or 0 when they fill them. For example, a 10-byte word and "[abc]" leave 83.
  const std::size_t room = used < kRecordReadBytes ? kRecordReadBytes - used : 0;
  out.meaning = lexor::gbkCut(lexor::sanitizeRecordText(firstLine(lexor::toGbk(meaning.trimmed()))), room);
  return out;
}

ModiWordForm::ModiWordForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ModiWordForm"));
  setWindowTitle(QStringLiteral("修改单词"));
  // 324 by 343 pixels.
  resize(4860 / 15, 5145 / 15);
  auto* grid = new QGridLayout(this);
  auto* label2 = new QLabel(QStringLiteral("单词 (&W) ："), this);
  label2->setObjectName(QStringLiteral("Label2"));
  teWord = new QLineEdit(this);
  teWord->setObjectName(QStringLiteral("teWord"));
  // This limit counts characters while fitEditedText counts bytes, so a word of double-byte
  // characters can still be cut to 30 bytes.
  teWord->setMaxLength(30);
  teWord->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
  label2->setBuddy(teWord);
  btDict = new QPushButton(QStringLiteral("引用词典解释"), this);
  btDict->setObjectName(QStringLiteral("btDict"));
  auto* label4 = new QLabel(QStringLiteral("词义 (&M)："), this);
  label4->setObjectName(QStringLiteral("Label4"));
  teMean = new QTextEdit(this);
  teMean->setObjectName(QStringLiteral("teMean"));
  teMean->setAcceptRichText(false);
  teMean->setFont(QFont(QStringLiteral("宋体"), 12));
  label4->setBuddy(teMean);
  btAdd = new QPushButton(QStringLiteral("修改"), this);
  btAdd->setObjectName(QStringLiteral("btAdd"));
  btExit = new QPushButton(QStringLiteral("取 消"), this);
  btExit->setObjectName(QStringLiteral("btExit"));
  btNext = new QPushButton(QStringLiteral("下一个"), this);
  btNext->setObjectName(QStringLiteral("btNext"));
  btNext->hide();
  Label1 = new QLabel(
      QStringLiteral("词义编辑框里只有第一行的内容才被采用，所以您应该编辑需要的词义，将它们放在第一行。"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  grid->addWidget(label2, 0, 0);
  grid->addWidget(teWord, 0, 1);
  grid->addWidget(btDict, 0, 2);
  grid->addWidget(label4, 1, 0);
  grid->addWidget(teMean, 2, 0, 1, 3);
  grid->addWidget(btAdd, 3, 1);
  grid->addWidget(btExit, 3, 2);
  grid->addWidget(Label1, 4, 0, 1, 3);
  connect(btAdd, &QPushButton::clicked, this, &ModiWordForm::btAdd_Click);
  connect(btDict, &QPushButton::clicked, this, &ModiWordForm::btDict_Click);
  connect(btExit, &QPushButton::clicked, this, &QDialog::reject);
  // Enter in the word box neither replaces the typed meaning nor writes the record.
  KeepEnterHarmless(*this, nullptr);

  // Form_Load: the word as the book holds it.
  auto& g = globals();
  // An index outside BookIndex leaves both boxes and m_pron empty.
  if (g.ModifyWordNum >= 0 && g.ModifyWordNum < int(g.BookIndex.size())) {
    const std::int32_t p = g.BookIndex[g.ModifyWordNum];
    std::string word, meaning;
    corvex::vcGetEnglishWordFromBook(p, word);
    corvex::vcGetExplainFromBook(p, meaning);
    corvex::vcGetPronFromBook(p, m_pron);
    teWord->setText(lexor::fromGbk(CutAtNul(word)));
    teMean->setPlainText(lexor::fromGbk(CutAtNul(meaning)));
  }
  CenterForm(*this);
}

void ModiWordForm::btAdd_Click() {
  auto& g = globals();
  const QString w = teWord->text().trimmed();
  const QString m = teMean->toPlainText().trimmed();
  // Both texts must be non-empty after trimming; otherwise nothing is written and the dialog stays
  // open.
  if (w.isEmpty() || m.isEmpty()) {
    lexor::messages().show(QString::fromUtf8(kWordOrMeaningMissing));
    return;
  }
  EditedText text = fitEditedText(w, m, m_pron);
  // A flag of this edit alone: an earlier edit's success must not move this word.
  int appended = 0;
  const std::string book = lexor::toGbk(g.CurBookFile);
  const int r = corvex::vcAppendBookLibWord(book, text.meaning, m_pron, text.word, appended);
  // Only a reported append moves the word. Its index entry takes BookLibEnd, which still holds the
  // library end known before this append; it is updated just below.
  if (appended == 1) {
    g.BookIndex[g.ModifyWordNum] = g.BookLibEnd;
    g.BookIndexDirty = 1;
  }
  // The learning window goes on reading the library: open it again when the
  // engine could not, so it is never left closed.
  const int length = r > 0 ? r : corvex::vcOpenBookLib(book);
  // A failed reopen keeps the previous BookLibEnd.
  if (length > 0) g.BookLibEnd = length;
  if (appended != 1)
    lexor::messages().show(QString::fromUtf8(kEditNotStored), lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
  // The dialog closes whether or not the record got in, after the error message when it did not.
  accept();
}

// An empty word does nothing, not even clearing the meaning box.
void ModiWordForm::btDict_Click() {
  auto& g = globals();
  if (teWord->text().trimmed().isEmpty()) return;
  // The meaning is cleared first, so a lookup that finds nothing leaves the box empty.
  teMean->clear();
  const std::string w = lexor::toGbk(teWord->text().trimmed());
  // A phrase is looked up in the phrase dictionary, which gives no pronunciation, so m_pron keeps
  // the book's.
  if (corvex::vcIsExpress(lexor::toGbk(teWord->text())) == 1) {
    std::string meaning;
    if (ktcomm::vcCmGetDictExpMean(g.PhraseDict, w, meaning) > 0) teMean->setPlainText(lexor::fromGbk(meaning));
    return;
  }
  std::string meaning, pron;
  if (ktcomm::vcCmGetDictMeanAndPron(g.WordDict, w, meaning, pron) > 0) {
    teMean->setPlainText(lexor::fromGbk(meaning));
    // The found pronunciation is stored with the record when btAdd_Click appends it.
    m_pron = pron;
  }
}

}  // namespace lexmain
