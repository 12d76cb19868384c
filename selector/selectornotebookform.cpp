/*
 * Lets the user pick one of the twelve notebooks. Each row carries the name stored under "book<i>"
 * or the default name, and the row stored in "CurrentNoteBook" is highlighted. `lsBook_Click`
 * makes the highlighted notebook current in the engine, opens and closes its tag file to count its
 * words, and keeps that count in `m_count`, `pnTotal` and `SelWordCount`. OK refuses an empty
 * notebook, sets the engine's review-notebook flag and writes id, word count and title to the
 * selector state. Cancel and Esc set `SelCancelled` to -1.
 */
#include "selector/selectornotebookform.h"

#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "selector/cmselectormain.h"
#include "selector/selectorlogic.h"
#include "suitekit/sidekit.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lexsel {

using namespace lexkit;

namespace {
void say(const char* text, lexor::MsgIcon icon = lexor::MsgIcon::None) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
}
// Notebook ids are "note0" to "note11"; the same string becomes `SelBookFile` and, in GBK, the
// engine's notebook id.
QString notebookId(int i) { return QStringLiteral("note%1").arg(i); }
}  // namespace

CSelectorNotebookForm::CSelectorNotebookForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSelectorNotebookForm"));
  setWindowTitle(QStringLiteral("学习笔记本"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(300, 312);

  Label1 = new QLabel(QStringLiteral("请选择要学习的笔记本："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(12, 8, 276, 20);
  lsBook = new QListWidget(this);
  lsBook->setObjectName(QStringLiteral("lsBook"));
  lsBook->setGeometry(12, 30, 276, 230);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Sunken);
  frame->setGeometry(12, 270, 100, 30);
  pnTotal = new QLabel(QStringLiteral("0"), frame);
  pnTotal->setObjectName(QStringLiteral("pnTotal"));
  pnTotal->setGeometry(4, 4, 60, 22);
  pnTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* words = new QLabel(QStringLiteral("词"), frame);
  words->setGeometry(70, 4, 24, 22);
  btOk = new QPushButton(QStringLiteral("确定"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setGeometry(124, 270, 78, 30);
  btOk->setDefault(true);
  btExit = new QPushButton(QStringLiteral("取消"), this);
  btExit->setObjectName(QStringLiteral("btExit"));
  btExit->setGeometry(210, 270, 78, 30);

  for (int i = 0; i < kNotebookCount; ++i)
    lsBook->addItem(notebookRow(i, GetUserSetting(QStringLiteral("book%1").arg(i), defaultNotebookName(i))));
  // Row 0 is counted first, so the count is set even when the stored current notebook is out of
  // range.
  lsBook->setCurrentRow(0);
  lsBook_Click();
  const int c = settingNumber(GetUserSetting(QStringLiteral("CurrentNoteBook"), QStringLiteral("0")));
  if (c >= 0 && c < kNotebookCount) {
    lsBook->setCurrentRow(c);
    lsBook_Click();
  }
  // Unlike the group dialog, this one is always marked ready, even when every notebook is empty.
  selectorState().SelDialogReady = 1;
  CenterForm(*this);

  // Signals are connected only after the initial rows are chosen; the calls above run
  // `lsBook_Click` directly instead.
  connect(lsBook, &QListWidget::currentRowChanged, this, [this] { lsBook_Click(); });
  connect(lsBook, &QListWidget::itemDoubleClicked, this, [this] { lsBook_DblClick(); });
  connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btExit, &QPushButton::clicked, this, [this] { btExit_Click(); });
}

void CSelectorNotebookForm::lsBook_Click() {
  const int row = lsBook->currentRow();
  if (row < 0) return;
  const std::string id = lexor::toGbk(notebookId(row));
  corvex::vcSetCurNoteBook(id);
  // The tag file is closed straight after counting, and a negative count is shown and stored as 0.
  const int n = corvex::vcOpenBookTagAndReturnNum(id);
  corvex::vcCloseBookTag();
  m_count = n < 0 ? 0 : n;
  pnTotal->setText(QString::number(m_count));
  selectorState().SelWordCount = m_count;
}

void CSelectorNotebookForm::btOk_Click() {
  SelectorState& s = selectorState();
  // `say` returns void, so `return say(...)` shows the message and leaves without closing the
  // dialog.
  if (m_count == 0) return say("该笔记本里没有单词.请选别的笔记本.");
  const int row = lsBook->currentRow();
  if (row < 0) return say("您必须选择一本笔记本.", lexor::MsgIcon::Warning);
  s.SelCancelled = 0;
  corvex::vcSetReviewNoteBookFlag(-1);
  s.SelWordCount = m_count;
  s.SelBookFile = notebookId(row);
  corvex::vcSetCurNoteBook(lexor::toGbk(s.SelBookFile));
  // The title is the row text, including its "<i+1>." prefix.
  s.SelBookTitle = lsBook->currentItem()->text();
  done(QDialog::Accepted);
}

void CSelectorNotebookForm::lsBook_DblClick() {
  // `SelWordCount` equals `m_count` here, since `lsBook_Click` sets both from the same count.
  if (selectorState().SelWordCount != 0) return btOk_Click();
  say("笔记本里没有单词!");
}

void CSelectorNotebookForm::btExit_Click() {
  selectorState().SelCancelled = -1;
  done(QDialog::Rejected);
}

// Esc and the close box are Cancel.
void CSelectorNotebookForm::reject() { btExit_Click(); }

}  // namespace lexsel
