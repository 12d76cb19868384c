// The review window over a notebook: deletion marks, the rebuild, the count
// the main window shows, load failures, notes, and the wrong words at exit.
#include "reviewfixture.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/usernotes.h"
#include "main/learning/worddetailpanel.h"
#include "main/review/deleteform.h"
#include "main/review/ifreviewwrongform.h"
#include "main/review/reviewcommands.h"
#include "main/shell/areacommands.h"
#include "main/shell/mainform.h"
#include "main/shell/mainstate.h"
#include "main/shell/shellforms.h"

#include <QAction>
#include <algorithm>
#include <QKeyEvent>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolBar>

namespace lexmain::test {
namespace {

// Word texts are padded to four digits, so 3 gives "word0003".
QStringList numbered(std::initializer_list<int> words) {
  QStringList out;
  for (int w : words) out << QStringLiteral("word%1").arg(w, 4, 10, QLatin1Char('0'));
  return out;
}

// Temporary files (tmp.*) and *.apy files left in the user folder; every rebuild test expects none
// to remain.
QStringList leftovers(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("tmp.*"), QStringLiteral("*.apy")}, QDir::Files);
}

// Word 2 is marked for deletion, word 5 gets degree 4, and word 6 gets degree 3 after its mark is
// cleared. Return then removes only word 2 from the notebook file.
TEST_F(ReviewTest, MarkedWordsLeaveTheNotebookInOrderWithTheNewDegrees) {
  makeNotebook(10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  ReviewForm& f = open();
  ASSERT_EQ(globals().FormLoadOk, 1);
  EXPECT_TRUE(f.toolButton(QStringLiteral("DeleteWord"))->isVisible());
  EXPECT_FALSE(f.menuItem(QStringLiteral("muTidelex"))->isVisible());
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  key(Qt::Key_Delete);  // word 2
  EXPECT_EQ(f.DeleteMarks[2], 1);
  EXPECT_EQ(f.wordColour(2), QColor(Qt::white));
  EXPECT_EQ(f.DeletionsPending, -1);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  key(Qt::Key_4, QStringLiteral("4"));  // word 5
  key(Qt::Key_Right);
  key(Qt::Key_Delete);  // word 6, then a click takes the mark away without loading the word
  // Word 0 is loaded first, so the click on marked row 6 can be seen to leave CurWordText at word
  // 0.
  f.piWord_MouseDown(0, 1, 10);
  f.piWord_MouseDown(6, 1, 10);
  EXPECT_EQ(f.DeleteMarks[6], 0);
  EXPECT_EQ(f.CurWordText, QStringLiteral("word0000"));
  EXPECT_EQ(f.wordColour(6), f.degreeColour(1));
  f.piWord_MouseDown(6, 1, 10);
  EXPECT_EQ(f.CurWordText, QStringLiteral("word0006"));
  // A degree chosen in the menu clears a mark too; Up keeps it.
  key(Qt::Key_Delete);
  key(Qt::Key_Up);
  EXPECT_EQ(f.DeleteMarks[6], 1);
  f.degreeMenuRunner = [](QMenu&) { return 3; };
  // The stubbed menu answers degree 3 without showing a menu.
  f.pnDegree_Click(6);
  EXPECT_EQ(f.DeleteMarks[6], 0);
  // Marks belong to the words: they survive a shuffle.
  f.ToResort(0);
  EXPECT_EQ(f.DeleteMarks[2], 1);
  f.ReturnFromReview();
  EXPECT_TRUE(messagesShown().isEmpty());
  form.reset();
  EXPECT_EQ(notebookWords(QStringLiteral("note3")), numbered({0, 1, 3, 4, 5, 6, 7, 8, 9}));
  // Removing word 2 shifts the later words down one place: old word 5 (degree 4) becomes entry 4
  // and old word 6 (degree 3) becomes entry 5.
  EXPECT_EQ(fileDegrees(QStringLiteral("note3")), (std::vector<int>{1, 1, 1, 1, 4, 3, 1, 1, 1}));
  EXPECT_EQ(globals().BookWordCount, 9);
  EXPECT_TRUE(leftovers(prog->userFolder()).isEmpty());
}

// The deletion dialog opens with "delete all" chosen and the page-count frame hidden. Accepting it
// marks all nine words and sets DeleteMode 1, and Return leaves the notebook with zero words.
TEST_F(ReviewTest, AllWordsMarkedEmptyTheNotebookAndTheMainWindowSaysSo) {
  MainForm& main = loadForm(forms().main);
  main.show();
  makeNotebook(9, {2});
  main.enterState(ContentKind::Notebook);
  ASSERT_EQ(main.pnCurrentBook->text(), QStringLiteral("学习内容：生词,9词"));
  ReviewForm& f = open();
  // The main window is hidden while the review window is open and shown again after it closes.
  EXPECT_TRUE(main.isHidden());
  onDialog([](QDialog& d) {
    auto& del = dynamic_cast<DeleteForm&>(d);
    EXPECT_TRUE(del.opDeleteAll->isChecked());
    EXPECT_TRUE(del.frDelete->isHidden());
    del.btDelete->click();
    return d.result();
  });
  f.ToolbarReview_ButtonMenuClick(QStringLiteral("SelectDelete"));
  EXPECT_EQ(globals().DeleteMode, 1);
  for (int w = 0; w < 9; ++w) EXPECT_EQ(f.DeleteMarks[static_cast<std::size_t>(w)], 1) << w;
  EXPECT_EQ(f.wordColour(0), QColor(Qt::white));
  f.ToolbarReview_ButtonClick(QStringLiteral("Return"));
  form.reset();
  EXPECT_EQ(corvex::vcTmpGetNoteBookWordNum("note3"), 0);
  EXPECT_EQ(globals().BookWordCount, 0);
  EXPECT_EQ(main.pnCurrentBook->text(), QStringLiteral("学习内容：生词,0词"));
  EXPECT_FALSE(main.isHidden());
  EXPECT_TRUE(leftovers(prog->userFolder()).isEmpty());
}

// Ten words make two pages. The first DeletePage marks rows 0 to 6 and moves to page 1, which
// holds words 7 to 9.
TEST_F(ReviewTest, DeletePageMarksThePageAndMovesOn) {
  makeNotebook(10);
  ReviewForm& f = open();
  f.ToolbarReview_ButtonMenuClick(QStringLiteral("DeletePage"));
  EXPECT_EQ(globals().CurPage, 1);
  for (int w = 0; w < 7; ++w) EXPECT_EQ(f.DeleteMarks[static_cast<std::size_t>(w)], 1) << w;
  EXPECT_EQ(f.wordColour(0), f.degreeColour(0));  // word 7 on the new page
  // On the last page the rows are marked and the page stays.
  f.ToolbarReview_ButtonMenuClick(QStringLiteral("DeletePage"));
  EXPECT_EQ(globals().CurPage, 1);
  EXPECT_EQ(f.DeleteMarks[9], 1);
  // Row 2 of page 1 is word 9, now shown white because it is marked.
  EXPECT_EQ(f.wordColour(2), QColor(Qt::white));
}

// Thirty words make five pages. From page index 2, pages 2, 3 and 4 remain, so 1 to 3 is the
// accepted range.
TEST_F(ReviewTest, DeleteFormTakesAPageCountFromTheCurrentPage) {
  makeNotebook(30);  // 5 pages
  ReviewForm& f = open();
  f.hsPage->setValue(2);  // 3 pages left
  struct Step {
    const char* text;
    bool closes;
  };
  // "4" is above the range, "0" is below it and "3.5" is rejected. "2.5" is accepted as two pages,
  // which marks words 14 to 27.
  const Step steps[] = {{"4", false}, {"0", false}, {"3.5", false}, {"2.5", true}};
  onDialog([&](QDialog& d) {
    auto& del = dynamic_cast<DeleteForm&>(d);
    del.opDeleteRange->click();
    EXPECT_FALSE(del.frDelete->isHidden());
    for (const auto& s : steps) {
      del.teTotal->setText(QString::fromUtf8(s.text));
      del.btDelete->click();
      EXPECT_EQ(del.result() == QDialog::Accepted, s.closes) << s.text;
      if (!s.closes) EXPECT_TRUE(del.teTotal->text().isEmpty()) << s.text;
    }
    return d.result();
  });
  f.SelectDeleteWords();
  // Each of the three rejections shows the range message and empties the field.
  EXPECT_EQ(messagesShown(), QStringList(3, QStringLiteral("页数应为从 1 到 3")));
  EXPECT_EQ(globals().DeleteMode, 2);
  EXPECT_EQ(globals().DeletePageCount, 2);
  for (int w = 0; w < 30; ++w) EXPECT_EQ(f.DeleteMarks[static_cast<std::size_t>(w)], w >= 14 && w < 28 ? 1 : 0) << w;
  // Cancelled: nothing marked, nothing pending beyond what was.
  onDialog([](QDialog& d) {
    dynamic_cast<DeleteForm&>(d).btCancel->click();
    return d.result();
  });
  // A nonzero DeleteMode set before the cancel shows that cancelling writes 0 rather than keeping
  // the old value.
  globals().DeleteMode = 7;
  f.SelectDeleteWords();
  EXPECT_EQ(globals().DeleteMode, 0);
}

// Enter in the deletion dialog, whichever choice is shown, deletes nothing.
TEST_F(ReviewTest, EnterInTheDeletionDialogDeletesNothing) {
  makeNotebook(30);
  ReviewForm& f = open();
  for (bool range : {false, true}) {
    // Return is sent to whichever widget holds focus. With the delete-all choice and with a
    // one-page range alike, the delete button must not be the default button, and the dialog must
    // leave DeleteMode 0 with no marks.
    onDialog([&](QDialog& d) {
      auto& del = dynamic_cast<DeleteForm&>(d);
      d.show();
      if (range) {
        del.opDeleteRange->click();
        del.teTotal->setText(QStringLiteral("1"));
      }
      QWidget* focus = d.focusWidget() ? d.focusWidget() : &d;
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(focus, &enter);
      EXPECT_FALSE(del.btDelete->isDefault()) << range;
      return d.result();
    });
    f.SelectDeleteWords();
    EXPECT_EQ(globals().DeleteMode, 0) << range;
    for (int w = 0; w < 30; ++w) EXPECT_EQ(f.DeleteMarks[static_cast<std::size_t>(w)], 0) << range << " " << w;
  }
}

// Word 0 is marked and word 1 gets degree 5 before the rebuild fails. Word 1's degree 5 is still
// written to the tag file, while all eight words and the shown count stay.
TEST_F(ReviewTest, FailedRebuildStillSavesTheDegreesAndKeepsTheCount) {
  makeNotebook(8, {1, 1, 1, 1, 1, 1, 1, 1});
  ReviewForm& f = open();
  key(Qt::Key_Delete);  // word 0
  key(Qt::Key_Right);
  key(Qt::Key_5, QStringLiteral("5"));  // word 1
  // A position the library does not hold: the engine cannot rebuild.
  globals().BookIndex[7] = 1 << 24;
  f.ReturnFromReview();
  form.reset();
  // The failure is reported once.
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("文件读写错误，单词未被删除。")});
  EXPECT_EQ(corvex::vcTmpGetNoteBookWordNum("note3"), 8);
  EXPECT_EQ(fileDegrees(QStringLiteral("note3")), (std::vector<int>{1, 5, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(globals().BookWordCount, 8);
  EXPECT_TRUE(leftovers(prog->userFolder()).isEmpty());
}

// Another program added words to the notebook while the window was open: on
// closing, the count the main window shows is read back from the files.
TEST_F(ReviewTest, ClosingReadsTheNotebooksCountBackFromItsFiles) {
  struct Case {
    const char* what;
    bool saved;
  };
  // The fixture is rebuilt for each case, so the second case starts again from eight words.
  for (const Case c : {Case{"degrees saved", true}, Case{"closed with No", false}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    MainForm& main = loadForm(forms().main);
    main.show();
    makeNotebook(8);
    main.enterState(ContentKind::Notebook);
    ReviewForm& f = open();
    ASSERT_EQ(globals().FormLoadOk, 1);
    for (const char* word : {"added1", "added2"})
      ASSERT_EQ(corvex::vcFullAppendNotebook("note3", word, "m", "p").result, 0);
    // Two appended words with two blank tags bring the files to 10 words, while the open window
    // still lists 8. Both the saving path and the No path must show 10.
    ASSERT_EQ(corvex::vcFullAppendBlankNoteTags("note3", 2), 0);
    key(Qt::Key_3, QStringLiteral("3"));
    if (c.saved) {
      f.ReturnFromReview();
    } else {
      // The No answer is queued before close() asks its question.
      answer(lexor::MsgAnswer::No);
      f.close();
    }
    form.reset();
    EXPECT_EQ(globals().BookWordCount, 10);
    EXPECT_EQ(main.pnCurrentBook->text(), QStringLiteral("学习内容：生词,10词"));
  }
}

TEST_F(ReviewTest, NoAfterMarkingKeepsTheNotebookItsCountAndAChangedIndex) {
  makeNotebook(8);
  ReviewForm& f = open();
  key(Qt::Key_Delete);
  auto& g = globals();
  // The swap is made directly in BookIndex, and BookIndexDirty marks the index as changed. After
  // No, the file shows word0004 before word0003, and the marked word 0 stays.
  std::swap(g.BookIndex[3], g.BookIndex[4]);  // as the word editor would leave it
  g.BookIndexDirty = 1;
  answer(lexor::MsgAnswer::No);
  f.close();
  form.reset();
  EXPECT_EQ(globals().BookWordCount, 8);
  EXPECT_EQ(notebookWords(QStringLiteral("note3")), numbered({0, 1, 2, 4, 3, 5, 6, 7}));
}

TEST_F(ReviewTest, LoadFailuresWriteNothing) {
  struct Case {
    const char* name;
    bool notebook;
    const char* remove;  // relative to the program folder
    const char* message;
  };
  const Case cases[] = {
      {"book without library", false, "bdclib/1b0.lib", "词库文件打开错误."},
      {"book without index", false, "bdclib/1b0", "本书的索引文件打开错误."},
      {"notebook without library", true, "tester.ile/note3.lib", "词库文件打开错误."},
      {"notebook without tags", true, "tester.ile/note3.tag", "单词标志文件读错误."},
      {"notebook without index", true, "tester.ile/note3", "本书的索引文件打开错误."},
  };
  // Each case rebuilds the fixture and removes one file before opening. Opening must then fail
  // with one message, and the snapshot before and after must match.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    svc().messages->shown.clear();
    MainForm& main = loadForm(forms().main);
    main.show();
    if (c.notebook) {
      makeNotebook(9);
    } else {
      makeBook(9);
      // The book case reviews page 0.
      reviewPages({0});
    }
    ASSERT_TRUE(QFile::remove(prog->path(QString::fromLatin1(c.remove))));
    const auto before = snapshot();
    open();
    EXPECT_EQ(globals().FormLoadOk, 0);
    form.reset();
    EXPECT_EQ(messagesShown(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(main.isHidden());
    if (c.notebook) EXPECT_EQ(globals().BookWordCount, 9);
  }
}

TEST_F(ReviewTest, NotesAreSavedOnTheirWordBeforeAnythingElse) {
  makeNotebook(10);
  const UserNoteDb db(userNotePath());
  ASSERT_TRUE(db.store("word0001", "kept"));
  ASSERT_TRUE(db.store("word0002", "old"));
  ASSERT_TRUE(db.store("word0004", "gone"));
  ReviewForm& f = open();
  auto note = [&db](const char* w) { return db.find(QString::fromLatin1(w)); };
  // Placeholder left alone: nothing.
  key(Qt::Key_Right);
  EXPECT_FALSE(note("word0000"));
  // Loaded note unchanged: nothing.
  key(Qt::Key_Right);
  EXPECT_EQ(note("word0001").value_or(""), "kept");
  // Edited: stored when the row changes.
  f.detail->teNote->setPlainText(QStringLiteral("new"));
  key(Qt::Key_Right);
  EXPECT_EQ(note("word0002").value_or(""), "new");
  // Typed for a word without a note: added when another window opens.
  f.detail->teNote->setPlainText(QStringLiteral("before the dialog"));
  // The note is read inside the dialog handler, so it must already be stored before the dialog
  // runs.
  std::optional<QString> seen;
  onDialog([&](QDialog& d) {
    seen = note("word0003");
    return d.result();
  });
  f.SelectDeleteWords();
  EXPECT_EQ(seen.value_or(""), "before the dialog");
  // Blanked: the record goes, at a page change.
  key(Qt::Key_Right);
  f.detail->teNote->setPlainText(QStringLiteral("   "));
  // A note of only spaces counts as blank. The page change from word 4 lands on word 7, the first
  // row of page 1, which is where "last" is typed.
  key(Qt::Key_PageDown);
  EXPECT_FALSE(note("word0004"));
  // Typed and the window closed: saved whatever the answer.
  f.detail->teNote->setPlainText(QStringLiteral("last"));
  answer(lexor::MsgAnswer::No);
  f.close();
  EXPECT_EQ(note("word0007").value_or(""), "last");
}

// A word answered wrongly more than once stands in note12 once for each
// time; the review lists it once, at its first place. Other notebooks keep
// every entry.
TEST_F(ReviewTest, TheWrongWordsListEachWordOnce) {
  // "ability" appears at positions 0, 2 and 4, and "bow" and "Bow" at 1 and 3. Both spellings of
  // bow are kept, so only exact repeats are dropped.
  const std::vector<corvex::fixtures::Word> words = {{"ability", "", "n.1", {}}, {"bow", "", "n.2", {}},
                                                     {"ability", "", "n.3", {}}, {"Bow", "", "n.4", {}},
                                                     {"ability", "", "n.5", {}}};
  const struct {
    bool wrongWords;
    std::vector<std::int32_t> listed;
  } cases[] = {{true, {0, 1, 3}}, {false, {0, 1, 2, 3, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wrongWords);
    drop();
    makeNotebook(5, std::vector<int>(5, 1), QStringLiteral("note12"));
    positions = corvex::fixtures::makeBook(prog->userFolder(), "note12", words);
    ASSERT_EQ(positions.size(), 5u);
    // A value of -1 turns on wrong-words mode, the value the Yes answer sets in the IfReviewWrong
    // test.
    globals().ReviewingWrongWords = c.wrongWords ? -1 : 0;
    open();
    ASSERT_EQ(globals().FormLoadOk, 1);
    std::vector<std::int32_t> listed = globals().WordList;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(globals().ListWordCount, static_cast<int>(c.listed.size()));
  }
  // The notebook and the flag are reset so that later tests do not start in wrong-words mode.
  drop();
  globals().ReviewingWrongWords = 0;
}

class WrongWordsAtExit : public ReviewTest, public ::testing::WithParamInterface<int> {};

// 0: note12 missing; 1: note12 without words; 2: words, "否"; 3: words, "是".
TEST_P(WrongWordsAtExit, QuestionReviewAndNotebookDeleted) {
  const int mode = GetParam();
  // Only modes 2 and 3 create words, mode 1 writes an empty degree file, and mode 0 writes
  // nothing.
  if (mode >= 2)
    ASSERT_EQ(corvex::fixtures::makeBook(prog->userFolder(), "note12", corvex::fixtures::numberedWords(4)).size(), 4u);
  if (mode >= 1) ASSERT_TRUE(prog->writeDegrees("note12", std::vector<int>(mode == 1 ? 0 : 4, 1)));
  makeBook(7);
  registerReviewCommands();
  MainForm& main = loadForm(forms().main);
  main.show();
  QStringList dialogs;
  bool mainHidden = false;
  // The question is answered Yes only in mode 3 and "否" otherwise. Each handler records its
  // dialog's name so the order can be checked against expected.
  onDialog([&](QDialog& d) {
    dialogs << d.objectName();
    auto& ask = dynamic_cast<IfReviewWrongForm&>(d);
    EXPECT_EQ(ask.Label1->text().left(9), QStringLiteral("    您在 听写"));
    (mode == 3 ? ask.btYes : ask.Command1)->click();
    return d.result();
  });
  onDialog([&](QDialog& d) {
    dialogs << d.objectName();
    auto& review = dynamic_cast<ReviewForm&>(d);
    EXPECT_EQ(globals().ListWordCount, 4);
    EXPECT_EQ(review.toolButton(QStringLiteral("Return"))->text(), QStringLiteral("退  出"));
    EXPECT_FALSE(review.toolButton(QStringLiteral("DeleteWord"))->isVisible());
    // The handler records whether the main window is hidden while the review runs; only mode 3
    // checks it.
    mainHidden = forms().main && forms().main->isHidden();
    review.SetCurrentRowDegree(0, 5);
    review.ToolbarReview_ButtonClick(QStringLiteral("Return"));
    return d.result();
  });
  // The question appears only when note12 has words. In every mode the notebook is emptied and no
  // message is shown.
  main.ToExit();
  const QStringList expected = mode >= 2 ? (mode == 3 ? QStringList{"IfReviewWrongForm", "ReviewForm"}
                                                      : QStringList{"IfReviewWrongForm"})
                                         : QStringList{};
  EXPECT_EQ(dialogs, expected);
  EXPECT_EQ(globals().ReviewingWrongWords, mode == 3 ? -1 : 0);
  if (mode == 3) EXPECT_TRUE(mainHidden);
  // Emptied: an index of no words, a tag file of only its header.
  EXPECT_EQ(lexor::test::readBytes(prog->userFolder() + QStringLiteral("/note12")), "");
  EXPECT_EQ(lexor::test::readBytes(prog->userFolder() + QStringLiteral("/note12.tag")), std::string(400, '\0'));
  QFile lib(prog->userFolder() + QStringLiteral("/note12.lib"));
  ASSERT_TRUE(lib.open(QIODevice::ReadOnly));
  EXPECT_EQ(lib.readAll(), QByteArray("$"));
  EXPECT_TRUE(messagesShown().isEmpty());
  // The handlers are cleared so that none of them answers a later test's dialogs.
  svc().dialogs->dialogHandlers.clear();
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongWordsAtExit, ::testing::Values(0, 1, 2, 3));

TEST(IfReviewWrong, AnswersAndTheCloseBox) {
  // Yes sets -1, while "否" and the close box both leave 0.
  for (int step = 0; step < 3; ++step) {
    globals().ReviewingWrongWords = 0;
    IfReviewWrongForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("澄心记 2003"));
    EXPECT_EQ(form.btYes->text(), QStringLiteral("是"));
    EXPECT_EQ(form.Command1->text(), QStringLiteral("否"));
    if (step == 0) form.btYes->click();
    if (step == 1) form.Command1->click();
    if (step == 2) form.close();
    EXPECT_EQ(globals().ReviewingWrongWords, step == 0 ? -1 : 0) << step;
  }
  // This test has no fixture, so the shared globals are reset by hand.
  resetGlobals();
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

TEST_F(ReviewTest, NotebookWhoseTagsAndIndexDisagree) {
  // With both a shorter (6) and a longer (14) tag file than the 10-word index, the list follows
  // the index. After one deletion, the index and the tag file each hold 9 entries.
  for (const int tags : {6, 14}) {
    SCOPED_TRACE(tags);
    TearDown();
    SetUp();
    makeNotebook(10);
    ASSERT_TRUE(prog->writeDegrees("note3", std::vector<int>(static_cast<std::size_t>(tags), 2)));
    ReviewForm& f = open();
    ASSERT_EQ(globals().FormLoadOk, 1);
    EXPECT_EQ(globals().ListWordCount, 10);
    key(Qt::Key_End);
    key(Qt::Key_Left);
    key(Qt::Key_Delete);
    EXPECT_EQ(f.DeleteMarks[9], 1);
    f.ReturnFromReview();
    form.reset();
    EXPECT_EQ(notebookWords(QStringLiteral("note3")).size(), 9);
    EXPECT_EQ(fileDegrees(QStringLiteral("note3")).size(), 9u);
    EXPECT_EQ(globals().BookWordCount, 9);
  }
}

}  // namespace
}  // namespace lexmain::test
