// The book and notebook choices: catalogue ids, user books, stale records,
// the unseen run, cancels, notebook rows and refusals.
#include "selectorfixture.h"

#include "engine/bookcatalogue.h"
#include "selector/selectorbookform.h"
#include "selector/selectorlogic.h"
#include "selector/selectornotebookform.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lexsel::test {
namespace {

namespace cat = corvex::catalogue;

// Creates the file, or empties it, and fills it with `bytes` zero bytes. ASSERT_TRUE inside this
// void helper only returns from the helper, so the calling test goes on after a failed open.
void touch(const QString& path, int bytes = 0) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(bytes, '\0'));
}

// A catalogue id joins the class and title numbers with 'b', as in 13 and 6 giving "13b6". Class 0
// is the user class: the name is trimmed of outer spaces only, so the inner space of "my words"
// stays, and it gets the "zj" prefix.
TEST(SelectorCatalogue, BookIds) {
  EXPECT_EQ(cat::bookId(13, 6, QString()), QStringLiteral("13b6"));
  EXPECT_EQ(cat::bookId(1, 0, QString()), QStringLiteral("1b0"));
  EXPECT_EQ(cat::bookId(0, 3, QStringLiteral("  my words ")), QStringLiteral("zjmy words"));
  EXPECT_EQ(cat::bookClassCaptions().size(), 19);
  EXPECT_EQ(cat::bookTitles(2).value(5), QStringLiteral("新版新概念第二册"));
}

// With an empty book folder the list holds just the placeholder "空". Of the six names, only those
// that start with "zj", have more after it and have no extension count, and the prefix is dropped.
// So "zjabc" and "zjverbs" remain, while "zj.x", "zjabc.lib", "zjold.bak" and "1b0" are left out.
TEST_F(SelectorTest, UserBooksAreTheExtensionlessZjEntries) {
  EXPECT_EQ(userBookTitles(prog->bookFolder()), QStringList{QStringLiteral("空")});
  for (const char* name : {"zjabc", "zjabc.lib", "zjverbs", "zj.x", "1b0", "zjold.bak"})
    touch(prog->bookFolder() + QLatin1Char('/') + QLatin1String(name));
  EXPECT_EQ(userBookTitles(prog->bookFolder()), (QStringList{QStringLiteral("abc"), QStringLiteral("verbs")}));
}

TEST_F(SelectorTest, StaleRecordsOfAUserBookGoOnlyWhenItsIndexHasWords) {
  struct Case {
    const char* what;
    int indexWords;  // -1: no index; 0: an empty index
    int tagWords;    // -1: no tag file
    bool dropped;
  } cases[] = {
      {"tag made for 40 of 41 words", 41, 40, true},
      {"tag made for all 41 words", 41, 41, false},
      {"no tag file: pages and dates go", 41, -1, true},
      {"empty index keeps the records", 0, 40, false},
      {"missing index keeps the records", -1, 40, false},
  };
  // Each case first removes the index and library left by the one before, so no case sees an
  // earlier case's book.
  for (const Case& c : cases) {
    const QString book = prog->bookFolder() + QStringLiteral("/zjabc");
    QFile::remove(book);
    QFile::remove(book + QStringLiteral(".lib"));
    if (c.indexWords > 0) prog->makeBook("zjabc", numberedWords(c.indexWords));
    if (c.indexWords == 0) touch(book);
    const QString user = prog->userFolder() + QStringLiteral("/zjabc");
    QFile::remove(user + QStringLiteral(".tag"));
    // A tag file's length follows its word count: 400 + 4 × 40 = 560 bytes for 40 words.
    if (c.tagWords >= 0) touch(user + QStringLiteral(".tag"), 400 + 4 * c.tagWords);
    touch(user + QStringLiteral(".pag"), 48);
    touch(user + QStringLiteral(".day"), 8);
    set(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
    set(QStringLiteral("BookIdx"), QStringLiteral("0"));
    { CSelectorBookForm form; }
    // The form was built and destroyed in the block above with class 0, title 0 saved, which is
    // zjabc. Only building it is enough to drop or keep the page and date records.
    EXPECT_EQ(QFile::exists(user + QStringLiteral(".pag")), !c.dropped) << c.what;
    EXPECT_EQ(QFile::exists(user + QStringLiteral(".day")), !c.dropped) << c.what;
    // A case without a tag file has no tag file to look for.
    if (c.tagWords >= 0) EXPECT_EQ(QFile::exists(user + QStringLiteral(".tag")), !c.dropped) << c.what;
  }
}

// Run unseen (first argument -1) on an installed book with words, the saved class 2 and title 5
// come back as "2b5" with its catalogue title. The word count is read from its 20-word index, and
// no dialog is run.
TEST_F(SelectorTest, UnseenRunConfirmsTheSavedBook) {
  prog->makeBook("2b5", numberedWords(20));
  set(QStringLiteral("BookClassIdx"), QStringLiteral("2"));
  set(QStringLiteral("BookIdx"), QStringLiteral("5"));
  QString book = QStringLiteral("old"), title = QStringLiteral("old title");
  EXPECT_EQ(SelectBook(-1, book, title), -1);
  EXPECT_EQ(book, QStringLiteral("2b5"));
  EXPECT_EQ(title, QStringLiteral("新版新概念第二册"));
  EXPECT_EQ(selectorState().SelWordCount, 20);
  EXPECT_TRUE(services().dialogs->execed.isEmpty());
}

// Class 1, title 0 points at 1b0, which has no index here, so the unseen run has to show the
// dialog. The dialog stays up until a book with words is accepted.
TEST_F(SelectorTest, UnseenRunOnABookWithoutWordsMakesTheUserChoose) {
  prog->makeBook("1b1", numberedWords(9));
  set(QStringLiteral("BookClassIdx"), QStringLiteral("1"));
  set(QStringLiteral("BookIdx"), QStringLiteral("0"));  // 1b0 is not installed
  bool cancelEnabled = true;
  onDialog<CSelectorBookForm>([&](CSelectorBookForm& f) {
    cancelEnabled = f.btCancel->isEnabled();
    f.close();  // the close box does not get out of it either
    EXPECT_FALSE(f.btCancel->isEnabled());
    f.btOk_Click();  // still no words: refused
    // Row 1 of class 1 is 1b1, the only installed title, with 9 words.
    f.lsBook->setCurrentRow(1);
    f.btOk_Click();
    return int(QDialog::Accepted);
  });
  QString book, title;
  EXPECT_EQ(SelectBook(-1, book, title), -1);
  EXPECT_FALSE(cancelEnabled);
  // Only the refused OK shows a message. The close box leaves no text behind.
  EXPECT_EQ(messages(), QStringList{QStringLiteral("没有单词，不能学习。请选其他的书。")});
  EXPECT_EQ(book, QStringLiteral("1b1"));
  EXPECT_EQ(title, QStringLiteral("六级词汇"));
  EXPECT_EQ(selectorState().SelCancelled, 0);
}

// Class 19 is past the 19 captions (rows 0 to 18), so row 0 is used. That row is the user class,
// which in an empty folder lists only the placeholder "空" with 0 words.
TEST_F(SelectorTest, SavedPositionsOutsideTheListsFallBack) {
  set(QStringLiteral("BookClassIdx"), QStringLiteral("19"));
  set(QStringLiteral("BookIdx"), QStringLiteral("7"));
  CSelectorBookForm form;
  EXPECT_EQ(form.lsClass->currentRow(), 0);
  EXPECT_EQ(form.lsBook->currentItem()->text(), QStringLiteral("空"));
  EXPECT_EQ(form.pnTotal->text(), QStringLiteral("0"));
  form.lsClass->setCurrentRow(1);  // the saved title position is beyond class 1's six titles
  EXPECT_EQ(form.lsBook->currentRow(), 0);
}

// Both the Cancel button and the close box are tried. In each, the book, the title and the host's
// notebook flag of -1 must be as they were before the dialog, with SelCancelled set to -1.
TEST_F(SelectorTest, CancelledBookDialogGivesTheHostItsNotebookFlagBack) {
  for (bool closeBox : {false, true}) {
    corvex::vcSetReviewNoteBookFlag(-1);  // the host works on a notebook
    onDialog<CSelectorBookForm>([closeBox](CSelectorBookForm& f) {
      if (closeBox)
        f.close();
      else
        f.btCancel_Click();
      return int(QDialog::Rejected);
    });
    QString book = QStringLiteral("note3"), title = QStringLiteral("4.Verbs");
    EXPECT_EQ(SelectBook(0, book, title), 0);
    EXPECT_EQ(book, QStringLiteral("note3"));
    EXPECT_EQ(title, QStringLiteral("4.Verbs"));
    EXPECT_EQ(selectorState().SelCancelled, -1);
    EXPECT_EQ(corvex::vcGetReviewNoteBookFlag(), -1) << closeBox;
  }
}

// ---- notebooks

void notebookTags(const QString& userFolder, int i, int words) {
  // Notebook row i reads note<i>.tag, sized 400 + 4 bytes a word.
  touch(userFolder + QStringLiteral("/note%1.tag").arg(i), 400 + 4 * words);
}

// The stored CurrentNoteBook picks the starting row only when it is a number from 0 to 11. "12",
// "-1" and "abc" all give row 0. Row i shows "i+1." and the setting book<i>, trimmed and cut to 40
// characters. Rows without a name keep their built-in names.
TEST_F(SelectorTest, NotebookRowsNamesAndHighlight) {
  set(QStringLiteral("book3"), QStringLiteral("  Verbs  "));
  set(QStringLiteral("book5"), QString(45, QLatin1Char('x')));
  struct Case {
    const char* stored;
    int row;
  } cases[] = {{"5", 5}, {"12", 0}, {"-1", 0}, {"abc", 0}};
  for (const Case& c : cases) {
    set(QStringLiteral("CurrentNoteBook"), QString::fromLatin1(c.stored));
    CSelectorNotebookForm form;
    ASSERT_EQ(form.lsBook->count(), 12);
    EXPECT_EQ(form.lsBook->currentRow(), c.row) << c.stored;
    EXPECT_EQ(form.lsBook->item(0)->text(), QStringLiteral("1.第一笔记本"));
    EXPECT_EQ(form.lsBook->item(3)->text(), QStringLiteral("4.Verbs"));
    EXPECT_EQ(form.lsBook->item(5)->text(), QStringLiteral("6.") + QString(40, QLatin1Char('x')));
    EXPECT_EQ(form.lsBook->item(6)->text(), QStringLiteral("7.临时笔记本"));
    EXPECT_EQ(form.lsBook->item(11)->text(), QStringLiteral("12.第十二笔记本"));
  }
}

// Row 2 has no tag file, so it counts 0 words. OK and a double click on it are each refused, with
// two different texts. Row 3, with 12 words, is accepted as note3, titled from its trimmed
// setting, and the notebook flag is left at -1.
TEST_F(SelectorTest, NotebookChoiceRefusesEmptyNotebooksAndSetsTheFlag) {
  set(QStringLiteral("book3"), QStringLiteral("  Verbs  "));
  notebookTags(prog->userFolder(), 3, 12);
  onDialog<CSelectorNotebookForm>([](CSelectorNotebookForm& f) {
    f.lsBook->setCurrentRow(2);  // no tag file
    EXPECT_EQ(f.pnTotal->text(), QStringLiteral("0"));
    f.btOk_Click();
    f.lsBook_DblClick();
    f.lsBook->setCurrentRow(3);
    EXPECT_EQ(f.pnTotal->text(), QStringLiteral("12"));
    f.btOk_Click();
    return int(QDialog::Accepted);
  });
  QString book, title;
  EXPECT_EQ(SelectNotebook(book, title), -1);
  EXPECT_EQ(messages(), (QStringList{QStringLiteral("该笔记本里没有单词.请选别的笔记本."),
                                     QStringLiteral("笔记本里没有单词!")}));
  EXPECT_EQ(book, QStringLiteral("note3"));
  EXPECT_EQ(title, QStringLiteral("4.Verbs"));
  EXPECT_EQ(selectorState().SelWordCount, 12);
  EXPECT_EQ(corvex::vcGetReviewNoteBookFlag(), -1);
}

// Esc leaves both the book passed in and SelBookFile at 1b0. The call returns 0 and marks the
// choice cancelled with -1.
TEST_F(SelectorTest, CancelledNotebookChoiceChangesNothing) {
  selectorState().SelBookFile = QStringLiteral("1b0");
  onDialog<CSelectorNotebookForm>([](CSelectorNotebookForm& f) {
    static_cast<QDialog&>(f).reject();  // Esc
    return int(QDialog::Rejected);
  });
  QString book = QStringLiteral("1b0"), title = QStringLiteral("四级词汇");
  EXPECT_EQ(SelectNotebook(book, title), 0);
  EXPECT_EQ(book, QStringLiteral("1b0"));
  EXPECT_EQ(selectorState().SelBookFile, QStringLiteral("1b0"));
  EXPECT_EQ(selectorState().SelCancelled, -1);
}

}  // namespace
}  // namespace lexsel::test
