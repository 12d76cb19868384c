/*
 * Builds the fixed-layout book dialog and loads it from the user settings in the constructor. The
 * saved class is highlighted, its titles are listed and the saved title is highlighted; each
 * highlight refreshes the word count. btOk_Click writes the chosen book id, title and word count
 * into the selector state. When the count is zero and the dialog has not been shown, btOk_Click
 * shows it with Cancel disabled instead. Cancel, Escape and the close box all end in
 * btCancel_Click, which does nothing while Cancel is disabled.
 */
#include "selector/selectorbookform.h"

#include "engine/bookcatalogue.h"
#include "engine/vcapi/vc_base.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "selector/cmselectormain.h"
#include "selector/selectorlogic.h"
#include "suitekit/sidekit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lexsel {

using namespace lexkit;

namespace cat = corvex::catalogue;

CSelectorBookForm::CSelectorBookForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSelectorBookForm"));
  setWindowTitle(QStringLiteral("请选择一本书"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(460, 330);

  auto* frClass = new QGroupBox(QStringLiteral("类别"), this);
  frClass->setGeometry(8, 6, 190, 270);
  lsClass = new QListWidget(frClass);
  lsClass->setObjectName(QStringLiteral("lsClass"));
  lsClass->setGeometry(8, 20, 174, 242);
  auto* frBook = new QGroupBox(QStringLiteral("请选一本书"), this);
  frBook->setGeometry(204, 6, 248, 270);
  lsBook = new QListWidget(frBook);
  lsBook->setObjectName(QStringLiteral("lsBook"));
  lsBook->setGeometry(8, 20, 232, 242);

  Label1 = new QLabel(QStringLiteral("本书有"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(12, 290, 44, 22);
  pnTotal = new QLabel(QStringLiteral("0"), this);
  pnTotal->setObjectName(QStringLiteral("pnTotal"));
  pnTotal->setGeometry(56, 290, 60, 22);
  pnTotal->setAlignment(Qt::AlignCenter);
  pnTotal->setStyleSheet(QStringLiteral("color: #ff0000; font-weight: bold;"));
  Label2 = new QLabel(QStringLiteral("词"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(118, 290, 24, 22);
  btOk = new QPushButton(QStringLiteral("确定"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setGeometry(256, 286, 90, 30);
  btOk->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(356, 286, 90, 30);

  // lsBook's row signal is connected before loading, but lsClass's only at the end. The initial
  // class highlight is therefore followed by one explicit lsClass_Click.
  connect(lsBook, &QListWidget::currentRowChanged, this, [this] { lsBook_Click(); });
  connect(lsBook, &QListWidget::itemDoubleClicked, this, [this] { btOk_Click(); });
  connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });

  // Load.
  selectorState().SelCancelled = 0;
  // Cleared at load; SelectBook puts back the caller's flag if the choice is cancelled.
  corvex::vcSetReviewNoteBookFlag(0);
  lsClass->addItems(cat::bookClassCaptions());
  const int c = settingNumber(GetUserSetting(QStringLiteral("BookClassIdx"), QStringLiteral("1")));
  // A saved class outside 0 to kBookClassCount - 1 falls back to the user book class.
  lsClass->setCurrentRow(c >= 0 && c < cat::kBookClassCount ? c : cat::kUserBookClass);
  lsClass_Click();
  CenterForm(*this);
  connect(lsClass, &QListWidget::currentRowChanged, this, [this] { lsClass_Click(); });
}

void CSelectorBookForm::lsClass_Click() {
  const int t = settingNumber(GetUserSetting(QStringLiteral("BookIdx"), QStringLiteral("0")));
  const int c = lsClass->currentRow();
  // Signals are blocked while the list is rebuilt, so lsBook_Click runs only through the explicit
  // calls below.
  lsBook->blockSignals(true);
  lsBook->clear();
  if (c == cat::kUserBookClass) {
    corvex::vcSetReviewNoteBookFlag(0);
    selectorState().SelCancelled = 0;
    // User books come from the bdclib folder beside the current folder.
    lsBook->addItems(userBookTitles(QDir::current().filePath(QStringLiteral("../bdclib"))));
  } else {
    lsBook->addItems(cat::bookTitles(c));
    // If the class has no titles, lsBook_Click returns at once and this 0 stays.
    pnTotal->setText(QStringLiteral("0"));
  }
  // Title 0 is highlighted first, then the saved title position, which
  // applies to whichever class is highlighted; each highlight counts.
  lsBook->setCurrentRow(0);
  lsBook_Click();
  // Example: a saved title 3 in a class of 5 titles highlights row 0, then row 3; a saved 3 in a
  // class of 2 titles stays on row 0.
  if (t > 0 && t < lsBook->count()) {
    lsBook->setCurrentRow(t);
    lsBook_Click();
  }
  lsBook->blockSignals(false);
}

QString CSelectorBookForm::bookIdOfSelection() const {
  const int c = lsClass->currentRow();
  const int t = lsBook->currentRow();
  const QString entry = lsBook->currentItem() ? lsBook->currentItem()->text() : QString();
  // The id is built from the class row, the title row and the title's text; the text is empty when
  // no item is current.
  return cat::bookId(c, t, entry);
}

void CSelectorBookForm::lsBook_Click() {
  if (lsBook->currentRow() < 0) return;
  const QString id = bookIdOfSelection();
  const int words = corvex::vcGetBookWordNum(lexor::toGbk(id));
  // A negative count from the engine is shown and kept as 0, which makes btOk_Click refuse the
  // book.
  m_count = words < 0 ? 0 : words;
  pnTotal->setText(QString::number(m_count));
  // For user books, the raw count, which may be negative, is passed together with the tag file's
  // count.
  if (lsClass->currentRow() == cat::kUserBookClass)
    dropStaleUserRecords(QDir::currentPath(), id, words, corvex::vcGetBookWordNumFromTagFile(lexor::toGbk(id)));
}

void CSelectorBookForm::runModal() {
  // m_shown lets btOk_Click tell an unseen confirmation apart from a click inside the shown
  // dialog.
  m_shown = true;
  lexor::dialogs().exec(*this);
  m_shown = false;
}

void CSelectorBookForm::btOk_Click() {
  SelectorState& s = selectorState();
  if (m_count > 0) {
    if (lsBook->currentRow() < 0) {
      lexor::messages().show(QStringLiteral("您必须选择一本书."), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
      return;
    }
    s.SelCancelled = 0;
    corvex::vcSetReviewNoteBookFlag(0);
    s.SelBookFile = bookIdOfSelection();
    s.SelWordCount = m_count;
    s.SelBookTitle = lsBook->currentItem()->text();
    // Ends exec when the dialog is shown; on the unseen path it only sets the result.
    done(QDialog::Accepted);
    return;
  }
  // Unseen confirmation of a book without words: the dialog is shown with Cancel disabled, so it
  // can end only through btOk_Click with a book that has words.
  if (!m_shown) {
    // Takes back one level of override cursor before the dialog waits for the user.
    QApplication::restoreOverrideCursor();
    btCancel->setEnabled(false);
    runModal();
    return;
  }
  // Inside the shown dialog, a book without words only gets a message, and the dialog stays open.
  lexor::messages().show(QStringLiteral("没有单词，不能学习。请选其他的书。"));
}

void CSelectorBookForm::btCancel_Click() {
  // Escape and the close box both route here, so this guard covers them too.
  if (!btCancel->isEnabled()) return;
  selectorState().SelCancelled = -1;
  done(QDialog::Rejected);
}

// Esc and the close box cancel, as the Cancel button does; while Cancel is
// disabled (a book with words must be chosen) they do nothing.
void CSelectorBookForm::reject() { btCancel_Click(); }

void CSelectorBookForm::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open while Cancel is disabled.
  if (!btCancel->isEnabled()) {
    event->ignore();
    return;
  }
  event->accept();
  btCancel_Click();
}

}  // namespace lexsel
