// The notebook window: its list, choosing a notebook for learning, return,
// clearing, renaming and the in-use flags.
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "main/notebooks/newnoteform.h"
#include "main/notebooks/notebookdialogs.h"
#include "main/notebooks/notebooklogic.h"
#include "main/notebooks/notebookscommands.h"
#include "platform/names.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "notebookfixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace lexmain::test {
namespace {

using NotebookWindowTest = NotebookTest;

// Twelve notebooks are listed as "<number>.<name>". An empty saved name leaves just "5.", and a
// name without a saved setting gets its default title.
TEST_F(NotebookWindowTest, ListItemsNamesAndCounts) {
  SaveUserSetting(QStringLiteral("book4"), QString());
  // 21 Chinese characters are 42 bytes: the field keeps 20 of them.
  SaveUserSetting(QStringLiteral("book8"), QStringLiteral("单词单词单词单词单词单词单词单词单词单词单"));
  // The first 40 bytes of this name include its two leading blanks; trimming them afterwards
  // leaves the 38 characters expected for item 10.
  SaveUserSetting(QStringLiteral("book9"), QStringLiteral("  a very long notebook name of more than forty bytes"));
  makeNumbered(0, 3);
  makeNumbered(1, 7);
  NewNoteForm form;
  ASSERT_EQ(form.lsBook->count(), 12);
  const QStringList expected = {"1.第一笔记本", "2.第二笔记本", "3.第三笔记本", "4.第四笔记本",
                                "5.", "6.第六笔记本", "7.临时笔记本", "8.错误笔记本",
                                "9.单词单词单词单词单词单词单词单词单词单词", "10.a very long notebook name of more than",
                                "11.第十一笔记本", "12.第十二笔记本"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(form.lsBook->item(i)->text(), expected[i]) << i;
  // Opening the window selects row 0 and shows notebook 0's count of 3. It also marks all twelve
  // notebooks in use in lexor4, as the loop below checks.
  EXPECT_EQ(globals().FormLoadOk, 1);
  EXPECT_EQ(form.lsBook->currentRow(), 0);
  EXPECT_EQ(form.pnTotal->text(), "3");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(lexor4(QStringLiteral("note%1inuse").arg(i)), "yes") << i;
  form.lsBook->setCurrentRow(1);
  form.lsBook_Click();
  EXPECT_EQ(form.pnTotal->text(), "7");
  form.lsBook->setCurrentRow(2);
  form.lsBook_Click();
  // Notebook 2 has no files at all, so its count is 0.
  EXPECT_EQ(form.pnTotal->text(), "0");
  // Moving by keys counts too, and the clear works on the notebook shown.
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(form.lsBook, &up);
  EXPECT_EQ(form.lsBook->currentRow(), 1);
  EXPECT_EQ(form.pnTotal->text(), "7");
  // The queued Ok answers the clear's confirmation. The clear empties notebook 1, the one shown
  // after the key press, and leaves notebook 0's three words.
  answer(lexor::MsgAnswer::Ok);
  form.btClear_Click();
  EXPECT_EQ(words(1).size(), 0u);
  EXPECT_EQ(words(0).size(), 3u);
}

// The remembered CurrentNoteBook chooses the starting row. "12", "-1" and "x" fall back to row 0,
// whose notebook has no files, so its count is "0". "5" selects a notebook whose 40-byte tag file
// is shorter than the 400-byte header.
TEST_F(NotebookWindowTest, RememberedNotebookAndBrokenTagFiles) {
  makeNumbered(3, 5);
  // A tag file shorter than its header counts as no words, never below 0.
  makeNumbered(5, 5);
  ASSERT_TRUE(lexor::test::writeBytes("note5.tag", std::string(40, '\0')));
  struct Case {
    const char* remembered;
    int row;
    const char* count;
  } cases[] = {{"3", 3, "5"}, {"12", 0, "0"}, {"-1", 0, "0"}, {"x", 0, "0"}, {"5", 5, "0"}};
  for (const auto& c : cases) {
    SaveUserSetting(QStringLiteral("CurrentNoteBook"), QString::fromLatin1(c.remembered));
    NewNoteForm form;
    EXPECT_EQ(form.lsBook->currentRow(), c.row) << c.remembered;
    EXPECT_EQ(form.pnTotal->text(), c.count) << c.remembered;
  }
  // The index of notebook 5 still holds 5 entries, so the count follows the short tag file and not
  // the index.
  EXPECT_EQ(notebookWordCount(5), 0);
}

// Learning row 2 makes note2 the current content: its index, its list title, its 40 words, and
// ReviewNoteBookFlag -1. Only note2 stays marked in use, in both the user settings and lexor4.
TEST_F(NotebookWindowTest, LearningNotebookThreeSetsTheCurrentContent) {
  makeNumbered(2, 40);
  {
    NewNoteForm form;
    form.lsBook->setCurrentRow(2);
    form.lsBook_Click();
    form.btLearnThis_Click();
    EXPECT_TRUE(messagesShown().isEmpty());
  }
  const LexorGlobals& g = globals();
  EXPECT_EQ(g.CurBookFile, "note2");
  EXPECT_EQ(g.CurNotebookIndex, 2);
  EXPECT_EQ(g.CurBookTitle, "3.第三笔记本");
  EXPECT_EQ(g.BookWordCount, 40);
  EXPECT_EQ(g.ReviewNoteBookFlag, -1);
  EXPECT_EQ(g.SelectCancelled, 0);
  EXPECT_EQ(setting("CurrentNoteBook"), "2");
  for (int i = 0; i < 12; ++i) {
    const QString key = QStringLiteral("note%1inuse").arg(i);
    EXPECT_EQ(setting(key), i == 2 ? "yes" : "no") << i;
    EXPECT_EQ(lexor4(key), i == 2 ? "yes" : "no") << i;
  }
}

TEST_F(NotebookWindowTest, TagsThatDoNotFitTheIndexAreFittedBeforeLearning) {
  // The tag file lost the tags of its last words (or holds tags of words
  // that are gone): the first words keep their degrees, the rest are new.
  for (int extra : {-3, 2}) {
    // The loop rebuilds the notebook on each pass, so each value of extra starts from the same
    // five words with degrees 1 to 5.
    makeNotebook(1, {{"a", "x"}, {"b", "y"}, {"c", "z"}, {"d", "w"}, {"e", "v"}}, {1, 2, 3, 4, 5});
    std::string tags = files(1).tags;
    // With -3 this cuts the last three tags. With 2 it appends two surplus longs whose bytes are
    // all 0x03. The check below shows that the surplus is removed from the file, not just ignored.
    tags.resize(tags.size() + static_cast<std::size_t>(extra * 4), '\x03');
    ASSERT_TRUE(lexor::test::writeBytes("note1.tag", tags));
    globals().ReviewNoteBookFlag = 0;
    NewNoteForm form;
    form.lsBook->setCurrentRow(1);
    form.lsBook_Click();
    EXPECT_EQ(form.pnTotal->text(), "5");
    form.btLearnThis_Click();
    EXPECT_EQ(globals().BookWordCount, 5) << extra;
    EXPECT_EQ(degrees(1), (extra < 0 ? std::vector<int>{1, 2, 0, 0, 0} : std::vector<int>{1, 2, 3, 4, 5}))
        << extra;
  }
}

TEST_F(NotebookWindowTest, ReturnAndRefusals) {
  makeNumbered(4, 6);
  {
    // A book is current: return changes nothing and reports no choice.
    NewNoteForm form;
    // The window opens on row 0, and notebook 0 has no files here. Each of the three actions below
    // is refused with its own message, in this order.
    form.btLearnThis_Click();  // notebook 1 is empty
    form.lsBook_DblClick();
    form.btSort_Click();
    EXPECT_EQ(messagesShown(), (QStringList{"该笔记本里没有单词.", "笔记本里没有单词!", "该笔记本里没有单词."}));
    form.btExit_Click();
  }
  // Exit with no choice keeps book 1b0 current, sets SelectCancelled to -1, and clears every
  // in-use flag.
  EXPECT_EQ(globals().CurBookFile, "1b0");
  EXPECT_EQ(globals().SelectCancelled, -1);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(lexor4(QStringLiteral("note%1inuse").arg(i)), "no") << i;

  // Notebook 5 is being learned; words are added to it meanwhile.
  LexorGlobals& g = globals();
  // These globals mimic notebook 5 (note4, index 4) being learned with 6 words. The engine then
  // appends apple to it while the window is open.
  g.ReviewNoteBookFlag = -1;
  g.CurBookFile = QStringLiteral("note4");
  g.CurNotebookIndex = 4;
  g.BookWordCount = 6;
  {
    NewNoteForm form;
    form.lsBook->setCurrentRow(0);
    form.lsBook_Click();
    corvex::vcSetCurNoteBook("note4");
    ASSERT_EQ(corvex::vcAppendNoteBook(g.WordDict, "apple", gbk("苹果")).result, 0);
    EXPECT_EQ(g.CurBookFile, "note4");
  }  // the close box acts as Return
  EXPECT_EQ(g.CurBookFile, "note4");
  EXPECT_EQ(g.CurNotebookIndex, 4);
  // Return rereads the count of the notebook being learned, so the append raises it from 6 to 7.
  // SelectCancelled becomes 0, and note4 stays the only one in use.
  EXPECT_EQ(g.BookWordCount, 7);
  EXPECT_EQ(g.SelectCancelled, 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(setting(QStringLiteral("note%1inuse").arg(i)), i == 4 ? "yes" : "no") << i;
}

TEST_F(NotebookWindowTest, ClearRenameAndRepair) {
  makeNumbered(0, 12);
  NewNoteForm form;
  // The Cancel answer is used by the first clear. The second clear finds no queued answer, and its
  // default also keeps the words. Only the Ok empties the notebook into exactly kEmptiedNotebook.
  answer(lexor::MsgAnswer::Cancel);
  form.btClear_Click();
  EXPECT_EQ(form.pnTotal->text(), "12");
  form.btClear_Click();  // Enter keeps the words
  EXPECT_EQ(form.pnTotal->text(), "12");
  answer(lexor::MsgAnswer::Ok);
  form.btClear_Click();
  EXPECT_EQ(form.pnTotal->text(), "0");
  EXPECT_EQ(files(0), kEmptiedNotebook);
  clearMessages();
  form.btLearnThis_Click();
  EXPECT_EQ(messagesShown(), QStringList{"该笔记本里没有单词."});

  // Each handler is used by the next dialog the form execs, in the order they were pushed.
  auto& d = lexor::test::testServices().dialogs->dialogHandlers;
  d.push_back([](QDialog& dialog) {
    auto& r = static_cast<renameForm&>(dialog);
    r.teName->setText(QStringLiteral("   "));
    r.btOK_Click();
    return QDialog::Accepted;
  });
  form.lsBook->setCurrentRow(4);
  form.btRename_Click();
  // A name of only blanks is stored as empty, so the item shows just its number.
  EXPECT_EQ(form.lsBook->item(4)->text(), "5.");
  EXPECT_EQ(setting("book4"), "");
  d.push_back([](QDialog& dialog) {
    static_cast<renameForm&>(dialog).teName->setText(QStringLiteral(" 动词 "));
    return QDialog::Rejected;  // cancelled: nothing stored
  });
  form.btRename_Click();
  EXPECT_EQ(form.lsBook->item(4)->text(), "5.");
  EXPECT_EQ(globals().NotebookRenamed, 0);
  // A notebook name becomes a print file's name: the name validator decides.
  for (const char* bad : {"我的/生词", "a*b", "..", "abcdefghijklmnopqrstuvwxyz"}) {
    clearMessages();
    d.push_back([bad](QDialog& dialog) {
      auto& r = static_cast<renameForm&>(dialog);
      // Raising the limit lets the 26-letter name reach the validator whole instead of being cut
      // by the edit box.
      r.teName->setMaxLength(100);
      r.teName->setText(QString::fromUtf8(bad));
      r.btOK_Click();
      EXPECT_NE(r.result(), int(QDialog::Accepted)) << bad;
      return r.result();
    });
    form.btRename_Click();
    EXPECT_EQ(setting("book4"), "") << bad;
    EXPECT_EQ(messagesShown(), QStringList{lexor::validateName(QString::fromUtf8(bad)).error}) << bad;
  }

  // A repair rebuilds the index from the library; the count shows the old
  // number until the list is clicked.
  makeNumbered(4, 3);
  // Four zero bytes are one index entry pointing at the library's first "$". After the click
  // below, the count shows 1 instead of 3.
  ASSERT_TRUE(lexor::test::writeBytes("note4", std::string(4, '\0')));
  form.lsBook_Click();
  EXPECT_EQ(form.pnTotal->text(), "1");
  clearMessages();
  answer(lexor::MsgAnswer::Yes);
  form.btRepair_Click();
  EXPECT_EQ(messagesShown().last(), "笔记本数据恢复成功");
  EXPECT_EQ(form.pnTotal->text(), "1");
  // The repair rebuilt all three index entries from the library, in library order.
  EXPECT_EQ(words(4), (std::vector<std::string>{"w000", "w001", "w002"}));
}

TEST_F(NotebookWindowTest, MainWindowCommandOpensTheWindow) {
  clearAreaCommands();
  registerNotebooksCommands();
  makeNumbered(6, 2);
  // The double click chooses row 6 for learning, so the command ends with SelectCancelled 0 and
  // title 7.临时笔记本.
  lexor::test::testServices().dialogs->dialogHandlers.push_back([](QDialog& dialog) {
    auto& form = static_cast<NewNoteForm&>(dialog);
    form.lsBook->setCurrentRow(6);
    form.lsBook_Click();
    form.lsBook_DblClick();
    return QDialog::Accepted;
  });
  globals().SelectCancelled = -1;
  ASSERT_TRUE(runAreaCommand(QStringLiteral("LearnNotebook")));
  EXPECT_EQ(lexor::test::testServices().dialogs->execed, QStringList{"NewNoteForm"});
  EXPECT_EQ(globals().SelectCancelled, 0);
  EXPECT_EQ(globals().CurBookTitle, "7.临时笔记本");
  clearAreaCommands();
}

}  // namespace
}  // namespace lexmain::test
