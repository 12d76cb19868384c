// The book dialog: the choice, its silent restore and its refusals.
#include "mainfixture.h"

#include "engine/vcapi/vc_base_tags.h"
#include "main/shell/bookchoice.h"
#include "main/shell/bookrecordsfit.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/selectbookform.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lexmain::test {
namespace {

using SelectBook = MainTest;

// With class 0 and no zj books, the list holds only the 空 entry with a count of 0. OK on it gives
// the no-words message, leaves SelectCancelled -1 and keeps the form loaded.
TEST_F(SelectBook, NoUserBooksShowsEmptyEntryAndOkRefuses) {
  book("1b0", 10);
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
  SelectBookForm form;
  ASSERT_EQ(form.lsBook->count(), 1);
  EXPECT_EQ(form.lsBook->item(0)->text(), QStringLiteral("空"));
  EXPECT_FALSE(form.btDelete->isEnabled());
  EXPECT_EQ(form.pnTotal->text(), QStringLiteral("0"));
  onDialog([](QDialog& d) {
    click(d, "btOk");
    return int(QDialog::Rejected);
  });
  form.runModal();
  EXPECT_EQ(svc->messages->texts(), QStringList{QString::fromUtf8(kMsgNoWordsToLearn)});
  EXPECT_EQ(globals().SelectCancelled, -1);
  EXPECT_FALSE(form.unloaded());
}

TEST_F(SelectBook, SilentRunRestoresRootBookAndCopiesItsLibraryBack) {
  book("7b0", 14);
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("7"));
  userSetting(QStringLiteral("BookIdx"), QStringLiteral("0"));
  ASSERT_FALSE(QFile::exists(user(QStringLiteral("root.mdb"))));
  // With a null owner the restore runs without a dialog when the saved book has words.
  RestoreSavedBook(nullptr);
  const LexorGlobals& g = globals();
  // Restoring a root book places root.mdb in the user folder, where it was absent before.
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("root.mdb"))));
  EXPECT_EQ(g.CurBookFile, QStringLiteral("7b0"));
  EXPECT_EQ(g.IsRootBook, 1);
  EXPECT_EQ(g.RootLibId, 4);
  EXPECT_EQ(g.BookWordCount, 14);
  EXPECT_EQ(g.SelectCancelled, 0);
  EXPECT_TRUE(svc->dialogs->execed.isEmpty());
  EXPECT_TRUE(svc->messages->shown.empty());
  EXPECT_EQ(userSetting(QStringLiteral("CurBookIdxName")), QStringLiteral("7b0"));
}

// Class 0 with no user books leaves nothing to learn, so the dialog comes up with Cancel disabled.
// Rejecting it keeps CurBookFile.
TEST_F(SelectBook, SilentRunWithoutWordsShowsDialogWithoutCancel) {
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
  globals().CurBookFile = QStringLiteral("before");
  bool cancelEnabled = true;
  onDialog([&](QDialog& d) {
    cancelEnabled = d.findChild<QPushButton*>(QStringLiteral("btCancel"))->isEnabled();
    return int(QDialog::Rejected);
  });
  RestoreSavedBook(nullptr);
  EXPECT_EQ(svc->dialogs->execed, QStringList{QStringLiteral("SelectBookForm")});
  EXPECT_FALSE(cancelEnabled);
  EXPECT_EQ(globals().CurBookFile, QStringLiteral("before"));
  EXPECT_EQ(globals().SelectCancelled, -1);
}

TEST_F(SelectBook, NewUserBookDoesNotChangeTheSavedBook) {
  book("zjmine", 9);
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
  userSetting(QStringLiteral("BookIdx"), QStringLiteral("0"));
  // The id is saved with the position: once zjabc sorts first, the restore finds zjmine at 1 and
  // saves that position.
  userSetting(QStringLiteral("CurBookIdxName"), QStringLiteral("zjmine"));
  book("zjabc", 5);  // listed before "mine" now
  RestoreSavedBook(nullptr);
  EXPECT_EQ(globals().CurBookFile, QStringLiteral("zjmine"));
  EXPECT_EQ(globals().CurBookIdx, 1);
  EXPECT_EQ(userSetting(QStringLiteral("BookIdx")), QStringLiteral("1"));
}

// The silent restore builds no dialog; whatever the saved choice, it must
// leave what the dialog's OK on its loaded selection leaves.
TEST_F(SelectBook, SilentRestoreLeavesWhatTheDialogsOkLeaves) {
  // Each case names the books to make, the saved class, position and id, and any extra
  // arrangement.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> books;
    const char* classIdx;  // nullptr: never saved
    const char* bookIdx;
    const char* id;
    std::function<void()> more;
  };
  // 12 words against 10 recorded degrees is a grown book; 8 against 10 is one that lost words.
  // zjgone is absent, and 99 and -4 lie outside every list.
  const std::vector<Case> cases = {
      {"nothing saved", {{"1b0", 6}}, nullptr, nullptr, nullptr, nullptr},
      {"a book of a class, pages per group of its own", {{"2b3", 7}}, "2", "3", "2b3",
       [this] { userSetting(QStringLiteral("2b3GroupPageNum"), QStringLiteral("8")); }},
      {"a root book", {{"7b0", 14}}, "7", "0", "7b0", nullptr},
      {"a category book", {{"8b0", 5}}, "8", "0", "8b0", nullptr},
      {"a user book found by its id", {{"zjabc", 4}, {"zjmine", 9}}, "0", "0", "zjmine", nullptr},
      {"a user book listed first, grown since its records were made: they stay", {{"zjabc", 12}}, "0", "0", "zjabc",
       [this] {
         degrees("zjabc", std::vector<int>(10, 2));
         learnedPages("zjabc", 1);
       }},
      {"a user book that lost words: asked, and Enter keeps the records", {{"zjabc", 8}}, "0", "0", "zjabc",
       [this] {
         degrees("zjabc", std::vector<int>(10, 2));
         learnedPages("zjabc", 1);
       }},
      {"a user book gone, its position kept", {{"zjabc", 3}, {"zjbcd", 4}}, "0", "1", "zjgone", nullptr},
      {"positions out of range", {{"zjabc", 6}}, "99", "-4", "", nullptr},
  };
  // Every global either path may touch, the three saved settings, and whether root.mdb and the
  // book's tag and pag exist; the defaulted == compares them all.
  struct State {
    QString file, title, savedClass, savedBook, savedId;
    int count, classIdx, bookIdx, cancelled, rootBook, rootLib, grade, pages, noteFlag;
    bool rootLib4, tag, pag;
    bool operator==(const State&) const = default;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto arrange = [&] {
      // Each run starts from the same files: bdclib is rebuilt, and tag, pag and mdb files in the
      // user folder are removed.
      QDir(homeFile(QStringLiteral("bdclib"))).removeRecursively();
      QDir().mkpath(homeFile(QStringLiteral("bdclib")));
      for (const QString& f : QDir(user(QString())).entryList({"*.tag", "*.pag", "*.mdb"}, QDir::Files))
        QFile::remove(user(f));
      svc->dialogs->execed.clear();
      for (const auto& [id, words] : c.books) book(id, words);
      // Dropping the user's section keeps one case's settings out of the next.
      lexor::settings().removeSection(QStringLiteral("lexor2003"), QStringLiteral("tom.ile"));
      if (c.classIdx) {
        userSetting(QStringLiteral("BookClassIdx"), QString::fromLatin1(c.classIdx));
        userSetting(QStringLiteral("BookIdx"), QString::fromLatin1(c.bookIdx));
        userSetting(QStringLiteral("CurBookIdxName"), QString::fromLatin1(c.id));
      }
      if (c.more) c.more();
      LexorGlobals& g = globals();
      // Filling every global with "before" or 77 means any value one path sets and the other
      // leaves shows as a difference.
      g.CurBookFile = QStringLiteral("before");
      g.CurBookTitle = QStringLiteral("before");
      g.BookWordCount = g.CurBookClassIdx = g.CurBookIdx = g.SelectCancelled = g.RootLibId = 77;
      g.IsRootBook = g.ShowGradeEnabled = g.PagesPerGroup = g.ReviewNoteBookFlag = 77;
    };
    const auto state = [&] {
      const LexorGlobals& g = globals();
      return State{g.CurBookFile, g.CurBookTitle, userSetting(QStringLiteral("BookClassIdx")),
                   userSetting(QStringLiteral("BookIdx")), userSetting(QStringLiteral("CurBookIdxName")),
                   g.BookWordCount, g.CurBookClassIdx, g.CurBookIdx, g.SelectCancelled, g.IsRootBook, g.RootLibId,
                   g.ShowGradeEnabled, g.PagesPerGroup, g.ReviewNoteBookFlag,
                   QFile::exists(user(QStringLiteral("root.mdb"))), QFile::exists(user(c.id + QStringLiteral(".tag"))),
                   QFile::exists(user(c.id + QStringLiteral(".pag")))};
    };
    arrange();
    {
      // The form loads the saved selection when built and btOk_Click applies it; the form is
      // destroyed before the state is read.
      SelectBookForm form;
      form.btOk_Click();
    }
    const State byDialog = state();
    arrange();
    RestoreSavedBook(nullptr);
    // The silent restore must match the dialog field for field and open no dialog.
    EXPECT_EQ(state(), byDialog);
    EXPECT_TRUE(svc->dialogs->execed.isEmpty());
    EXPECT_EQ(byDialog.cancelled, 0) << "each case has a book with words";
  }
}

TEST_F(SelectBook, IdsOfSelectedEntries) {
  book("zjabc", 3);
  SelectBookForm form;
  // Class 4, row 19 gives the id 4b19; class 0 gives the user book's own id and its word count.
  form.lsClass->setCurrentRow(4);
  form.lsBook->setCurrentRow(19);
  EXPECT_EQ(form.SelectedBookId, QStringLiteral("4b19"));
  form.lsClass->setCurrentRow(0);
  EXPECT_EQ(form.SelectedBookId, QStringLiteral("zjabc"));
  EXPECT_EQ(form.SelectedWordCount, 3);
  EXPECT_TRUE(form.btDelete->isEnabled());
}

TEST_F(SelectBook, StaleUserBookRecordsGoOnlyWhenConfirmedAndAgreed) {
  book("zjabc", 8);  // fewer words than the records: made anew since
  // Ten degrees against eight words mark the records stale, which enables btRecover.
  degrees("zjabc", std::vector<int>(10, 2));
  learnedPages("zjabc", 2);
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
  SelectBookForm form;
  EXPECT_EQ(form.SelectedBookId, QStringLiteral("zjabc"));
  EXPECT_TRUE(form.btRecover->isEnabled());
  // Selecting it again, or cancelling, keeps the records and asks nothing.
  form.lsClass->setCurrentRow(1);
  form.lsClass->setCurrentRow(0);
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("zjabc.tag"))));
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("zjabc.pag"))));
  EXPECT_TRUE(svc->messages->shown.empty());
  onDialog([](QDialog& d) {
    click(d, "btOk");
    return int(QDialog::Accepted);
  });
  // The question's default is No; this queued Yes is what removes both record files when OK is
  // pressed.
  svc->messages->answers.push_back(lexor::MsgAnswer::Yes);
  form.runModal();
  EXPECT_EQ(globals().SelectCancelled, 0);
  // The question names the book by its id without the zj prefix.
  EXPECT_EQ(svc->messages->texts(), QStringList{QString::fromUtf8(kMsgBookWordsChanged).arg(QStringLiteral("abc"))});
  EXPECT_EQ(svc->messages->shown[0].buttons, lexor::MsgButtons::YesNoDefaultNo);
  EXPECT_FALSE(QFile::exists(user(QStringLiteral("zjabc.tag"))));
  EXPECT_FALSE(QFile::exists(user(QStringLiteral("zjabc.pag"))));
}

TEST_F(SelectBook, MatchingUserBookRecordsStay) {
  book("zjabc", 12);
  degrees("zjabc", std::vector<int>(12, 2));
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
  RestoreSavedBook(nullptr);
  EXPECT_EQ(globals().CurBookFile, QStringLiteral("zjabc"));
  EXPECT_EQ(corvex::vcGetBookWordNumFromTagFile("zjabc"), 12);
}

TEST_F(SelectBook, BooksWithoutWordsAreListedAndCannotBeLearned) {
  book("1b0", 10);
  // 1b1 and its lib exist but are empty; nothing is made for 1b2.
  for (const char* f : {"1b1", "1b1.lib"}) {
    QFile empty(books(QString::fromLatin1(f)));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  }
  for (int row : {2, 1}) {  // an index that is missing, one that is empty
    svc->messages->shown.clear();
    SelectBookForm form;
    form.lsClass->setCurrentRow(1);
    form.lsBook->setCurrentRow(row);
    // Class 1 lists six titles, whether installed or not.
    EXPECT_EQ(form.lsBook->count(), 6);
    EXPECT_EQ(form.pnTotal->text(), QStringLiteral("0")) << row;
    onDialog([](QDialog& d) {
      click(d, "btOk");
      return int(QDialog::Rejected);
    });
    form.runModal();
    EXPECT_EQ(svc->messages->texts(), QStringList{QString::fromUtf8(kMsgNoWordsToLearn)}) << row;
  }
}

TEST_F(SelectBook, TitlesTheDataDoesNotFillAreGreyedAndSayWhy) {
  book("6b3", 10);  // one title of the class installed
  SelectBookForm form;
  auto* label2 = form.findChild<QLabel*>(QStringLiteral("Label2"));
  auto* label3 = form.findChild<QLabel*>(QStringLiteral("Label3"));
  ASSERT_TRUE(label2 && label3);
  form.lsClass->setCurrentRow(6);
  ASSERT_EQ(form.lsClass->currentItem()->text(), QStringLiteral("中学英语"));
  ASSERT_GT(form.lsBook->count(), 4);
  const QBrush plain = form.lsClass->item(0)->foreground();
  for (int row = 0; row < form.lsBook->count(); ++row) {
    SCOPED_TRACE(row);
    // Only row 3, 6b3, is installed. Every other row is greyed, carries a tooltip, and hides the
    // count and its label.
    const bool installed = row == 3;
    form.lsBook->setCurrentRow(row);
    EXPECT_EQ(form.lsBook->item(row)->foreground() == plain, installed);
    EXPECT_EQ(form.lsBook->item(row)->toolTip().isEmpty(), installed);
    EXPECT_EQ(label2->text(), installed ? QStringLiteral("本书有") : QStringLiteral("本书没有安装，没有单词"));
    EXPECT_EQ(form.pnTotal->isVisibleTo(&form), installed);
    EXPECT_EQ(label3->isVisibleTo(&form), installed);
    EXPECT_EQ(form.pnTotal->text(), installed ? QStringLiteral("10") : QStringLiteral("0"));
  }
  // The user books' empty entry keeps its count.
  form.lsClass->setCurrentRow(0);
  EXPECT_EQ(label2->text(), QStringLiteral("本书有"));
  EXPECT_TRUE(form.pnTotal->isVisibleTo(&form));
}

TEST_F(SelectBook, CancelAndCloseLeaveChoiceAndCurrentBook) {
  book("1b0", 10);
  book("1b1", 11);
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("1"));
  userSetting(QStringLiteral("BookIdx"), QStringLiteral("0"));
  globals().CurBookFile = QStringLiteral("1b0");
  // After moving to row 1, both ways of leaving must keep SelectCancelled -1, the current book 1b0
  // and the saved BookIdx 0.
  for (const char* how : {"btCancel", "close"}) {
    SelectBookForm form;
    const std::string way = how;
    onDialog([way](QDialog& d) {
      d.findChild<QListWidget*>(QStringLiteral("lsBook"))->setCurrentRow(1);
      if (way == "close") {
        d.close();
      } else {
        click(d, "btCancel");
      }
      return int(QDialog::Rejected);
    });
    form.runModal();
    EXPECT_EQ(globals().SelectCancelled, -1) << how;
    EXPECT_EQ(globals().CurBookFile, QStringLiteral("1b0")) << how;
    EXPECT_EQ(userSetting(QStringLiteral("BookIdx")), QStringLiteral("0")) << how;
  }
}

TEST_F(SelectBook, UserBookWithAnEmptiedIndexKeepsItsRecords) {
  book("zjabc", 12);
  degrees("zjabc", std::vector<int>(10, 2));
  learnedPages("zjabc", 1);
  ASSERT_TRUE(QFile::resize(books(QStringLiteral("zjabc")), 0));  // a rebuild that failed half way
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
  SelectBookForm form;
  onDialog([](QDialog& d) {
    click(d, "btOk");
    return int(QDialog::Rejected);
  });
  form.runModal();
  // Only the no-words message appears, with no stale-records question, so both record files stay.
  EXPECT_EQ(svc->messages->texts(), QStringList{QString::fromUtf8(kMsgNoWordsToLearn)});
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("zjabc.tag"))));
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("zjabc.pag"))));
}

}  // namespace
}  // namespace lexmain::test
