// The book dialog's commands on books and their records.
#include "bookrecordsfit.h"
#include "areacommands.h"
#include "bookchoice.h"
#include "bookrecordforms.h"
#include "booktitles.h"
#include "common/system.h"
#include "engine/vcapi/vc_roots.h"
#include "engine/vcapi/vc_userbooks.h"
#include "lexorglobals.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "selectbookform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain {

namespace {
// Shows a fixed UTF-8 message with only an OK button. Without an icon argument no icon is shown.
void say(const char* text, lexor::MsgIcon icon = lexor::MsgIcon::None) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
}
}  // namespace

int SelectBookForm::ownedRootLib() const {
  // Returns 4 or 5 for the root and category classes, the values acceptBook stores in RootLibId,
  // and 0 for every other class.
  if (selectedIsUserBook()) return 0;
  const int c = lsClass->currentRow();
  return c == kRootBookClass ? 4 : c == kCategoryBookClass ? 5 : 0;
}

void SelectBookForm::btSetBook_Click(int index) {
  // An index outside 0..1, or no selected row, does nothing. The slot takes SelectedBookId as
  // lsBook_Click last set it.
  if (index < 0 || index > 1 || lsBook->currentRow() < 0) return;
  TwoBookTitles[index] = selectedTitle();
  TwoBookIds[index] = SelectedBookId;
  lbTwobook[index]->setText(TwoBookTitles[index]);
}

void SelectBookForm::btNewBook_Click() {
  QString name;
  // An empty refusal means the books and the name were accepted. The name to use is then written
  // into name.
  const QString refusal = newBookRefusal(TwoBookIds[0], TwoBookIds[1], teNewBook->text(), &name);
  if (!refusal.isEmpty()) {
    lexor::messages().show(refusal);
    if (!TwoBookIds[0].isEmpty() && !TwoBookIds[1].isEmpty() && TwoBookIds[0] != TwoBookIds[1])
      teNewBook->setFocus();
    return;
  }
  const bool existed = userBookExists(QDir::current().filePath(QStringLiteral("../bdclib")), name);
  // Overwriting an existing book needs a Yes, and No is the default. On No, the name is selected
  // so the learner can retype it.
  if (existed && lexor::messages().show(QString::fromUtf8(kMsgBookExists), lexor::MsgButtons::YesNoDefaultNo,
                                        lexor::MsgIcon::Question) != lexor::MsgAnswer::Yes) {
    teNewBook->selectAll();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const NewBookOutcome out = makeUserBook(TwoBookIds[0], TwoBookIds[1], name, rbGenMode[1]->isChecked());
  QApplication::restoreOverrideCursor();
  // A new book is added to the list only when the user class is shown. The first one replaces the
  // placeholder entry and enables Delete.
  if (out.made && !existed && selectedIsUserBook()) {
    // The first user book replaces the "空" entry.
    if (m_userTitles.isEmpty()) {
      lsBook->blockSignals(true);
      lsBook->clear();
      lsBook->blockSignals(false);
      btDelete->setEnabled(true);
    }
    m_userTitles << name;
    lsBook->addItem(name);
  }
  // A book written over the one selected: its count is read anew.
  if (out.made && existed && selectedIsUserBook()) lsBook_Click();
  // The maker's messages are shown after the list is updated.
  for (const QString& m : out.messages) lexor::messages().show(m);
}

void SelectBookForm::btUsage_Click() {
  ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("/doc/lexor2003help.htm#bookaddsub")));
}

void SelectBookForm::Command1_Click() { say(kMsgCannotAddBook); }

void SelectBookForm::btDelete_Click() {
  const int row = lsBook->currentRow();
  // The m_userTitles check stops the placeholder entry from being treated as a book.
  if (!selectedIsUserBook() || row < 0 || m_userTitles.isEmpty()) return;
  const QString title = selectedTitle();
  // A book that could not be deleted stays listed, as it stays on disk.
  if (!deleteUserBookFiles(lexor::resolvePath(QDir::current().filePath(QStringLiteral("../bdclib"))),
                           QDir::currentPath(), title))
    return;
  btCancel->setEnabled(false);
  // m_userTitles and the list have the same rows, so the same index removes the title from both.
  m_userTitles.removeAt(row);
  lsBook->blockSignals(true);
  delete lsBook->takeItem(row);
  if (lsBook->count() == 0) {
    lsBook->addItem(QString::fromUtf8(kNoUserBook));
    btDelete->setEnabled(false);
    SelectedWordCount = 0;
  }
  lsBook->blockSignals(false);
  // The selection keeps its row, or moves up when the last row was removed. For example, deleting
  // row 2 of 3 selects row 1.
  lsBook->setCurrentRow(row < lsBook->count() ? row : lsBook->count() - 1);
  lsBook_Click();
}

void SelectBookForm::btRecover_Click() {
  LexorGlobals& g = globals();
  if (lsBook->currentRow() < 0) return say(kMsgMustChooseBook, lexor::MsgIcon::Warning);
  if (SelectedWordCount == 0) return say(kMsgPointless);
  // The root library is worked out before the dialog, from the class that is selected now.
  const int rootLib = ownedRootLib();
  // RecoverBookChoice is set to -1 before the dialog. If it is still -1 afterwards, the dialog was
  // closed without a choice.
  g.RecoverBookChoice = -1;
  RecoverBookForm dialog(this);
  dialog.label1->setText(QStringLiteral("    该操作将删除 [") + selectedTitle() +
                         QStringLiteral("] 的学习记录，但批注信息不会丢失"));
  lexor::dialogs().exec(dialog);
  if (g.RecoverBookChoice == -1) return;
  if (corvex::vcRecoverBook(lexor::toGbk(SelectedBookId), g.RecoverBookChoice) == -1)
    return say(kMsgRecoverFailed);
  // Degrees and all: records the learner kept aside for other words of the book go too.
  if (g.RecoverBookChoice == 1 && !removeKeptBookRecords(SelectedBookId)) return say(kMsgRecoverFailed);
  if (rootLib != 0) corvex::vcClearRootLib(rootLib);
  // The records are gone, so the button stays disabled until lsBook_Click finds a .pag file again.
  btRecover->setEnabled(false);
}

void SelectBookForm::btPresetDegree_Click() {
  LexorGlobals& g = globals();
  if (lsBook->currentRow() < 0) return say(kMsgMustChooseBook, lexor::MsgIcon::Warning);
  if (SelectedWordCount == 0) return say(kMsgPointless);
  // As with recovery, -1 after the dialog means no degree was chosen. A Yes is still needed before
  // the engine presets the degrees.
  g.PresetDegreeChoice = -1;
  PresetDegreeForm dialog(this);
  lexor::dialogs().exec(dialog);
  if (g.PresetDegreeChoice == -1) return;
  if (lexor::messages().show(QString::fromUtf8(kMsgPresetAsk), lexor::MsgButtons::YesNoDefaultNo,
                             lexor::MsgIcon::Question) != lexor::MsgAnswer::Yes)
    return;
  const int r = corvex::vcPresetDegree(lexor::toGbk(SelectedBookId), g.PresetDegreeChoice);
  say(r == -1 ? kMsgPresetFailed : kMsgPresetDone);
}

void SelectBookForm::btSetGroupPages_Click() {
  // The group-page dialog gets the book through the global GroupPageBookId, because the area
  // command takes only a name.
  globals().GroupPageBookId = SelectedBookId;
  runAreaCommand(QStringLiteral("GroupPageForm"));
}

}  // namespace lexmain
