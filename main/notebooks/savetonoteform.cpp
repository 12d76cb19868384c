/*
 * Stores a set of words in a notebook picked from a list of kNotebooks entries. openSaveToNote
 * copies the shared SaveToNoteTag into Tag and calls applyTag before the modal run, so the heading
 * and the mode frame match the source. Each row change refreshes m_count and pnTotal through
 * lsBook_Click. OK sends "FromMenu" to bookToNotebook, which converts the whole current book;
 * every other tag goes to transferToNotebook, which feeds kTransferFile to the engine, then
 * deletes it, and uses m_count to choose between appending and converting.
 */
#include "savetonoteform.h"

#include "common/fileops.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "engine/vcapi/vc_text_print.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "main/shell/vantorcommon.h"
#include "notebooklogic.h"
#include "notebookwidgets.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace lexmain {

using namespace notebookui;

namespace {


}  // namespace

SaveToNoteForm::SaveToNoteForm(QWidget* parent) : QDialog(parent) {
  fixedDialog(*this, QStringLiteral("SaveToNoteForm"), QStringLiteral("您的笔记本"), 300, 440);
  lbSave = new QLabel(QStringLiteral("当前陌生程度范围内的单词存入："), this);
  lbSave->setObjectName(QStringLiteral("lbSave"));
  lbSave->setGeometry(16, 10, 270, 24);
  lsBook = new QListWidget(this);
  lsBook->setObjectName(QStringLiteral("lsBook"));
  lsBook->setGeometry(16, 38, 268, 230);
  Label2 = new QLabel(QStringLiteral("该笔记本共"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(16, 276, 90, 24);
  pnTotal = new QLabel(this);
  pnTotal->setObjectName(QStringLiteral("pnTotal"));
  pnTotal->setGeometry(106, 276, 60, 24);
  pnTotal->setStyleSheet(QStringLiteral("color: red;"));
  Label1 = new QLabel(QStringLiteral("词"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(170, 276, 30, 24);
  frMode = new QGroupBox(QStringLiteral("存人方式"), this);
  frMode->setObjectName(QStringLiteral("frMode"));
  frMode->setGeometry(16, 306, 268, 60);
  opAppend = new QRadioButton(QStringLiteral("添加"), frMode);
  opAppend->setObjectName(QStringLiteral("opAppend"));
  opAppend->setGeometry(20, 26, 100, 24);
  opOverWrite = new QRadioButton(QStringLiteral("覆盖"), frMode);
  opOverWrite->setObjectName(QStringLiteral("opOverWrite"));
  opOverWrite->setGeometry(140, 26, 100, 24);
  btOk = pushButton(this, "btOk", "确定", QRect(40, 386, 90, 32));
  Command1 = pushButton(this, "Command1", "取消", QRect(170, 386, 90, 32));
  connect(lsBook, &QListWidget::currentRowChanged, this, [this] { lsBook_Click(); });
  connect(lsBook, &QListWidget::itemDoubleClicked, this, [this] { btOk_Click(); });
  okCancel(*this, btOk, Command1, [this] { btOk_Click(); });

  CenterForm(*this);
  // Row 0 is selected and lsBook_Click is called directly, so m_count and pnTotal already hold
  // notebook 0's count when the dialog opens; transferToNotebook reads m_count without refreshing
  // it.
  for (int n = 0; n < kNotebooks; ++n) lsBook->addItem(notebookItem(n));
  lsBook->setCurrentRow(0);
  opAppend->setChecked(true);
  lsBook_Click();
}

// Any other tag, such as "FromReview", keeps the constructor's heading and the visible
// append/overwrite frame; the whole-book path never reads opAppend or opOverWrite, so its frame is
// hidden.
void SaveToNoteForm::applyTag() {
  if (Tag == QLatin1String("FromCard")) {
    lbSave->setText(QStringLiteral("卡片堆的单词存入:"));
  } else if (Tag == QLatin1String("FromMenu")) {
    lbSave->setText(QStringLiteral("书中全部单词存入："));
    frMode->setVisible(false);
  }
}

void SaveToNoteForm::lsBook_Click() {
  const int n = lsBook->currentRow();
  if (n < 0) return;
  m_count = corvex::vcTmpGetNoteBookWordNum(lexor::toGbk(notebookId(n)));
  pnTotal->setText(QStringLiteral(" %1").arg(m_count));
}

void SaveToNoteForm::btOk_Click() {
  const int n = lsBook->currentRow();
  if (n < 0) return;
  LexorGlobals& g = globals();
  // The refusal leaves the dialog open with nothing stored, so another notebook can be picked.
  if (g.ReviewNoteBookFlag == -1 && n == g.CurNotebookIndex) {
    say(QStringLiteral("不能把单词存入正在学的笔记本"));
    return;
  }
  if (Tag == QLatin1String("FromMenu")) {
    if (lexor::messages().show(QStringLiteral("该操作会把笔记本中原有的单词都删除，继续吗？"), lexor::MsgButtons::YesNoDefaultNo) ==
        lexor::MsgAnswer::Yes) {
      bookToNotebook(n);
      accept();
    }
  } else if (transferToNotebook(n)) {
    accept();
  }
  // transferToNotebook may have made notebook n the engine's current notebook; with the flag at -1
  // this sets it back to CurBookFile, and it runs even when nothing was stored.
  if (g.ReviewNoteBookFlag == -1) corvex::vcSetCurNoteBook(lexor::toGbk(g.CurBookFile));
}

void SaveToNoteForm::bookToNotebook(int n) {
  LexorGlobals& g = globals();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string book = lexor::toGbk(g.CurBookFile);
  const int words = corvex::vcConvertBookToNote(book, n);
  bool degreesKept = true;
  // The book's degrees go onto the notebook only after the conversion
  // succeeded, and only when they fit its words one for one; a failed
  // conversion leaves the notebook as it was.
  if (words > 0 && RetainDegrees) {
    const int tagCount = corvex::vcOpenBookTagAndReturnNum(book);
    // Header plus one zero-filled long per word, with a negative count clamped: a count of 30
    // gives kTagHeaderLongs + 30 longs, and -1 gives just the header.
    std::vector<std::int32_t> tags(static_cast<std::size_t>(corvex::kTagHeaderLongs + std::max(tagCount, 0)), 0);
    if (tagCount > 0) corvex::vcReadWordTagThenCloseTag(tags);
    corvex::vcCloseBookTag();
    // A write result of 0 counts as success; on a count mismatch nothing is written and
    // degreesKept stays true.
    if (tagCount == words) degreesKept = corvex::vcWriteWordTagFile(lexor::toGbk(notebookId(n)), tags, words) == 0;
  }
  QApplication::restoreOverrideCursor();
  // words is the engine's count of converted words, 0 meaning failure; 25 shows "25个单词存入笔记本。",
  // followed by the warning only when the tag write failed.
  if (words != 0) {
    say(QStringLiteral("%1个单词存入笔记本。").arg(words));
    if (!degreesKept) say(QStringLiteral("笔记本标志文件写失败"), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
  } else {
    say(QStringLiteral("笔记本转存失败。可能是磁盘空间不足等原因。"));
  }
}

bool SaveToNoteForm::transferToNotebook(int n) {
  LexorGlobals& g = globals();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (Tag == QLatin1String("FromReview")) {
    // The library positions of the review list, in list order; a list entry
    // outside the book is passed over.
    std::vector<std::int32_t> positions;
    const auto listCount = static_cast<std::size_t>(std::max(g.ListWordCount, 0));
    // Each WordList entry indexes BookIndex: ListWordCount 3, WordList {5, -1, 2} and a BookIndex
    // of 4 entries give positions {BookIndex[2]}. The loop also stops at WordList's end.
    for (std::size_t i = 0; i < listCount && i < g.WordList.size(); ++i) {
      const std::int32_t w = g.WordList[i];
      if (w >= 0 && static_cast<std::size_t>(w) < g.BookIndex.size()) positions.push_back(g.BookIndex[w]);
    }
    if (corvex::vcCreatePrintFile(kTransferFile, positions, 3) == -3) {
      QApplication::restoreOverrideCursor();
      say(QStringLiteral("笔记本存入发生错误."), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
      return false;
    }
  }
  corvex::vcSetCurNoteBook(lexor::toGbk(notebookId(n)));
  // An empty target (m_count 0) is always converted, whatever button is checked; appending happens
  // only into a notebook that has words and only with overwrite not chosen.
  const bool append = m_count != 0 && !opOverWrite->isChecked();
  if (corvex::vcOpenMeanLib(kMeaningLibrary) == -1) {
    QApplication::restoreOverrideCursor();
    say(QStringLiteral("词义词库文件打开错误."));
    return false;
  }
  // The transfer file is the engine's own, GBK.
  const corvex::VcReport r = append ? corvex::vcAppendFileToNoteBook(g.WordDict, kTransferFile, corvex::TextSource::Gbk)
                                    : corvex::vcConvertFileToNoteBook(g.WordDict, kTransferFile, corvex::TextSource::Gbk);
  corvex::vcCloseMeanLib();
  QApplication::restoreOverrideCursor();
  showReport(r);
  // Deleted whether the store succeeded or failed, so each store needs a freshly written transfer
  // file.
  ktcomm::vcUnlink(kTransferFile);
  if (r.result <= 0) {
    say(QStringLiteral("笔记本存入发生错误.也许磁盘空间不够."), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    // Re-reads the target's count so pnTotal and m_count show the notebook as it now stands.
    lsBook_Click();
    return false;
  }
  say(QStringLiteral("%1个单词成功存入笔记本！").arg(r.result));
  return true;
}

void openSaveToNote() {
  SaveToNoteForm form(forms().main);
  form.Tag = globals().SaveToNoteTag;
  form.applyTag();
  lexor::dialogs().exec(form);
}

}  // namespace lexmain
