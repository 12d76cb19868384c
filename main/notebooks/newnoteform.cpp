/*
 * Lets the user pick one of the twelve notebooks to learn, and opens the notebook management
 * dialogs on it. The constructor builds the widgets, fills the list, selects the remembered row
 * and marks every notebook in use. Each change of selection goes through lsBook_Click, which
 * points the engine's current notebook at that row and refreshes m_count and the count label.
 * After a management dialog closes, lsBook_Click runs again, so the count shows what the dialog
 * changed. Learning writes the chosen notebook into the globals and accepts. Return, Esc, the
 * close box, or destruction without closing run returnSteps and then closingSteps; m_closed keeps
 * the closing steps to a single run.
 */
#include "newnoteform.h"

#include "addwdform.h"
#include "common/system.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "filetonoteform.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "notebookdialogs.h"
#include "notebooklogic.h"
#include "notebookwidgets.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "sortform.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lexmain {

using namespace notebookui;

namespace {

// Every management button is 110 by 30 pixels, placed at (x, y) in its parent.
QPushButton* button(QWidget* parent, const char* name, const char* caption, int x, int y) {
  return pushButton(parent, name, caption, QRect(x, y, 110, 30));
}

}  // namespace

NewNoteForm::NewNoteForm(QWidget* parent) : QDialog(parent) {
  build();
  LexorGlobals& g = globals();
  // Read before anything here can change CurBookFile, because returnSteps always puts this value
  // back.
  m_openedBookFile = g.CurBookFile;
  g.SelectCancelled = 0;
  for (int i = 0; i < kNotebooks; ++i) lsBook->addItem(notebookItem(i));
  lsBook->setCurrentRow(0);
  // Row 0 is selected first, so a missing or invalid remembered setting still leaves a selection
  // with its count shown.
  lsBook_Click();
  bool ok = false;
  // For example, a setting of "3 " trims to 3 and selects the row "4."; a setting of "12" or "abc"
  // fails the checks, and row 0 stays selected.
  const int remembered = GetUserSetting(QStringLiteral("CurrentNoteBook"), QStringLiteral("0")).trimmed().toInt(&ok);
  if (ok && remembered >= 0 && remembered < kNotebooks) {
    lsBook->setCurrentRow(remembered);
    lsBook_Click();
  }
  // openNotebookWindow reset this to 0 before constructing the window, and runs the window only
  // when it finds 1 here.
  g.FormLoadOk = 1;
  // When a notebook is already being learned, its index and file are kept so that Return can
  // restore them after the dialogs have moved the engine's notebook.
  if (g.ReviewNoteBookFlag == -1) {
    m_notebookMode = true;
    m_savedIndex = g.CurNotebookIndex;
    m_savedFile = g.CurBookFile;
  }
  // Every notebook stays marked in use while this window is open; closingSteps clears the marks
  // again.
  for (int i = 0; i < kNotebooks; ++i) setNotebookInUse(i, true);
  CenterForm(*this);
}

NewNoteForm::~NewNoteForm() {
  // A window destroyed without being closed leaves the state as Return does.
  if (!m_closed) {
    // returnSteps must run first, because closingSteps reads CurBookFile, and returnSteps resets
    // it.
    returnSteps();
    closingSteps();
  }
}

void NewNoteForm::build() {
  fixedDialog(*this, QStringLiteral("NewNoteForm"), QStringLiteral("您的笔记本"), 520, 400);

  frBooks = new QGroupBox(QStringLiteral("请选一本笔记本"), this);
  frBooks->setObjectName(QStringLiteral("frBooks"));
  frBooks->setGeometry(10, 10, 250, 380);
  lsBook = new QListWidget(frBooks);
  lsBook->setObjectName(QStringLiteral("lsBook"));
  lsBook->setGeometry(10, 24, 230, 300);
  auto* before = new QLabel(QStringLiteral("该笔记本共有:"), frBooks);
  before->setGeometry(10, 340, 100, 24);
  pnTotal = new QLabel(frBooks);
  pnTotal->setObjectName(QStringLiteral("pnTotal"));
  pnTotal->setGeometry(100, 340, 60, 24);
  pnTotal->setAlignment(Qt::AlignCenter);
  pnTotal->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  auto* after = new QLabel(QStringLiteral("词"), frBooks);
  after->setGeometry(162, 340, 30, 24);

  btLearnThis = button(this, "btLearnThis", "学习选中的笔记本", 280, 20);
  // Widened past the 110 by 30 size that button() gives.
  btLearnThis->setGeometry(280, 20, 230, 34);
  frManage = new QGroupBox(QStringLiteral("管理功能"), this);
  frManage->setObjectName(QStringLiteral("frManage"));
  frManage->setGeometry(270, 66, 240, 270);
  btRename = button(frManage, "btRename", "改 名 字", 10, 24);
  btAddWord = button(frManage, "btAddWord", "添加单词", 125, 24);
  btClear = button(frManage, "btClear", "全部删除", 10, 70);
  btImportFile = button(frManage, "btImportFile", "装入文件", 125, 70);
  btMerge = button(frManage, "btMerge", "合  并", 10, 116);
  btCopy = button(frManage, "btCopy", "拷  贝", 125, 116);
  btConvert = button(frManage, "btConvert", "转换成书", 10, 162);
  btSort = button(frManage, "btSort", "排  序", 125, 162);
  btRepair = button(frManage, "btRepair", "数据修复", 10, 208);
  btHelp = button(this, "btHelp", "帮  助", 280, 350);
  btExit = button(this, "btExit", "返  回", 400, 350);

  // Keys move the selection as clicks do: the engine's notebook and the
  // count always follow the list.
  connect(lsBook, &QListWidget::itemClicked, this, [this] { lsBook_Click(); });
  connect(lsBook, &QListWidget::currentRowChanged, this, [this] { lsBook_Click(); });
  connect(lsBook, &QListWidget::itemDoubleClicked, this, [this] { lsBook_DblClick(); });
  connect(btLearnThis, &QPushButton::clicked, this, [this] { btLearnThis_Click(); });
  connect(btRename, &QPushButton::clicked, this, [this] { btRename_Click(); });
  connect(btAddWord, &QPushButton::clicked, this, [this] { btAddWord_Click(); });
  connect(btClear, &QPushButton::clicked, this, [this] { btClear_Click(); });
  connect(btImportFile, &QPushButton::clicked, this, [this] { btImportFile_Click(); });
  connect(btMerge, &QPushButton::clicked, this, [this] { btMerge_Click(); });
  connect(btCopy, &QPushButton::clicked, this, [this] { btCopy_Click(); });
  connect(btConvert, &QPushButton::clicked, this, [this] { btConvert_Click(); });
  connect(btSort, &QPushButton::clicked, this, [this] { btSort_Click(); });
  connect(btRepair, &QPushButton::clicked, this, [this] { btRepair_Click(); });
  connect(btHelp, &QPushButton::clicked, this, [this] { btHelp_Click(); });
  connect(btExit, &QPushButton::clicked, this, [this] { btExit_Click(); });
}

int NewNoteForm::selectedNotebook() const {
  const int row = lsBook->currentRow();
  // A current row with no current item, or a row outside 0 to 11, counts as no selection.
  return lsBook->currentItem() && row >= 0 && row < kNotebooks ? row : -1;
}

void NewNoteForm::lsBook_Click() {
  const int i = selectedNotebook();
  if (i < 0) return;
  // The engine's notebook follows the row before the count is read. m_count is the value that the
  // learn, double-click and sort handlers test.
  corvex::vcSetCurNoteBook(lexor::toGbk(notebookId(i)));
  m_count = notebookWordCount(i);
  pnTotal->setText(QString::number(m_count));
}

void NewNoteForm::lsBook_DblClick() {
  // A double click on a selected notebook that has words is the same as Learn. With no selection
  // or an empty notebook, it only shows the message.
  if (selectedNotebook() >= 0 && m_count > 0) return btLearnThis_Click();
  say("笔记本里没有单词!");
}

void NewNoteForm::btLearnThis_Click() {
  const int i = selectedNotebook();
  if (i < 0) {
    say("您必须选择一本笔记本.", lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    return;
  }
  // m_count comes from the most recent lsBook_Click.
  if (m_count == 0) {
    say("该笔记本里没有单词.");
    return;
  }
  // Every word of the notebook needs its tag before the review window reads
  // them; a tag file that does not fit the index is fitted first.
  const int fitted = fitNotebookTags(i);
  // -1 means that fitNotebookTags could not write the fitted tag file.
  if (fitted < 0) {
    say("笔记本数据有错误，无法学习。请先进行数据修复。", lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    return;
  }
  // The tag file was rewritten, so the count is read again and can differ from the one shown
  // before.
  if (fitted > 0) {
    m_count = notebookWordCount(i);
    pnTotal->setText(QString::number(m_count));
    if (m_count == 0) {
      say("该笔记本里没有单词.");
      return;
    }
  }
  LexorGlobals& g = globals();
  g.BookWordCount = m_count;
  // Both the program's flag and the engine's flag are set to -1, so the notebook's files are
  // opened under the name "note<i>".
  g.ReviewNoteBookFlag = -1;
  corvex::vcSetReviewNoteBookFlag(-1);
  g.CurBookFile = notebookId(i);
  g.CurNotebookIndex = i;
  corvex::vcSetCurNoteBook(lexor::toGbk(g.CurBookFile));
  setNotebookInUse(i, true);
  // The title is the list text, such as "3.name".
  g.CurBookTitle = lsBook->item(i)->text();
  // The next time the window opens, it selects this notebook.
  SaveUserSetting(QStringLiteral("CurrentNoteBook"), QString::number(i));
  // returnSteps is not run here, so CurBookFile stays "note<i>". closingSteps therefore keeps this
  // notebook marked in use.
  closeWindow(QDialog::Accepted);
  // The main window reads 0 here as "a notebook was chosen".
  g.SelectCancelled = 0;
}

void NewNoteForm::returnSteps() {
  LexorGlobals& g = globals();
  // Only when the window opened during notebook learning is the saved notebook restored in the
  // engine and the globals. Otherwise SelectCancelled -1 tells the main window that nothing was
  // chosen.
  if (g.ReviewNoteBookFlag == -1 && m_notebookMode) {
    g.CurNotebookIndex = m_savedIndex;
    g.CurBookFile = m_savedFile;
    corvex::vcSetCurNoteBook(lexor::toGbk(m_savedFile));
    // The dialogs may have changed the notebook being learned.
    g.BookWordCount = notebookWordCount(m_savedFile);
  } else {
    g.SelectCancelled = -1;
  }
  // This runs in both cases, so CurBookFile always leaves as it was when the window opened.
  g.CurBookFile = m_openedBookFile;
}

void NewNoteForm::btExit_Click() {
  // After the window has closed once, a second Return does nothing.
  if (m_closed) return;
  returnSteps();
  closeWindow(QDialog::Rejected);
}

// Esc and the close box go through returnSteps instead of ending the dialog directly.
void NewNoteForm::reject() { btExit_Click(); }

void NewNoteForm::closeWindow(int result) {
  // The in-use flags are written before done() ends exec, so the caller sees them already settled.
  closingSteps();
  QDialog::done(result);
}

void NewNoteForm::closingSteps() {
  if (!m_closed) {
    m_closed = true;
    // Every notebook is marked free, then only the notebook being learned is marked in use again.
    for (int i = 0; i < kNotebooks; ++i) setNotebookInUse(i, false);
    const LexorGlobals& g = globals();
    if (g.ReviewNoteBookFlag == -1) {
      const QString file = g.CurBookFile;
      bool ok = false;
      // For example, "note7" gives mid(4) = "7", so notebook 7 stays in use. "note12" is out of
      // range, and a book file not starting with "note" is skipped.
      const int n = file.mid(4).toInt(&ok);
      if (file.startsWith(QStringLiteral("note")) && ok && n >= 0 && n < kNotebooks) setNotebookInUse(n, true);
    }
  }
}

void NewNoteForm::btClear_Click() {
  const int i = selectedNotebook();
  if (i < 0) return;
  if (say("真的要删除这本笔记本中的所有单词?", lexor::MsgButtons::OkCancelDefaultCancel) == lexor::MsgAnswer::Ok) {
    // The engine's notebook is set again just before the delete, so the delete applies to the
    // selected row.
    corvex::vcSetCurNoteBook(lexor::toGbk(notebookId(i)));
    corvex::vcDeleteNoteBook();
  }
  // The count is refreshed even when the user cancels.
  lsBook_Click();
}

void NewNoteForm::btRepair_Click() {
  const int i = selectedNotebook();
  if (i < 0) return;
  if (say("当笔记本数据确实有错误，无法使用时，才需要进行恢复，否则不应进行恢复。立即开始恢复吗？",
          lexor::MsgButtons::YesNoDefaultNo) != lexor::MsgAnswer::Yes)
    return;
  // The engine's recover call returns -1 on failure; any other value is reported as success.
  say(corvex::vcRecoverNoteBook(i) == -1 ? "笔记本数据恢复失败" : "笔记本数据恢复成功");
}

void NewNoteForm::btRename_Click() {
  const int i = selectedNotebook();
  if (i < 0) return;
  LexorGlobals& g = globals();
  // The index is passed to renameForm through the globals. renameForm sets NotebookRenamed to -1
  // only when it stored a name.
  g.RenameNotebookIndex = i;
  g.NotebookRenamed = 0;
  {
    renameForm dialog(this);
    lexor::dialogs().exec(dialog);
  }
  if (g.NotebookRenamed == -1)
    lsBook->item(i)->setText(notebookItemText(g.RenameNotebookIndex, g.NewNotebookName));
}

void NewNoteForm::btAddWord_Click() {
  const int i = selectedNotebook();
  if (i < 0) return;
  // AddWdForm adds to the engine's current notebook, so that notebook is set to the selection
  // first.
  corvex::vcSetCurNoteBook(lexor::toGbk(notebookId(i)));
  {
    AddWdForm dialog(i, this);
    lexor::dialogs().exec(dialog);
  }
  lsBook_Click();
}

void NewNoteForm::btImportFile_Click() {
  const int i = selectedNotebook();
  if (i < 0) return;
  corvex::vcSetCurNoteBook(lexor::toGbk(notebookId(i)));
  {
    FileToNoteForm dialog(this);
    // FileToNoteForm reads the current count from Tag. For example, an empty notebook passes "0"
    // and is always replaced.
    dialog.Tag = QString::number(m_count);
    lexor::dialogs().exec(dialog);
  }
  lsBook_Click();
}

// The copy dialog chooses its own two notebooks, so no selection is needed. The refresh afterwards
// covers the case where the selected notebook was the target.
void NewNoteForm::btCopy_Click() {
  {
    CopyForm dialog(this);
    lexor::dialogs().exec(dialog);
  }
  lsBook_Click();
}

// The merge dialog also chooses its own pair, and the count is refreshed the same way afterwards.
void NewNoteForm::btMerge_Click() {
  {
    MergeForm dialog(this);
    lexor::dialogs().exec(dialog);
  }
  lsBook_Click();
}

void NewNoteForm::btSort_Click() {
  const int i = selectedNotebook();
  if (i < 0) return;
  // Sorting needs a selected notebook that holds words, judged by the count last shown.
  if (m_count == 0) {
    say("该笔记本里没有单词.");
    return;
  }
  SortForm dialog(i, this);
  lexor::dialogs().exec(dialog);
}

void NewNoteForm::btConvert_Click() {
  // Conversion is not done from this window; the message only points to the main window.
  say("您应该在有鲜花图案的主界面上,选学一本笔记本后，点“转换成书”按钮来将笔记本转换成书。");
}

void NewNoteForm::btHelp_Click() {
  // The help page path is built from AppPath with the notebook anchor, then converted to code page
  // 936 for the engine.
  ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("/doc/lexor2003help.htm#selectnotebook")));
}

}  // namespace lexmain
