/*
 * Runs the book dialog, which lists book classes in lsClass and their titles in lsBook and shows
 * the word count of the selected book. Form_Load restores the saved class and book through
 * restoreChoice. Clicking a class refills the titles; clicking a title sets SelectedBookId,
 * SelectedWordCount and PagesPerGroup. OK passes the selection to acceptBook, which writes the
 * current-book globals and the three user settings that the next load reads back. savedSelection
 * repeats the load's choice without widgets, so RestoreSavedBook can skip the dialog when the
 * saved book has words. globals().SelectCancelled is set to -1 on load and cancel, and to 0 by
 * acceptBook.
 */
#include "selectbookform.h"

#include "areacommands.h"
#include "bookchoice.h"
#include "bookrecordsfit.h"
#include "booktitles.h"
#include "cmlexorcommon.h"
#include "common/fileops.h"
#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_frame.h"
#include "engine/vcapi/vc_base_tags.h"
#include "lexorglobals.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "vantorcommon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace lexmain {

namespace {
// Buttons are not auto-default, so Enter only presses the button made default with setDefault
// (btOk).
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

// User books live in the bdclib folder next to the current folder, one level up.
QString bookFolder() { return lexor::resolvePath(QDir::current().filePath(QStringLiteral("../bdclib"))); }

// What OK confirms: the book in the lists, as the dialog shows it selected.
struct BookSelection {
  // classIdx and row are the list rows. id is the book identifier from bookId, and count is its
  // word count, with -1 already mapped to 0.
  int classIdx = 0;
  int row = 0;
  bool userBook = false;
  QString id;
  int count = 0;
  QString title;
};

// OK on a selected book that has words: it becomes the current book and the
// user's saved choice.
void acceptBook(const BookSelection& c) {
  LexorGlobals& g = globals();
  const int classIdx = c.classIdx;
  g.ShowGradeEnabled = 0;
  // The root and category classes use a database file in the current folder. It is copied once
  // from ../bdclib when absent, and the owner gets read and write permission on the copy.
  if (classIdx == kRootBookClass || classIdx == kCategoryBookClass) {
    g.IsRootBook = 1;
    g.RootLibId = classIdx == kRootBookClass ? 4 : 5;
    const QString lib = classIdx == kRootBookClass ? QStringLiteral("root.mdb") : QStringLiteral("FLC.mdb");
    if (!QFile::exists(lexor::resolvePath(lib))) {
      ktcomm::vcCopyFile(lexor::toGbk(lexor::resolvePath(QStringLiteral("../bdclib/") + lib)), lexor::toGbk(lib));
      QFile::setPermissions(lib, QFile::permissions(lib) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
  } else {
    g.IsRootBook = 0;
  }
  // ShowGradeEnabled is reset above and set again only for user books in rows 0, 1 and 10. Every
  // other book leaves it at 0.
  if (c.userBook) {
    // Another user may have appended words to the book or made it anew:
    // records of words that are gone go only when the learner agrees.
    settleUserBookRecords(c.id, c.title, c.count);
    const int row = c.row;
    g.ShowGradeEnabled = (row == 0 || row == 1 || row == 10) ? -1 : 0;
  }
  // The flag is cleared both in the globals and in the engine, so the two agree.
  g.ReviewNoteBookFlag = 0;
  corvex::vcSetReviewNoteBookFlag(0);
  g.CurBookFile = c.id;
  g.BookWordCount = c.count;
  g.CurBookClassIdx = classIdx;
  g.CurBookIdx = c.row;
  // These keys, BookClassIdx, BookIdx and CurBookIdxName, are the ones savedSelection and
  // Form_Load read back.
  SaveUserSetting(QStringLiteral("BookClassIdx"), QString::number(g.CurBookClassIdx));
  SaveUserSetting(QStringLiteral("BookIdx"), QString::number(g.CurBookIdx));
  g.SelectCancelled = 0;
  g.CurBookTitle = c.title;
  SaveUserSetting(QStringLiteral("CurBookIdxName"), g.CurBookFile);
}

// The saved choice as the dialog's load selects it, without the dialog;
// nullopt when the dialog would have no book selected.
std::optional<BookSelection> savedSelection() {
  const QStringList userTitles = listUserBookTitles(bookFolder());
  SavedChoice saved;
  // The defaults (class 1, book 0, empty id) are the same as in Form_Load, so both pick the same
  // book.
  saved.classIdx = GetUserSetting(QStringLiteral("BookClassIdx"), QStringLiteral("1")).toInt();
  saved.bookIdx = GetUserSetting(QStringLiteral("BookIdx"), QStringLiteral("0")).toInt();
  saved.id = GetUserSetting(QStringLiteral("CurBookIdxName"), QString());
  const ChoicePos pos = restoreChoice(saved, userTitles);
  const QStringList classes = bookClassCaptions();
  if (pos.classIdx < 0 || pos.classIdx >= classes.size()) return std::nullopt;
  BookSelection c;
  c.classIdx = pos.classIdx;
  c.userBook = classes[pos.classIdx] == QString::fromUtf8(kUserBookClassCaption);
  // The titles are built exactly as lsClass_Click builds the list. An empty user class yields one
  // placeholder title, so row 0 stays in range there.
  const QStringList titles = !c.userBook        ? bookTitles(pos.classIdx)
                             : userTitles.isEmpty() ? QStringList{QString::fromUtf8(kNoUserBook)}
                                                    : userTitles;
  if (pos.bookIdx < 0 || pos.bookIdx >= titles.size()) return std::nullopt;
  c.row = pos.bookIdx;
  c.title = titles[pos.bookIdx];
  // User books are identified with kUserBookClass instead of their list row, as lsBook_Click does.
  c.id = bookId(c.userBook ? kUserBookClass : pos.classIdx, c.row, c.title);
  const int n = corvex::vcGetBookWordNum(lexor::toGbk(c.id));
  // An unknown book (-1) counts as 0 words, so RestoreSavedBook opens the dialog for it.
  c.count = n == -1 ? 0 : n;
  return c;
}
}  // namespace

SelectBookForm::SelectBookForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SelectBookForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  buildControls();
  Form_Load();
}

void SelectBookForm::buildControls() {
  const QFont listFont(QStringLiteral("宋体"), 12);
  lsClass = new QListWidget(this);
  lsClass->setObjectName(QStringLiteral("lsClass"));
  lsClass->setFont(listFont);
  lsBook = new QListWidget(this);
  lsBook->setObjectName(QStringLiteral("lsBook"));
  lsBook->setFont(listFont);
  // The title list has a grey background as a fixed style sheet, apart from the palette.
  lsBook->setStyleSheet(QStringLiteral("QListWidget { background: #d4d0c8; }"));
  pnTotal = makeLabel(this, QStringLiteral("pnTotal"), QStringLiteral("0"));
  pnTotal->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  pnTotal->setAlignment(Qt::AlignCenter);

  btOk = makeButton(this, QStringLiteral("btOk"), QStringLiteral("学习本书"));
  btOk->setDefault(true);
  btSetGroupPages = makeButton(this, QStringLiteral("btSetGroupPages"), QStringLiteral("设定每组页数"));
  btPresetDegree = makeButton(this, QStringLiteral("btPresetDegree"), QStringLiteral("批量设置陌生程度"));
  btRecover = makeButton(this, QStringLiteral("btRecover"), QStringLiteral("删除本书学习记录"));
  btDelete = makeButton(this, QStringLiteral("btDelete"), QStringLiteral("删除本书"));
  Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("添加一本书"));
  btCancel = makeButton(this, QStringLiteral("btCancel"), QStringLiteral("返  回"));

  Frame3 = new QGroupBox(QStringLiteral("两本书通过加减运算生成新书"), this);
  Frame3->setObjectName(QStringLiteral("Frame3"));
  auto* frame = new QVBoxLayout(Frame3);
  // Each of the two slots gets a label, a button that takes the selected book, and a hint label
  // that later shows the book's title.
  const char* hints[2] = {"选一本书后按上方按钮指定书本1", "选一本书后按上方按钮指定书本2"};
  for (int i = 0; i < 2; ++i) {
    frame->addWidget(makeLabel(Frame3, i == 0 ? QStringLiteral("Label7") : QStringLiteral("Label8"),
                               QStringLiteral("书本%1：").arg(i + 1)));
    btSetBook[i] = makeButton(Frame3, QStringLiteral("btSetBook(%1)").arg(i), QStringLiteral("指定书本%1").arg(i + 1));
    lbTwobook[i] = makeLabel(Frame3, QStringLiteral("lbTwobook(%1)").arg(i), QString::fromUtf8(hints[i]));
    lbTwobook[i]->setStyleSheet(QStringLiteral("background: white;"));
    lbTwobook[i]->setWordWrap(true);
    frame->addWidget(btSetBook[i]);
    frame->addWidget(lbTwobook[i]);
    // i is captured by value, so each button reports its own slot.
    connect(btSetBook[i], &QPushButton::clicked, this, [this, i] { btSetBook_Click(i); });
  }
  auto* mode = new QGroupBox(QStringLiteral("新书生成方式："), Frame3);
  mode->setObjectName(QStringLiteral("Frame2"));
  auto* modeLayout = new QVBoxLayout(mode);
  rbGenMode[0] = new QRadioButton(QStringLiteral("书本1加书本2"), mode);
  rbGenMode[1] = new QRadioButton(QStringLiteral("书本1减书本2"), mode);
  for (int i = 0; i < 2; ++i) {
    rbGenMode[i]->setObjectName(QStringLiteral("rbGenMode(%1)").arg(i));
    modeLayout->addWidget(rbGenMode[i]);
  }
  // Adding is checked at the start, and btNewBook_Click subtracts only when rbGenMode[1] is
  // checked.
  rbGenMode[0]->setChecked(true);
  frame->addWidget(mode);
  frame->addWidget(makeLabel(Frame3, QStringLiteral("Label4"), QStringLiteral("请输入新书名：")));
  teNewBook = new QLineEdit(Frame3);
  teNewBook->setObjectName(QStringLiteral("teNewBook"));
  teNewBook->setFont(QFont(QStringLiteral("宋体"), 10));
  frame->addWidget(teNewBook);
  btNewBook = makeButton(Frame3, QStringLiteral("btNewBook"), QStringLiteral("生成新书"));
  btUsage = makeButton(Frame3, QStringLiteral("btUsage"), QStringLiteral("用法说明"));
  auto* row = new QHBoxLayout;
  row->addWidget(btNewBook);
  row->addWidget(btUsage);
  frame->addLayout(row);
  auto* note = makeLabel(Frame3, QStringLiteral("Label6"),
                         QStringLiteral("    生成新书所需时间较长，可能要几分钟，请耐心等待。"));
  note->setWordWrap(true);
  frame->addWidget(note);

  auto* lists = new QHBoxLayout;
  // The stretch factors 3:4:3 share the width between the class list, the title list with its
  // count, and the merge frame.
  lists->addWidget(lsClass, 3);
  auto* middle = new QVBoxLayout;
  middle->addWidget(lsBook);
  auto* total = new QHBoxLayout;
  total->addStretch();
  Label2 = makeLabel(this, QStringLiteral("Label2"), QString::fromUtf8(kBookHasWords));
  Label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("词"));
  total->addWidget(Label2);
  total->addWidget(pnTotal);
  total->addWidget(Label3);
  total->addStretch();
  middle->addLayout(total);
  lists->addLayout(middle, 4);
  lists->addWidget(Frame3, 3);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {btOk, btSetGroupPages, btPresetDegree, btRecover, btDelete, Command1, btCancel})
    buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addLayout(buttons);
  resize(880, 560);

  connect(lsClass, &QListWidget::currentRowChanged, this, [this] { lsClass_Click(); });
  connect(lsBook, &QListWidget::currentRowChanged, this, [this] { lsBook_Click(); });
  // A double-click confirms the book just as OK does, including the refusal of an empty book.
  connect(lsBook, &QListWidget::itemDoubleClicked, this, [this] { btOk_Click(); });
  connect(btOk, &QPushButton::clicked, this, &SelectBookForm::btOk_Click);
  connect(btCancel, &QPushButton::clicked, this, &SelectBookForm::btCancel_Click);
  connect(btNewBook, &QPushButton::clicked, this, &SelectBookForm::btNewBook_Click);
  connect(btUsage, &QPushButton::clicked, this, &SelectBookForm::btUsage_Click);
  connect(btDelete, &QPushButton::clicked, this, &SelectBookForm::btDelete_Click);
  connect(btRecover, &QPushButton::clicked, this, &SelectBookForm::btRecover_Click);
  connect(btPresetDegree, &QPushButton::clicked, this, &SelectBookForm::btPresetDegree_Click);
  connect(btSetGroupPages, &QPushButton::clicked, this, &SelectBookForm::btSetGroupPages_Click);
  connect(Command1, &QPushButton::clicked, this, &SelectBookForm::Command1_Click);
}

void SelectBookForm::Form_Load() {
  SetProductCaption(*this);
  LexorGlobals& g = globals();
  // This is the value for the current book. lsBook_Click replaces it with the value for whichever
  // book ends up selected.
  g.PagesPerGroup = GetUserSetting(g.CurBookFile + QStringLiteral("GroupPageNum"), QStringLiteral("5")).toInt();
  // Any books set for merging in an earlier run are forgotten. TwoBookTitles is left as it is.
  TwoBookIds = {};
  // Set before anything else, so that closing the dialog without OK leaves the choice marked as
  // cancelled.
  g.SelectCancelled = -1;
  m_userTitles = listUserBookTitles(bookFolder());
  SavedChoice saved;
  saved.classIdx = GetUserSetting(QStringLiteral("BookClassIdx"), QStringLiteral("1")).toInt();
  saved.bookIdx = GetUserSetting(QStringLiteral("BookIdx"), QStringLiteral("0")).toInt();
  saved.id = GetUserSetting(QStringLiteral("CurBookIdxName"), QString());
  const ChoicePos pos = restoreChoice(saved, m_userTitles);
  // Signals are blocked so setting the row does not run lsClass_Click as well. It then runs once,
  // explicitly, after the row is set.
  lsClass->blockSignals(true);
  lsClass->addItems(bookClassCaptions());
  lsClass->setCurrentRow(pos.classIdx);
  lsClass->blockSignals(false);
  lsClass_Click();
  // If pos.bookIdx differs from the row 0 that lsClass_Click chose, the row signal runs
  // lsBook_Click too. The explicit call covers the case where the row is already 0 and no signal
  // fires.
  lsBook->setCurrentRow(pos.bookIdx);
  lsBook_Click();
  // Pages per group are set by the page-learning area's dialog.
  btSetGroupPages->setEnabled(hasAreaCommand(QStringLiteral("GroupPageForm")));
  CenterForm(*this);
}

bool SelectBookForm::selectedIsUserBook() const {
  const QListWidgetItem* item = lsClass->currentItem();
  // A user book is recognized by the caption of the selected class, not by its row.
  return item && item->text() == QString::fromUtf8(kUserBookClassCaption);
}

QString SelectBookForm::selectedTitle() const {
  const QListWidgetItem* item = lsBook->currentItem();
  return item ? item->text() : QString();
}

void SelectBookForm::lsClass_Click() {
  // Signals are blocked while the titles are cleared and refilled, so lsBook_Click does not run on
  // rows that are half built.
  lsBook->blockSignals(true);
  lsBook->clear();
  if (selectedIsUserBook()) {
    // User titles are read from disk again each time, so books made or deleted elsewhere show up.
    m_userTitles = listUserBookTitles(bookFolder());
    if (m_userTitles.isEmpty()) {
      lsBook->addItem(QString::fromUtf8(kNoUserBook));
      btDelete->setEnabled(false);
    } else {
      lsBook->addItems(m_userTitles);
      btDelete->setEnabled(true);
    }
  } else {
    btDelete->setEnabled(false);
    const int classIdx = lsClass->currentRow();
    const QStringList titles = bookTitles(classIdx);
    lsBook->addItems(titles);
    // A title the shipped data does not fill is listed greyed, so that it is
    // not taken for a book with words.
    for (int row = 0; row < titles.size(); ++row) {
      // A count of -1 marks a title whose files are missing. Books with data, even with 0 words,
      // stay in normal color.
      if (corvex::vcGetBookWordNum(lexor::toGbk(bookId(classIdx, row, titles[row]))) != -1) continue;
      QListWidgetItem* item = lsBook->item(row);
      item->setForeground(Qt::gray);
      item->setToolTip(QString::fromUtf8(kBookNotInstalled));
    }
    pnTotal->setText(QStringLiteral("0"));
  }
  lsBook->blockSignals(false);
  // A list that is not empty always gets row 0. lsBook_Click is called explicitly in case the row
  // signal does not fire.
  lsBook->setCurrentRow(0);
  lsBook_Click();
}

void SelectBookForm::lsBook_Click() {
  LexorGlobals& g = globals();
  const int row = lsBook->currentRow();
  // With no row, the previous SelectedBookId and SelectedWordCount stay as they were.
  if (row < 0) return;
  SelectedBookId = bookId(selectedIsUserBook() ? kUserBookClass : lsClass->currentRow(), row, selectedTitle());
  const int n = corvex::vcGetBookWordNum(lexor::toGbk(SelectedBookId));
  SelectedWordCount = n == -1 ? 0 : n;
  pnTotal->setText(QString::number(SelectedWordCount));
  // A shipped title without its files says so instead of "本书有 0 词".
  const bool notInstalled = n == -1 && !selectedIsUserBook();
  Label2->setText(QString::fromUtf8(notInstalled ? kBookNotInstalled : kBookHasWords));
  pnTotal->setVisible(!notInstalled);
  Label3->setVisible(!notInstalled);
  // The learning-record delete button is enabled only when the book's .pag file exists.
  btRecover->setEnabled(QFile::exists(lexor::resolvePath(SelectedBookId + QStringLiteral(".pag"))));
  g.PagesPerGroup = GetUserSetting(SelectedBookId + QStringLiteral("GroupPageNum"), QStringLiteral("5")).toInt();
}

void SelectBookForm::runModal() {
  // m_modal is true only during exec. btOk_Click uses it to tell the modal dialog from the silent
  // run in RestoreSavedBook.
  m_modal = true;
  lexor::dialogs().exec(*this);
  m_modal = false;
}

void SelectBookForm::btOk_Click() {
  // For an empty book outside a modal run, the dialog opens modally and Cancel is disabled. Inside
  // the run, OK only explains and waits for another choice.
  if (SelectedWordCount == 0) {
    if (m_modal) {
      // A missing index and an empty one are the same to the learner.
      lexor::messages().show(QString::fromUtf8(kMsgNoWordsToLearn));
      return;
    }
    // Any wait cursor is removed before the learner is asked.
    QApplication::restoreOverrideCursor();
    btCancel->setEnabled(false);
    runModal();
    return;
  }
  if (lsBook->currentRow() < 0) {
    lexor::messages().show(QString::fromUtf8(kMsgMustChooseBook), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    return;
  }
  acceptBook({lsClass->currentRow(), lsBook->currentRow(), selectedIsUserBook(), SelectedBookId,
              SelectedWordCount, selectedTitle()});
  unloadSelf(QDialog::Accepted);
}

void SelectBookForm::btCancel_Click() {
  // This marks the choice as cancelled even after an earlier acceptBook.
  globals().SelectCancelled = -1;
  unloadSelf(QDialog::Rejected);
}

void SelectBookForm::closeEvent(QCloseEvent* event) {
  // The window closes, and SelectCancelled keeps whatever Form_Load or acceptBook left in it.
  event->accept();
  unloadSelf(QDialog::Rejected);
}

void SelectBookForm::unloadSelf(int result) {
  // unloaded() reports this flag to callers.
  m_unloaded = true;
  QDialog::done(result);
}

void RestoreSavedBook(QWidget* parent) {
  // The usual case needs no dialog: the saved book is found and has words.
  // Without words the dialog is loaded and asks, as its OK does.
  const std::optional<BookSelection> c = savedSelection();
  // A saved book with words is accepted silently. PagesPerGroup is loaded the same way
  // lsBook_Click loads it for a selected book.
  if (c && c->count != 0) {
    LexorGlobals& g = globals();
    g.SelectCancelled = -1;
    g.PagesPerGroup = GetUserSetting(c->id + QStringLiteral("GroupPageNum"), QStringLiteral("5")).toInt();
    acceptBook(*c);
    return;
  }
  // The dialog is built on the stack, and its load selects the same book. Because that book has no
  // words, btOk_Click runs it modally, and the dialog is destroyed on return.
  SelectBookForm form(parent);
  form.btOk_Click();
}

}  // namespace lexmain
