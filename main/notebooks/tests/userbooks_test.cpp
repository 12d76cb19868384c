// User books from the current book or notebook, sorting notebooks, and the
// degree filter they share.
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "engine/vcapi/vc_userbooks.h"
#include "main/notebooks/notebookscommands.h"
#include "main/notebooks/rearrangeforms.h"
#include "main/notebooks/savetonoteform.h"
#include "main/notebooks/sortform.h"
#include "main/notebooks/userbooklogic.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "notebookfixture.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/testsupport/killpoints.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QRadioButton>

namespace lexmain::test {
namespace {

// Same parsing as the fixture's reader: 4-byte values read with getU32, with a trailing partial
// value dropped.
std::vector<std::int32_t> longs(const std::string& bytes) {
  std::vector<std::int32_t> out(bytes.size() / 4);
  for (std::size_t k = 0; k < out.size(); ++k)
    out[k] = static_cast<std::int32_t>(lexor::getU32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4 * k));
  return out;
}

std::string read(const QString& path) { return lexor::test::readBytes(path); }

// filterByDegree compacts index and tags in place and returns how many words it kept. The word
// tags are read from position 100, after a header of 100 longs.
TEST(DegreeFilter, KeepsTheWordsInRangeInOrder) {
  struct Case {
    const char* what;
    std::vector<int> degrees;
    int min, max;
    std::vector<std::int32_t> kept;  // source word numbers, in order
  } cases[] = {
      {"all", {0, 3, 5, 1}, 0, 5, {0, 1, 2, 3}},
      {"only the last word", {4, 4, 4, 1}, 0, 2, {3}},
      {"words at the end dropped", {0, 1, 2, 5, 5}, 0, 2, {0, 1, 2}},
      {"words in the middle dropped", {1, 5, 4, 2, 7}, 1, 2, {0, 3}},
      {"degrees 6 and 7 count as 5", {6, 7, 0}, 5, 5, {0, 1}},
      {"none", {3, 4}, 0, 2, {}},
  };
  for (const auto& c : cases) {
    // Index values 1000+k and tags 0x100*k + degree encode the source word number. After
    // filtering, each survivor and its tag can be traced back to word k.
    std::vector<std::int32_t> index, tags(100, 0);
    for (std::size_t k = 0; k < c.degrees.size(); ++k) {
      index.push_back(1000 + static_cast<std::int32_t>(k));
      tags.push_back(0x100 * static_cast<std::int32_t>(k) + c.degrees[k]);
    }
    const int n = filterByDegree(index, tags, c.min, c.max);
    ASSERT_EQ(n, static_cast<int>(c.kept.size())) << c.what;
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(index[k], 1000 + c.kept[k]) << c.what;
      // tag >> 8 recovers k, because every degree in the cases is below 0x100.
      EXPECT_EQ(tags[100 + k] >> 8, c.kept[k]) << c.what;  // each tag stays with its word
    }
  }
}

// Book 1b0 holds 10 numbered words, and its tag file is written with a marked header value and
// other bits set beside each degree.
class UserBookTest : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    positions = prog.makeBook("1b0", corvex::fixtures::numberedWords(10));
    // Degrees 0..5 with other tag bits set that must survive.
    std::vector<std::int32_t> tags(100 + 10, 0);
    tags[3] = 77;  // a header value
    // 0x120*(k+1) has its low five bits clear, so the degree in the low bits does not collide with
    // it. For k = 7 the tag is 0x900 | 1.
    for (int k = 0; k < 10; ++k) tags[100 + k] = 0x120 * (k + 1) | (k % 6);
    ASSERT_EQ(corvex::vcWriteWordTagFile("1b0", tags, 10), 0);
    bookTags = tags;
    globals().BookWordCount = 10;
  }
  // Books live in bdclib under the program folder, while tag files are read by relative name from
  // the current directory, the user folder tester.ile.
  QString book(const QString& rel) const { return prog.path(QStringLiteral("bdclib/") + rel); }
  // Runs rearrangeForm's new-book mode with these settings.
  rearrangeForm& form(const QString& name, int min = 0, int max = 5, int order = 3, bool retain = true) {
    // Each call replaces and destroys the previous form. min and max are combo indices for degrees
    // 0 to 5, and order picks a sort button; the default 3 keeps source order.
    m_form = std::make_unique<rearrangeForm>();
    m_form->teBookName->setText(name);
    m_form->c.lsDegreeMin->setCurrentIndex(min);
    m_form->c.lsDegreeMax->setCurrentIndex(max);
    m_form->c.rbSort[order]->setChecked(true);
    m_form->ckRetain->setChecked(retain);
    return *m_form;
  }
  std::vector<std::int32_t> positions;
  std::vector<std::int32_t> bookTags;
  std::unique_ptr<rearrangeForm> m_form;
};

// With the full range in source order, the new index and library are byte copies of 1b0's. The tag
// file copies bookTags header included, no page file is made, and the loaded arrays are emptied
// afterwards. The book is listed by its title without the zj prefix.
TEST_F(UserBookTest, WholeRangeInSourceOrderCopiesIndexAndTags) {
  form(QStringLiteral("全部")).btOK_Click();
  EXPECT_EQ(messagesShown(), QStringList{"新书生成成功。您可以在选书时选“自己添加的书本”后找到它。"});
  EXPECT_EQ(read(book("zj全部")), read(book("1b0")));
  EXPECT_EQ(read(book("zj全部.lib")), read(book("1b0.lib")));
  EXPECT_EQ(longs(read("zj全部.tag")), bookTags);
  EXPECT_FALSE(QFile::exists("zj全部.pag"));
  EXPECT_TRUE(globals().BookIndex.empty() && globals().WordTags.empty());
  EXPECT_EQ(QDir::current().dirName(), "tester.ile");
  EXPECT_EQ(currentUserBookTitles(), QStringList{"全部"});
}

TEST_F(UserBookTest, RangeOrderAndZeroedDegrees) {
  // Degrees 0-2 are words 0, 1, 2, 6, 7, 8; in the alphabetic order they
  // stay; with the degrees zeroed every other tag bit stays.
  form(QStringLiteral("easy"), 0, 2, 0, false).btOK_Click();
  // Degree k % 6 falls in 0..2 for k = 0, 1, 2, 6, 7 and 8. The numbered words are already
  // alphabetical, so order 0 keeps them in this order.
  const std::vector<int> kept = {0, 1, 2, 6, 7, 8};
  std::vector<std::int32_t> index, tags(bookTags.begin(), bookTags.begin() + 100);
  for (int k : kept) {
    index.push_back(positions[k]);
    // With retain off, only the low three degree bits are cleared; the header and the other tag
    // bits stay.
    tags.push_back(bookTags[100 + k] & ~7);
  }
  EXPECT_EQ(longs(read(book("zjeasy"))), index);
  EXPECT_EQ(longs(read("zjeasy.tag")), tags);
  clearMessages();
  form(QStringLiteral("none"), 3, 3, 0).btOK_Click();  // degree 3 is word 3 and 9
  EXPECT_EQ(longs(read(book("zjnone"))).size(), 2u);
  clearMessages();
  // Minimum degree 4 above maximum 2 is refused before anything is written.
  form(QStringLiteral("x"), 4, 2).btOK_Click();
  EXPECT_EQ(messagesShown(), QStringList{"陌生程度范围应从小到大。"});
}

TEST_F(UserBookTest, NameChecks) {
  // An existing zjMyBook lets the last case hit the check that compares names without case.
  prog.makeBook("zjMyBook", corvex::fixtures::numberedWords(2));
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"", "您应该指定新书的名字."},
      {"my book", "书名中不能有空格.请重新输入书名"},
      {"四级词汇", "新书不能和原书同名。"},
      {"六级词汇", "这是软件自带的书的名字，请换一个书名。"},  // a shipped book's title
      {"my.book", "书名中不能有“.”。请重新输入书名"},
      {"a/b", "名称中不能含有 / \\ : * ? \" < > | 或控制字符。"},
      {"abcdefghijklmnopqrstuvwxyz", "名称太长，最多25个字符。"},
      {"mybook", "已经有一本书叫“MyBook”，书名只有大小写不同的书不能并存。请换一个名字。"},
  };
  for (const auto& c : cases) {
    clearMessages();
    form(QString::fromUtf8(c.name)).btOK_Click();
    EXPECT_EQ(messagesShown(), QStringList{QString::fromUtf8(c.message)}) << c.name;
  }
  // None of the refused names produced a book.
  EXPECT_EQ(currentUserBookTitles(), QStringList{"MyBook"});
  // Notebook mode goes to the notebook chooser even without a name, but a
  // blank left in the box is still refused.
  clearMessages();
  // rbMode[0] selects notebook mode. The blank check still runs first, and an empty name is let
  // through to the SaveToNoteForm dialog.
  rearrangeForm& f = form(QStringLiteral("a b"));
  f.rbMode[0]->click();
  f.btOK_Click();
  EXPECT_EQ(messagesShown(), QStringList{"书名中不能有空格.请重新输入书名"});
  f.teBookName->clear();
  f.btOK_Click();
  EXPECT_EQ(lexor::test::testServices().dialogs->execed, QStringList{"SaveToNoteForm"});
}

TEST_F(UserBookTest, StaleTagFilesOfAReplacedBookStillLoad) {
  // Another user's tag file of a book replaced since: more tags than words,
  // then fewer. Every word gets one tag, never a read past the array.
  prog.makeBook("zjshared", corvex::fixtures::numberedWords(4));
  for (int stale : {9, 2}) {
    // The first pass has 9 tags for 4 words and the second has 2. Every tag, header included, is
    // 3, so only the word tags that came from the file count at degree 3.
    std::vector<std::int32_t> tags(100 + stale, 3);
    ASSERT_EQ(corvex::vcWriteWordTagFile("zjshared", tags, stale), 0);
    globals().CurBookFile = QStringLiteral("zjshared");
    ASSERT_TRUE(loadBookIntoMemory(QStringLiteral("zjshared")).text.isEmpty()) << stale;
    EXPECT_EQ(globals().BookIndex.size(), 4u) << stale;
    // In both passes the loaded tags are fitted to 100 header longs plus one per word. A filter
    // for degree 3 then finds min(stale, 4): the fitted tags beyond the stale ones are not degree
    // 3.
    EXPECT_EQ(globals().WordTags.size(), 104u) << stale;
    EXPECT_EQ(filterByDegree(globals().BookIndex, globals().WordTags, 3, 3), std::min(stale, 4)) << stale;
    corvex::vcCloseBookLib();
    emptyBookArrays();
  }
}

TEST_F(UserBookTest, AFailedReplaceKeepsTheOldBook) {
  form(QStringLiteral("keep"), 0, 1).btOK_Click();
  const std::string index = read(book("zjkeep")), lib = read(book("zjkeep.lib")), tags = read("zjkeep.tag");
  ASSERT_FALSE(index.empty());
  // The Yes answers the overwrite question, and the save then fails after this many bytes. The two
  // messages are that question and a failure report, and the old book's three files stay byte for
  // byte.
  for (std::int64_t failAt : {0, 100, 300}) {
    clearMessages();
    answer(lexor::MsgAnswer::Yes);  // overwrite
    lexor::AtomicFile::setFailAfterBytesForTesting(failAt);
    form(QStringLiteral("keep"), 0, 5).btOK_Click();
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    ASSERT_EQ(messagesShown().size(), 2) << failAt;
    EXPECT_NE(messagesShown()[1], "新书生成成功。您可以在选书时选“自己添加的书本”后找到它。") << failAt;
    EXPECT_EQ(read(book("zjkeep")), index) << failAt;
    EXPECT_EQ(read(book("zjkeep.lib")), lib) << failAt;
    EXPECT_EQ(read("zjkeep.tag"), tags) << failAt;
    EXPECT_EQ(currentUserBookTitles(), QStringList{"keep"}) << failAt;  // no half-written book left
  }
  // Refusing the overwrite changes nothing.
  answer(lexor::MsgAnswer::No);
  form(QStringLiteral("keep"), 0, 5).btOK_Click();
  EXPECT_EQ(read(book("zjkeep")), index);
}

class NotebookToBookTest : public UserBookTest {
 protected:
  // Notebook 2 holds three words with degrees 1, 4 and 2. It is set up as the notebook being
  // learned, both in the globals and in the engine.
  void SetUp() override {
    UserBookTest::SetUp();
    makeNotebook(2, {{"kiwi", gbk("猕猴桃")}, {"lime", gbk("酸橙")}, {"plum", gbk("李子")}}, {1, 4, 2});
    LexorGlobals& g = globals();
    g.ReviewNoteBookFlag = -1;
    corvex::vcSetReviewNoteBookFlag(-1);
    g.CurBookFile = QStringLiteral("note2");
    g.CurNotebookIndex = 2;
    g.CurBookTitle = QStringLiteral("3.第三笔记本");
    g.BookWordCount = 3;
    corvex::vcSetCurNoteBook("note2");
  }
  // Runs the notebook-to-book form in source order (sort button 3) with this name, auto-delete
  // setting and maximum degree.
  void convert(const QString& name, bool autoDelete = false, int max = 5) {
    RearrangeForm2 f;
    f.coBookName->setEditText(name);
    f.ckAutoDelete->setChecked(autoDelete);
    f.c.lsDegreeMax->setCurrentIndex(max);
    f.c.rbSort[3]->setChecked(true);
    f.btOK_Click();
  }
};

TEST_F(NotebookToBookTest, AppendingKeepsTheOldWordsAndGrowsThePages) {
  {
    RearrangeForm2 f;
    EXPECT_EQ(f.coBookName->currentText(), "");
    f.btOK_Click();
    EXPECT_EQ(messagesShown(), QStringList{"您应该指定新书的名字."});
  }
  clearMessages();
  convert(QStringLiteral("fruit"));
  EXPECT_EQ(messagesShown(), QStringList{"转换完毕。"});
  const std::string oldLib = read(book("zjfruit.lib"));
  const auto oldIndex = longs(read(book("zjfruit")));
  // A first conversion in source order copies the notebook library unchanged.
  EXPECT_EQ(oldLib, files(2).lib);
  // 10 more words so that the book has pages; then the append.
  makeNumbered(2, 10, "n");
  ASSERT_TRUE(prog.writePages("zjfruit", std::vector<corvex::PageTag>(2)));  // 1 page + trailing
  const NotebookFiles notebook = files(2);
  clearMessages();
  answer(lexor::MsgAnswer::Yes);
  convert(QStringLiteral("fruit"), true);
  EXPECT_EQ(messagesShown(), (QStringList{"已经有一本名叫这个名字的书了。是否将单词添加到该书后面？如果选否，则会覆盖原有的这本书。",
                                          "转换完毕。"}));
  const auto index = longs(read(book("zjfruit")));
  ASSERT_EQ(index.size(), 13u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(index[k], oldIndex[k]);
  const auto source = longs(notebook.index);
  // The libraries are concatenated, so each appended offset moves by the old library's size. The
  // notebook's offset 0 becomes oldLib.size(), pointing at the notebook library's own leading "$".
  for (int k = 0; k < 10; ++k) EXPECT_EQ(index[3 + k], source[k] + static_cast<std::int32_t>(oldLib.size()));
  EXPECT_EQ(read(book("zjfruit.lib")), oldLib + notebook.lib);
  const auto tags = longs(read("zjfruit.tag"));
  // 100 header longs plus 3 old and 10 appended words.
  ASSERT_EQ(tags.size(), 113u);
  EXPECT_EQ(std::vector<std::int32_t>(tags.begin() + 100, tags.begin() + 103), (std::vector<std::int32_t>{1, 4, 2}));
  // Position 103+4 is the fifth appended word, n004, whose degree is 4 % 6.
  EXPECT_EQ(tags[103 + 4], 4);  // word n004: degree 4 kept
  // 13 words fill two pages: one page record more before the trailing one.
  EXPECT_EQ(read("zjfruit.pag").size(), 3u * 24u);
  // The notebook was emptied afterwards, and it is still the current content.
  EXPECT_EQ(files(2), kEmptiedNotebook);
  // Auto-delete emptied the notebook, so the notebook being learned now counts 0 words. The choice
  // is also remembered for the next form.
  EXPECT_EQ(globals().BookWordCount, 0);
  EXPECT_EQ(setting("NoteToBookAutoDelete"), "1");
  EXPECT_TRUE(RearrangeForm2().ckAutoDelete->isChecked());
}

TEST_F(NotebookToBookTest, AppendingToAnotherUsersBookCreatesThisUsersTags) {
  convert(QStringLiteral("shared"));
  ASSERT_TRUE(QFile::remove("zjshared.tag"));  // as if another user had made it
  answer(lexor::MsgAnswer::Yes);
  convert(QStringLiteral("shared"));
  const auto tags = longs(read("zjshared.tag"));
  ASSERT_EQ(tags.size(), 106u);  // header, the 3 old words as new, the 3 appended
  // With no tag file for this user, the 3 old words get zero tags, while the appended words keep
  // their degrees.
  EXPECT_EQ(std::vector<std::int32_t>(tags.begin() + 100, tags.end()), (std::vector<std::int32_t>{0, 0, 0, 1, 4, 2}));
  // Replacing after two questions.
  clearMessages();
  // No declines the append, and Yes confirms the overwrite. A maximum degree of 2 keeps only the
  // words of degree 1 and 2.
  answer(lexor::MsgAnswer::No);
  answer(lexor::MsgAnswer::Yes);
  convert(QStringLiteral("shared"), false, 2);
  EXPECT_EQ(longs(read(book("zjshared"))).size(), 2u);
  EXPECT_EQ(longs(read("zjshared.tag")).size(), 102u);
  // 12 bytes is three index entries: without auto-delete the notebook keeps its words.
  EXPECT_EQ(files(2).index.size(), 12u);  // the notebook stays
}

// The count of the notebook being learned is read back after the emptying,
// which fails while another program holds the user folder.
TEST_F(NotebookToBookTest, AutoDeleteThatCannotEmptyTheNotebookKeepsItsCount) {
  // While the lock is held, the emptying fails, so the notebook keeps its 3 entries and
  // BookWordCount stays 3.
  const lexor::test::FolderLockHolder busy(prog.userFolder());
  ASSERT_TRUE(busy.held());
  convert(QStringLiteral("fresh"), true);
  EXPECT_EQ(files(2).index.size(), 12u) << "the notebook kept its words";
  EXPECT_EQ(globals().BookWordCount, 3);
}

TEST_F(NotebookToBookTest, SortingKeepsTheLibraryAndEachWordsDegree) {
  // With order 1 the expected order is that of the words read from their last letter; order 0 is
  // alphabetical. The library bytes never change: only the index and the tags are reordered, and
  // each degree moves with its word.
  makeNotebook(5, {{"ending", "1"}, {"cat", "2"}, {"bring", "3"}, {"dog", "4"}}, {1, 2, 3, 4});
  const std::string lib = files(5).lib;
  struct Case {
    int order;
    std::vector<std::string> words;
    std::vector<int> degrees;
  } cases[] = {
      {1, {"ending", "bring", "dog", "cat"}, {1, 3, 4, 2}},
      {0, {"bring", "cat", "dog", "ending"}, {3, 2, 4, 1}},
  };
  for (const auto& c : cases) {
    clearMessages();
    SortForm form(5);
    form.rbSort[c.order]->setChecked(true);
    form.btOk_Click();
    EXPECT_EQ(messagesShown(), QStringList{"排序完毕。"});
    EXPECT_EQ(words(5), c.words);
    EXPECT_EQ(degrees(5), c.degrees);
    EXPECT_EQ(files(5).lib, lib);
  }
  // After sorting, note5 is the current content in notebook mode.
  EXPECT_EQ(globals().CurBookFile, "note5");
  EXPECT_EQ(globals().ReviewNoteBookFlag, -1);
  // A failed write leaves index and tags together as they were.
  const NotebookFiles before = files(5);
  // With the write failing after 420 bytes, neither the index nor the tag file changes.
  lexor::AtomicFile::setFailAfterBytesForTesting(420);
  sortNotebook(5, 1);
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(files(5), before);
}

TEST_F(NotebookToBookTest, SortingKeepsAWordAnotherProgramAppendedMeanwhile) {
  makeNotebook(5, {{"ending", "1"}, {"cat", "2"}, {"bring", "3"}}, {1, 2, 3});
  LexorGlobals& g = globals();
  corvex::vcSetReviewNoteBookFlag(-1);
  g.CurBookFile = QStringLiteral("note5");
  // The load takes the three words present at that moment, so m below is 3.
  ASSERT_TRUE(loadBookIntoMemory(g.CurBookFile).text.isEmpty());
  // The test centre appends a wrong word between the sort's load and its write.
  ASSERT_EQ(corvex::vcFullAppendNotebook("note5", "apple", "n.4", "").result, 0);
  const auto m = g.BookIndex.size();
  corvex::vcSortBook(std::span<std::int32_t>(g.BookIndex.data(), m),
                     std::span<std::int32_t>(g.WordTags.data() + corvex::kTagHeaderLongs, m), 0);
  EXPECT_TRUE(writeSortedNotebook(g.CurBookFile, static_cast<int>(m)));
  corvex::vcCloseBookLib();
  emptyBookArrays();
  corvex::vcSetReviewNoteBookFlag(0);
  // The three loaded words are written sorted, and the word appended after the load is kept after
  // them with degree 0.
  EXPECT_EQ(words(5), (std::vector<std::string>{"bring", "cat", "ending", "apple"}));
  EXPECT_EQ(degrees(5), (std::vector<int>{3, 2, 1, 0}));
}

class SaveToNoteTest : public UserBookTest {
 protected:
  bool transferFile() const { return QFile::exists(QString::fromLatin1(kTransferFile)); }
};

TEST_F(SaveToNoteTest, ReviewListIntoANotebook) {
  clearAreaCommands();
  registerNotebooksCommands();
  LexorGlobals& g = globals();
  g.BookIndex = prog.makeBook("1b1", {{"apple", "'aepl", gbk("n.苹果"), ""},
                                      {"pear", "pe2", gbk("n.梨"), ""},
                                      {"kiwi", "", gbk("猕猴桃"), ""},
                                      {"plum", "", gbk("李子"), ""}});
  // WordList holds book word numbers. Number 99 is skipped, so three words are stored, in list
  // order 3, 1, 2: plum, pear and kiwi.
  g.WordList = {3, 1, 99, 2};  // 99 is no word of the book
  g.ListWordCount = 4;
  ASSERT_GE(corvex::vcOpenBookLib("1b1"), 0);
  makeNumbered(3, 2);
  g.SaveToNoteTag = QStringLiteral("FromReview");
  lexor::test::testServices().dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& f = static_cast<SaveToNoteForm&>(d);
    EXPECT_EQ(f.lbSave->text(), "当前陌生程度范围内的单词存入：");
    EXPECT_EQ(f.pnTotal->text(), " 0");
    f.lsBook->setCurrentRow(3);
    f.lsBook_Click();
    // Row 3 is notebook 3, which makeNumbered filled with 2 words.
    EXPECT_EQ(f.pnTotal->text(), " 2");
    f.btOk_Click();
    return f.result();
  });
  ASSERT_TRUE(runAreaCommand(QStringLiteral("SaveToNoteForm")));
  EXPECT_EQ(messagesShown(), QStringList{"3个单词成功存入笔记本！"});
  EXPECT_EQ(words(3), (std::vector<std::string>{"w000", "w001", "plum", "pear", "kiwi"}));
  EXPECT_EQ(meaningOf(3, "plum"), gbk("李子"));
  EXPECT_EQ(meaningOf(3, "pear"), gbk("n.梨"));
  // The two existing words keep degrees 0 and 1 (k % 6), and the stored words start at 0.
  EXPECT_EQ(degrees(3), (std::vector<int>{0, 1, 0, 0, 0}));
  EXPECT_FALSE(transferFile());
  clearAreaCommands();
}

TEST_F(SaveToNoteTest, TransferFileRefusalsAndFailures) {
  LexorGlobals& g = globals();
  // Cancel keeps the card window's transfer file.
  ASSERT_TRUE(lexor::test::writeBytes(kTransferFile, "apple\r\n" + gbk("苹果") + "\r\n"));
  {
    SaveToNoteForm f;
    f.Tag = QStringLiteral("FromCard");
    f.applyTag();
    // The FromCard tag makes the form read the card window's transfer file; rejecting the form
    // leaves that file in place.
    EXPECT_EQ(f.lbSave->text(), "卡片堆的单词存入:");
    f.reject();
  }
  EXPECT_TRUE(transferFile());
  // The notebook being learned is refused.
  g.ReviewNoteBookFlag = -1;
  g.CurNotebookIndex = 0;
  g.CurBookFile = QStringLiteral("note0");
  {
    SaveToNoteForm f;
    f.Tag = QStringLiteral("FromCard");
    // With no row chosen, the form targets notebook 0, which is the one being learned, so it
    // refuses and keeps the transfer file.
    f.btOk_Click();
    EXPECT_EQ(messagesShown(), QStringList{"不能把单词存入正在学的笔记本"});
    EXPECT_TRUE(transferFile());
    // A file without a usable word: the failure, and the file goes.
    clearMessages();
    ASSERT_TRUE(lexor::test::writeBytes(kTransferFile, gbk("没有单词") + "\r\n"));
    f.lsBook->setCurrentRow(4);
    // Row 4 is notebook 4. Once the form reads a transfer file, the file is deleted whether the
    // store failed or succeeded.
    f.btOk_Click();
    EXPECT_EQ(messagesShown(), QStringList{"笔记本存入发生错误.也许磁盘空间不够."});
    EXPECT_FALSE(transferFile());
    // A good one: stored, and the file goes too.
    clearMessages();
    ASSERT_TRUE(lexor::test::writeBytes(kTransferFile, "apple\r\n" + gbk("苹果") + "\r\n"));
    f.btOk_Click();
    EXPECT_EQ(messagesShown(), QStringList{"1个单词成功存入笔记本！"});
    EXPECT_FALSE(transferFile());
    EXPECT_EQ(words(4), std::vector<std::string>{"apple"});
  }
}

TEST_F(SaveToNoteTest, WholeBookWithItsDegrees) {
  for (bool retain : {true, false}) {
    clearMessages();
    answer(lexor::MsgAnswer::Yes);
    SaveToNoteForm f;
    f.Tag = QStringLiteral("FromMenu");
    // Copying the whole book from the menu hides the mode frame. With retain on, the notebook's
    // tags equal the book's, including the header value 77. With retain off, all 110 longs are
    // zero, header included.
    f.RetainDegrees = retain;
    f.applyTag();
    EXPECT_FALSE(f.frMode->isVisibleTo(&f));
    f.lsBook->setCurrentRow(6);
    f.btOk_Click();
    EXPECT_EQ(messagesShown().last(), "10个单词存入笔记本。");
    ASSERT_EQ(words(6).size(), 10u);
    EXPECT_EQ(longs(files(6).tags), retain ? bookTags : std::vector<std::int32_t>(110, 0)) << retain;
  }
  // A failed conversion leaves the notebook whole: no tags of the book on it.
  const NotebookFiles before = files(6);
  answer(lexor::MsgAnswer::Yes);
  clearMessages();
  // Failing after 50 bytes leaves all three notebook files exactly as they were.
  lexor::AtomicFile::setFailAfterBytesForTesting(50);
  SaveToNoteForm f;
  f.Tag = QStringLiteral("FromMenu");
  f.lsBook->setCurrentRow(6);
  f.btOk_Click();
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(messagesShown().last(), "笔记本转存失败。可能是磁盘空间不足等原因。");
  EXPECT_EQ(files(6), before);
}

}  // namespace
}  // namespace lexmain::test
