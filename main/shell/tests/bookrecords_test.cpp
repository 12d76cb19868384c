// The book dialog's commands: merging and subtracting books, deleting a user
// book, deleting a book's learning record, presetting degrees.
#include "mainfixture.h"

#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_tags.h"
#include "engine/fixtures/bookfixture.h"
#include "main/shell/bookchoice.h"
#include "main/shell/bookrecordforms.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/selectbookform.h"
#include "platform/names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain::test {
namespace {

class BookRecords : public MainTest {
 protected:
  // Builds two installed books for the tests that follow. 1b0 has 20 words. 1b1 shares ten of them
  // and adds five. A fatal assertion here keeps the test body from running.
  void SetUp() override {
    MainTest::SetUp();
    book("1b0", 20);
    // 1b1: the first 10 words of 1b0 and 5 of its own.
    auto words = corvex::fixtures::numberedWords(25);
    // Starting at index 10 keeps 15 of the 25 numbered words, indices 10 to 24. Of these, 10 to 19
    // overlap 1b0's twenty words.
    std::vector<corvex::fixtures::Word> b(words.begin() + 10, words.end());
    ASSERT_FALSE(corvex::fixtures::makeBook(books(QString()), "1b1", b).empty());
  }
  // Takes class 1, entries a and b as books 1 and 2.
  static void take(SelectBookForm& f, int a, int b) {
    // Row 1 is the class holding 1b0 and 1b1; row 0 of the class list holds the user books.
    f.lsClass->setCurrentRow(1);
    // A negative index leaves that slot unset, so cases can omit book 1, book 2 or both.
    if (a >= 0) {
      f.lsBook->setCurrentRow(a);
      f.btSetBook[0]->click();
    }
    if (b >= 0) {
      f.lsBook->setCurrentRow(b);
      f.btSetBook[1]->click();
    }
  }
};

// Each refusal must show exactly its one message, make no user book and leave the working
// directory in the user folder. The four cases in order are: no first book, no second book, the
// same entry twice, and a name of blanks only.
TEST_F(BookRecords, NewBookRefusalsMakeNothing) {
  struct Case {
    int a, b;
    const char* name;
    const char* message;
  } cases[] = {
      {-1, -1, "x", kMsgNoBook1}, {0, -1, "x", kMsgNoBook2}, {0, 0, "x", kMsgSameBooks}, {0, 1, "  ", kMsgNoNewName},
  };
  for (const Case& c : cases) {
    // Cleared for each case so the message list holds only this case's message.
    svc->messages->shown.clear();
    SelectBookForm form;
    take(form, c.a, c.b);
    form.teNewBook->setText(QString::fromUtf8(c.name));
    form.btNewBook->click();
    EXPECT_EQ(svc->messages->texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
    EXPECT_TRUE(listUserBookTitles(books(QString())).isEmpty());
    EXPECT_EQ(QDir::currentPath(), homeFile(QStringLiteral("tom.ile")));
  }
}

// The expected counts follow from the set-up. Merging gives 20 + 5 = 25 distinct words. 1b0 minus
// 1b1 leaves words 0 to 9, which is 10. 1b1 minus 1b0 leaves words 20 to 24, which is 5.
TEST_F(BookRecords, MergeAndSubtractMakeUserBooks) {
  struct Case {
    int a, b;
    bool subtract;
    const char* name;
    int words;  // -1: no book made
    const char* message;
  } cases[] = {
      {0, 1, false, "both", 25, kMsgNewBookDone},
      {0, 1, true, "only0", 10, kMsgNewBookDone},
      {1, 0, true, " rest ", 5, kMsgNewBookDone},
      // 1b2 is not installed.
      {0, 2, false, "bad", -1, kMsgBookOpenError},
      {2, 0, true, "bad", -1, kMsgBookOpenError},
  };
  for (const Case& c : cases) {
    svc->messages->shown.clear();
    SelectBookForm form;
    take(form, c.a, c.b);
    // Radio button 0 merges and radio button 1 subtracts.
    form.rbGenMode[c.subtract ? 1 : 0]->setChecked(true);
    form.teNewBook->setText(QString::fromUtf8(c.name));
    form.btNewBook->click();
    // Only the last message is compared.
    EXPECT_EQ(svc->messages->texts().last(), QString::fromUtf8(c.message)) << c.name;
    // The book id is "zj" plus the trimmed name, so " rest " becomes zjrest. A book that was not
    // made reports -1 words.
    const QString id = QStringLiteral("zj") + QString::fromUtf8(c.name).trimmed();
    EXPECT_EQ(corvex::vcGetBookWordNum(id.toStdString()), c.words) << c.name;
    EXPECT_EQ(QDir::currentPath(), homeFile(QStringLiteral("tom.ile")));
  }
  // Subtracting a book whose words all occur in the other.
  svc->messages->shown.clear();
  SelectBookForm form;
  // Row 1 is only0 (words 0 to 9) and row 0 is both (all 25), so only0 minus both leaves no word.
  form.lsClass->setCurrentRow(0);  // user books: both, only0, rest
  form.lsBook->setCurrentRow(1);
  form.btSetBook[0]->click();
  form.lsBook->setCurrentRow(0);
  form.btSetBook[1]->click();
  form.rbGenMode[1]->setChecked(true);
  form.teNewBook->setText(QStringLiteral("none"));
  form.btNewBook->click();
  EXPECT_EQ(svc->messages->texts().last(), QString::fromUtf8(kMsgNewBookEmpty));
  EXPECT_FALSE(QFile::exists(books(QStringLiteral("zjnone"))));
  // No entry is added for the empty result, so the list still holds the three books made above.
  EXPECT_EQ(form.lsBook->count(), 3);
}

// zjold exists with 3 words. Setting the class to 0 again after take shows the user books, where
// zjold is the one entry.
TEST_F(BookRecords, ExistingNameAsksAndNoKeepsTheBook) {
  book("zjold", 3);
  SelectBookForm form;
  form.lsClass->setCurrentRow(0);
  take(form, 0, 1);
  form.lsClass->setCurrentRow(0);
  form.teNewBook->setText(QStringLiteral("old"));
  // The queued answer is consumed by the overwrite question.
  svc->messages->answers.push_back(lexor::MsgAnswer::No);
  form.btNewBook->click();
  EXPECT_EQ(svc->messages->texts(), QStringList{QString::fromUtf8(kMsgBookExists)});
  EXPECT_EQ(corvex::vcGetBookWordNum("zjold"), 3);
  // After No, the typed name is left selected in the edit field.
  EXPECT_EQ(form.teNewBook->selectedText(), QStringLiteral("old"));
  // Yes overwrites it, and the list gets no second entry; the selected book's
  // count is the new one.
  ASSERT_EQ(form.pnTotal->text(), QStringLiteral("3"));
  svc->messages->answers.push_back(lexor::MsgAnswer::Yes);
  form.btNewBook->click();
  // Yes replaces zjold with the 25-word merge of 1b0 and 1b1.
  EXPECT_EQ(corvex::vcGetBookWordNum("zjold"), 25);
  EXPECT_EQ(form.lsBook->count(), 1);
  EXPECT_EQ(form.pnTotal->text(), QStringLiteral("25"));
  EXPECT_EQ(form.SelectedWordCount, 25);
}

// Names ending in another book's file suffix are refused outright, regardless of letter case.
// Names that match an existing title ignoring case, or an orphan library file such as zjy.lib, ask
// first. Each name is also tried with one and two surrounding blanks, seven names times three
// paddings. After every run, zjx's bytes and the user title list must be unchanged.
TEST_F(BookRecords, TitlesThatWouldHitAnotherBooksFilesAreRefusedOrAsked) {
  book("zjx", 3);
  book("zjVol.2", 2);  // a dot inside a title is fine
  lexor::test::writeBytes(books(QStringLiteral("zjy.lib")), "$a$");  // a library whose index is gone
  const std::string index = lexor::test::readBytes(books(QStringLiteral("zjx")));
  const std::string lib = lexor::test::readBytes(books(QStringLiteral("zjx.lib")));
  // Every refused case expects this same text, taken from the validator itself.
  const QString refused = lexor::validateBookTitle(QStringLiteral("x.lib")).error;
  struct Case {
    const char* name;
    bool asks;  // false: refused outright
  } cases[] = {
      {"x.lib", false}, {"x.tag", false}, {"x.pag", false}, {"x.tes", false}, {"X.LIB", false},
      {"X", true},      {"y", true},
  };
  for (const Case& c : cases)
    for (const char* blanks : {"", " ", "  "}) {
      const QString typed = QString::fromLatin1(blanks) + QString::fromLatin1(c.name) + QString::fromLatin1(blanks);
      svc->messages->shown.clear();
      // A No is queued for every run, but refused names never ask. The queue is therefore cleared
      // after each run so no leftover answer reaches the next one.
      svc->messages->answers.push_back(lexor::MsgAnswer::No);
      SelectBookForm form;
      take(form, 0, 1);
      form.teNewBook->setText(typed);
      form.btNewBook->click();
      EXPECT_EQ(svc->messages->texts(), QStringList{c.asks ? QString::fromUtf8(kMsgBookExists) : refused})
          << "'" << typed.toStdString() << "'";
      svc->messages->answers.clear();
      EXPECT_EQ(lexor::test::readBytes(books(QStringLiteral("zjx"))), index) << typed.toStdString();
      EXPECT_EQ(lexor::test::readBytes(books(QStringLiteral("zjx.lib"))), lib) << typed.toStdString();
      // zjy is absent because its index file is missing, although its library file exists.
      EXPECT_EQ(listUserBookTitles(books(QString())), (QStringList{QStringLiteral("Vol.2"), QStringLiteral("x")}));
    }
}

// zjab is a prefix of zjabc. Deleting zjab must remove its index, library, tag file and its own
// .tes file. It must leave zjabc's .tes file, the unrelated x.tes and zjabc's index.
TEST_F(BookRecords, DeletingUserBookRemovesOnlyItsOwnFiles) {
  book("zjab", 4);
  book("zjabc", 5);
  degrees("zjab", {1, 1, 1, 1});
  for (const char* f : {"200301011200zjab005.tes", "200301011200zjabc005.tes", "x.tes"})
    lexor::test::writeBytes(user(QString::fromLatin1(f)), "t");
  // Class index 0 opens the form on the user books, with zjab selected first.
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
  SelectBookForm form;
  ASSERT_EQ(form.SelectedBookId, QStringLiteral("zjab"));
  form.btDelete->click();
  EXPECT_FALSE(QFile::exists(books(QStringLiteral("zjab"))));
  EXPECT_FALSE(QFile::exists(books(QStringLiteral("zjab.lib"))));
  EXPECT_FALSE(QFile::exists(user(QStringLiteral("zjab.tag"))));
  EXPECT_FALSE(QFile::exists(user(QStringLiteral("200301011200zjab005.tes"))));
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("200301011200zjabc005.tes"))));
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("x.tes"))));
  EXPECT_TRUE(QFile::exists(books(QStringLiteral("zjabc"))));
  EXPECT_FALSE(form.btCancel->isEnabled());
  // After the deletion the selection moves to the remaining book.
  EXPECT_EQ(form.SelectedBookId, QStringLiteral("zjabc"));
  // The last one leaves "空".
  form.btDelete->click();
  // With no user book left, the list holds a single placeholder item, Delete turns off and the
  // word count is zero.
  ASSERT_EQ(form.lsBook->count(), 1);
  EXPECT_EQ(form.lsBook->item(0)->text(), QStringLiteral("空"));
  EXPECT_FALSE(form.btDelete->isEnabled());
  EXPECT_EQ(form.SelectedWordCount, 0);
}

TEST_F(BookRecords, RecordDeletionNeedsTheDialogsOk) {
  learnedPages("1b0", 2);
  degrees("1b0", std::vector<int>(20, 4));
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("1"));
  SelectBookForm form;
  ASSERT_TRUE(form.btRecover->isEnabled());
  // The handler decides the result of the next dialog run. Rejecting without touching the dialog
  // must keep the page file and the button.
  onDialog([](QDialog&) { return int(QDialog::Rejected); });
  form.btRecover->click();
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("1b0.pag"))));
  EXPECT_TRUE(form.btRecover->isEnabled());
  QString label;
  onDialog([&](QDialog& d) {
    label = d.findChild<QLabel*>(QStringLiteral("label1"))->text();
    click(d, "btOk");
    return int(QDialog::Accepted);
  });
  form.btRecover->click();
  // The confirmation label names the book by its displayed title.
  EXPECT_EQ(label, QStringLiteral("    该操作将删除 [四级词汇] 的学习记录，但批注信息不会丢失"));
  EXPECT_FALSE(QFile::exists(user(QStringLiteral("1b0.pag"))));
  // Only the page file goes; the tag file with the degrees stays.
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("1b0.tag"))));
  EXPECT_FALSE(form.btRecover->isEnabled());
  EXPECT_TRUE(svc->messages->shown.empty());
}

TEST_F(BookRecords, PresetDegreeOnTwentyWordBook) {
  learnedPages("1b0", 2);
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("1"));
  const std::string pagesBefore = lexor::test::readBytes(user(QStringLiteral("1b0.pag")));
  SelectBookForm form;
  // Combo index 3 is expected to come back as priority 3 on every one of the 20 word tags.
  onDialog([](QDialog& d) {
    d.findChild<QComboBox*>(QStringLiteral("cbdegree"))->setCurrentIndex(3);
    click(d, "btOk");
    return int(QDialog::Accepted);
  });
  svc->messages->answers.push_back(lexor::MsgAnswer::Yes);
  form.btPresetDegree->click();
  EXPECT_EQ(svc->messages->texts(),
            (QStringList{QString::fromUtf8(kMsgPresetAsk), QString::fromUtf8(kMsgPresetDone)}));
  ASSERT_EQ(corvex::vcOpenBookTagAndReturnNum("1b0"), 20);
  // The buffer holds the tag header longs followed by one long per word.
  std::vector<std::int32_t> tags(corvex::kTagHeaderLongs + 20);
  ASSERT_EQ(corvex::vcReadWordTagThenCloseTag(tags), 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(corvex::vcGetPriority(tags[corvex::kTagHeaderLongs + i]), 3) << i;
  // Presetting degrees must not touch the learned-page file.
  EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("1b0.pag"))), pagesBefore);
  // Cancelled, or "No" to the question: nothing is written.
  QFile::remove(user(QStringLiteral("1b0.tag")));
  // The first run cancels the dialog. The second accepts it but answers No to the question.
  onDialog([](QDialog&) { return int(QDialog::Rejected); });
  form.btPresetDegree->click();
  onDialog([](QDialog& d) {
    click(d, "btOk");
    return int(QDialog::Accepted);
  });
  svc->messages->answers.push_back(lexor::MsgAnswer::No);
  form.btPresetDegree->click();
  EXPECT_FALSE(QFile::exists(user(QStringLiteral("1b0.tag"))));
}

// Class 2 opens on an empty book. Preset and record deletion each show the same refusal message,
// adding a book shows its own, and no dialog is executed.
TEST_F(BookRecords, CommandsOnEmptyBookAreRefused) {
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("2"));
  SelectBookForm form;
  form.btPresetDegree->click();
  // Called directly because a disabled button ignores click().
  form.btRecover_Click();  // the button itself is off: no page file
  form.Command1->click();
  EXPECT_EQ(svc->messages->texts(), (QStringList{QString::fromUtf8(kMsgPointless), QString::fromUtf8(kMsgPointless),
                                                 QString::fromUtf8(kMsgCannotAddBook)}));
  EXPECT_TRUE(svc->dialogs->execed.isEmpty());
}

}  // namespace
}  // namespace lexmain::test
