/*
 * Dialog that loads a plain text file into the engine's current notebook, either appended after
 * its words or replacing them. The file name comes only from the browse dialog. Tag, read as a
 * number, decides whether there is anything to keep: at 0 the import always replaces and asks
 * nothing. Otherwise the radio buttons choose, and a replace must be confirmed first. import opens
 * the meaning library and sets the review-notebook flag to 0 around the engine call, then restores
 * both and reports how many words went in and which lines were left out.
 */
#include "filetonoteform.h"

#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "notebooklogic.h"
#include "notebookwidgets.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain {

using namespace notebookui;

namespace {

// Every button here is 100 by 30 pixels; only its place differs.
QPushButton* pushButton(QWidget* parent, const char* name, const char* caption, int x, int y) {
  return notebookui::pushButton(parent, name, caption, QRect(x, y, 100, 30));
}

}  // namespace

FileToNoteForm::FileToNoteForm(QWidget* parent) : QDialog(parent) {
  fixedDialog(*this, QStringLiteral("FileToNoteForm"), QStringLiteral("将文件中的单词送入笔记本"), 480, 300);
  auto* lbFile = new QLabel(QStringLiteral("文件名："), this);
  lbFile->setGeometry(16, 18, 70, 24);
  teFileName = new QLineEdit(this);
  teFileName->setObjectName(QStringLiteral("teFileName"));
  // Disabled so the name can only be set through 浏览.
  teFileName->setEnabled(false);
  teFileName->setGeometry(86, 16, 260, 28);
  btBrowse = pushButton(this, "btBrowse", "浏  览", 360, 15);
  // Enter after a file was chosen (the focus still on 浏览) means 确定.
  btBrowse->setAutoDefault(false);
  auto* frame = new QGroupBox(QStringLiteral("装入方式："), this);
  frame->setObjectName(QStringLiteral("frMode"));
  frame->setGeometry(16, 56, 448, 60);
  opAppend = new QRadioButton(QStringLiteral("添加到原笔记本后面"), frame);
  opAppend->setObjectName(QStringLiteral("opAppend"));
  opAppend->setGeometry(12, 26, 200, 24);
  opOverWrite = new QRadioButton(QStringLiteral("覆盖原笔记本内容"), frame);
  opOverWrite->setObjectName(QStringLiteral("opOverWrite"));
  opOverWrite->setGeometry(230, 26, 200, 24);
  auto* hint = new QLabel(QStringLiteral("   注意：文件格式必须是纯文本文件, 一行英文单词一行中文解释。没有解释时系统会试图自动补上解释。"
                                         "每行不能超过60字符。文件中不能也不需要有音标。"),
                          this);
  hint->setObjectName(QStringLiteral("lbHint"));
  hint->setWordWrap(true);
  hint->setGeometry(16, 126, 448, 80);
  btOk = pushButton(this, "btOk", "确  定", 140, 240);
  btCancel = pushButton(this, "btCancel", "取  消", 270, 240);
  connect(btBrowse, &QPushButton::clicked, this, [this] { btBrowse_Click(); });
  okCancel(*this, btOk, btCancel, [this] { btOk_Click(); });
  // Appending is the default way.
  opAppend->setChecked(true);
  CenterForm(*this);
}

void FileToNoteForm::btBrowse_Click() {
  const QString folder = QDir::currentPath();
  const QString chosen =
      lexor::dialogs().openFileName(this, QStringLiteral("选择要装入的文件"), folder, QStringLiteral("*.txt"));
  // An empty name means the dialog was cancelled. A name that is just the filter text itself is
  // not taken either.
  if (!chosen.isEmpty() && chosen != QLatin1String("*.txt") && chosen != QLatin1String("*.TXT"))
    teFileName->setText(chosen);
  // Whatever the file dialog did, the user folder stays current.
  QDir::setCurrent(folder);
}

void FileToNoteForm::btOk_Click() {
  const QString file = teFileName->text().trimmed();
  if (file.isEmpty()) {
    lexor::messages().show(QStringLiteral("您还没有指定文件,按“浏览”按钮选一个文件。"));
    return;
  }
  // QString::toInt gives 0 for text that is no number, so such a Tag is handled like a count of 0.
  const int count = Tag.trimmed().toInt();
  // Appending happens only when the append way is chosen and the count is not 0. Every other case,
  // including a count of 0 with append chosen, goes to the replace path.
  if (!opOverWrite->isChecked() && count != 0) {
    AppendNoteBook(file);
  } else {
    // A confirmation is asked only when there are words to lose, and Cancel is the default. Any
    // answer but Ok returns and leaves the dialog open.
    if (count != 0 && lexor::messages().show(QStringLiteral("笔记本中原有的单词将全部丢失!继续吗?"),
                                             lexor::MsgButtons::OkCancelDefaultCancel) != lexor::MsgAnswer::Ok)
      return;
    OverWriteNoteBook(file);
  }
  accept();
}

void FileToNoteForm::AppendNoteBook(const QString& file) { import(file, true); }
void FileToNoteForm::OverWriteNoteBook(const QString& file) { import(file, false); }

void FileToNoteForm::import(const QString& file, bool append) {
  // The engine returns -1 when the meaning library cannot be opened; in that case nothing is
  // imported.
  if (corvex::vcOpenMeanLib(kMeaningLibrary) == -1) {
    lexor::messages().show(QStringLiteral("词义词库文件打开错误."));
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The review-notebook flag is 0 while the file is read, and is set back to the global
  // ReviewNoteBookFlag afterwards.
  corvex::vcSetReviewNoteBookFlag(0);
  LexorGlobals& g = globals();
  const std::string path = lexor::toGbk(file);
  // A replace writes the notebook's three files anew beside the old ones and
  // swaps them in together: a failure leaves the old notebook whole.
  corvex::LinesNotTaken notTaken;
  // notTaken collects the counts of skipped lines that the message reads after the import.
  const corvex::ImportAids aids{&g.PhraseDict, &notTaken};
  const corvex::VcReport r =
      append ? corvex::vcAppendFileToNoteBook(g.WordDict, path, corvex::TextSource::UserFile, aids)
             : corvex::vcConvertFileToNoteBook(g.WordDict, path, corvex::TextSource::UserFile, aids);
  corvex::vcCloseMeanLib();
  corvex::vcSetReviewNoteBookFlag(g.ReviewNoteBookFlag);
  QApplication::restoreOverrideCursor();
  showReport(r);
  // A result of -1 is a failure, so only the report is shown.
  if (r.result == -1) return;
  // A positive result is the number of words stored; for example 12 gives a message naming 12. A
  // result of 0 says the file held no words.
  QString text = r.result > 0 ? QStringLiteral("文件里的%1个单词成功存入笔记本！").arg(r.result)
                              : QStringLiteral("文件里没有单词。");
  // What was left out, and why, so that the learner can mend the file.
  if (notTaken.notEnglish > 0)
    text += QStringLiteral("\n有%1行不是英文单词或词组，没有装入。").arg(notTaken.notEnglish);
  if (notTaken.noMeaning > 0)
    text += QStringLiteral("\n有%1个单词或词组的下一行不是解释，词典里也查不到解释，没有装入。").arg(notTaken.noMeaning);
  // A single message box carries the count and both kinds of skipped lines together.
  lexor::messages().show(text);
}

}  // namespace lexmain
