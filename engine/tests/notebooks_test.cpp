/*
 * Checks the engine's notebook operations against exact file bytes: importing two-line word lists,
 * appending, merging, deleting, converting a book, recovery and restore. A notebook N is three
 * files: noteN.lib holds records each opened by a '$', noteN holds one 32-bit offset per record
 * pointing at that '$', and noteN.tag holds a 400-byte header followed by one 32-bit tag per word.
 * Before each test, NotebooksTest opens a word dictionary and a meaning library in
 * CollectionsTest's temporary folders; these supply phonetics and missing meanings. Imports and
 * appends act on the notebook chosen with vcSetCurNoteBook, and word deletion needs the library
 * opened with vcOpenBookLib under the review flag. AtomicFile's failure switches check that a
 * failed write or rename leaves every file as it was.
 */
#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base.h"
#include "engine/notebooks.h"
#include "engine/vcapi/vc_notes.h"
#include "collections_fixture.h"

#include <functional>

namespace corvex {
namespace {

using fixtures::gbk;
using testing::CollectionsTest;
using testing::le32;

// The tag file's 400-byte header. blankTags(n) adds n zero tags, so blankTags(2) is 408 bytes.
const std::string kHeader(400, '\0');
std::string blankTags(int n) { return kHeader + std::string(static_cast<std::size_t>(n) * 4, '\0'); }

// A notebook test folder with a word dictionary (apple, zebra) and a meaning
// library (apple, pear) beside the user folder.
class NotebooksTest : public CollectionsTest {
 protected:
  // The dictionary helper's ASSERTs return only from the helper, so HasFatalFailure stops SetUp
  // before it opens the meaning library after a failed dictionary.
  void SetUp() override {
    CollectionsTest::SetUp();
    corvex::testing::openAppleZebraDictionary(m_dict, "n.苹果(词典)");
    if (HasFatalFailure()) return;
    lexor::RecordWriter mean;
    // Each record is a 64-byte word field and a 160-byte meaning field, 224 bytes in all; the test
    // expects the open to report 1.
    mean.fixed("apple", 64).fixed(gbk("n.苹果(词库)"), 160);
    mean.fixed("pear", 64).fixed(gbk("n.梨"), 160);
    put("../dictlib/wm20000.idx", std::string(mean.data().begin(), mean.data().end()));
    ASSERT_EQ(vcOpenMeanLib("../dictlib/wm20000.idx"), 1);
  }
  void TearDown() override {
    // The dictionary is closed before the base TearDown resets the engine and leaves the folder.
    ktcomm::vcCmCloseDict(m_dict);
    CollectionsTest::TearDown();
  }
  ktcomm::DictObject m_dict;
};

TEST_F(NotebooksTest, ImportOfTwoLineFiles) {
  std::string meaning95;  // 45 Chinese characters and five digits: 95 bytes
  for (int i = 0; i < 45; ++i) meaning95 += gbk("果");
  meaning95 += "12345";
  const std::string x = gbk("梨子");
  // Each case imports one text into a notebook that already holds one old record. count is the
  // number of words taken, and records the exact bytes added.
  struct Case {
    const char* what;
    std::string text;
    bool append;
    int count;
    std::string records;  // the new records, each followed by its '$'
  } cases[] = {
      {"a pair", "apple\r\n" + gbk("苹果") + "\r\n", false, 1, "apple['aepl]" + gbk("苹果") + "$"},
      {"blanks around both lines", "  apple \t\r\n  " + gbk("苹果") + "  \r\n", false, 1,
       "apple['aepl]" + gbk("苹果") + "$"},
      {"a word followed by a word: meaning library first", "pear\r\napple\r\n" + gbk("苹果") + "\r\n", false, 2,
       "pear[]" + gbk("n.梨") + "$apple['aepl]" + gbk("苹果") + "$"},
      {"a word followed by a word: then the dictionary", "zebra\r\napple\r\n" + x + "\r\n", false, 2,
       "zebra[zi:br]" + gbk("n.斑马") + "$apple['aepl]" + x + "$"},
      {"a word nobody knows is dropped", "qwzzy\r\napple\r\n" + x + "\r\n", false, 1, "apple['aepl]" + x + "$"},
      {"a first line that is not English", gbk("第一课") + "\r\napple\r\n" + x + "\r\n", false, 1, "apple['aepl]" + x + "$"},
      {"95-byte meaning cut on replace", "apple\r\n" + meaning95 + "\r\n", false, 1,
       "apple['aepl]" + meaning95.substr(0, 90) + "$"},
      {"95-byte meaning kept on append", "apple\r\n" + meaning95 + "\r\n", true, 1,
       "apple['aepl]" + meaning95 + "$"},
      {"record characters in a meaning", "apple\r\n" + std::string("a$b[c]~*d") + "\r\n", false, 1,
       "apple['aepl]a b c   d$"},
      {"a last word line without meaning: looked up", "apple\r\n" + x + "\r\npear", false, 2,
       "apple['aepl]" + x + "$pear[]" + gbk("n.梨") + "$"},
      {"an empty meaning line: looked up, or the word stays without", "zebra\r\n\r\nqwzzy\r\n\r\n", true, 2,
       "zebra[zi:br]" + gbk("n.斑马") + "$qwzzy[]$"},
      {"out of the dictionary's order: each word keeps its place and its phonetics",
       "zebra\r\n" + x + "\r\nqwzzy\r\n" + x + "\r\nApple\r\n" + x + "\r\napple\r\n" + x + "\r\n", false, 4,
       "zebra[zi:br]" + x + "$qwzzy[]" + x + "$Apple['aepl]" + x + "$apple['aepl]" + x + "$"},
  };
  // Worked cases: on replace, a 95-byte meaning is cut to 90 bytes, which is 45 whole two-byte
  // characters; on append it is kept whole. The record characters '$', '[', ']', '~' and '*' in a
  // meaning each become a space, so "a$b[c]~*d" gives "a b c   d".
  for (const auto& c : cases) {
    // The old notebook is one record at offset 0, one index entry and one blank tag, rebuilt for
    // every case.
    const std::string old = "$old[o]o$";
    put("note4.lib", old);
    put("note4", le32({0}));
    put("note4.tag", blankTags(1));
    put("words.txt", c.text);
    vcSetCurNoteBook("note4");
    const VcReport r = c.append ? vcAppendFileToNoteBook(m_dict, "words.txt") : vcConvertFileToNoteBook(m_dict, "words.txt");
    EXPECT_EQ(r.result, c.count) << c.what;
    EXPECT_TRUE(r.messages.empty()) << c.what;
    const std::string lib = get("note4.lib");
    // Replace starts from "$"; append keeps the old library and adds after its closing '$'.
    EXPECT_EQ(lib, (c.append ? old : std::string("$")) + c.records) << c.what;
    // Every index entry points at the '$' before its record.
    std::vector<std::int32_t> entries;
    if (c.append) entries.push_back(0);
    // The expected index has each '$' that opens a record. It starts at 0 on replace, or on append
    // at the old record's closing '$' (offset 8), with the old entry 0 pushed first. The library's
    // final '$' opens nothing and is skipped.
    for (std::size_t i = (c.append ? old.size() : 1) - 1; i + 1 < lib.size(); i = lib.find('$', i + 1))
      entries.push_back(static_cast<std::int32_t>(i));
    EXPECT_EQ(get("note4"), le32(entries)) << c.what;
    // Every tag of a rewritten notebook is zero, one per index entry.
    EXPECT_EQ(get("note4.tag"), blankTags(static_cast<int>(entries.size()))) << c.what;
  }
}

TEST(DictionaryOrder, WordsAreVisitedInTheIndexsOrderWhateverTheirOwn) {
  const std::vector<std::string> words = {"pear", "apple", "Apple", "zebra", "banana", "apple", gbk("苹果"), "Zebra"};
  std::vector<std::size_t> visited;
  // Trace: Apple(2) comes ahead of apple(1) and apple(5), which keep their order. Then banana(4),
  // pear(0), and Zebra(7) before zebra(3); the GBK word (6) sorts last.
  notes::inDictionaryOrder(words, [&](std::size_t i) { visited.push_back(i); });
  // Letter case folded, then the bytes ('A' before 'a'); equal words in their own order.
  EXPECT_EQ(visited, (std::vector<std::size_t>{2, 1, 5, 4, 0, 7, 3, 6}));
}

TEST_F(NotebooksTest, LinesAnImportCannotTakeAreCountedByWhy) {
  put("words.txt", "qwzzy\r\napple\r\n" + gbk("梨子") + "\r\n\r\n" + gbk("第一课") + "\r\nzzz\r\nzebra\r\n" +
                       gbk("斑马") + "\r\n" + gbk("第二课") + "\r\n");
  vcSetCurNoteBook("note4");
  LinesNotTaken notTaken;
  // The fourth argument's second member receives the counts of refused lines; its first member is
  // left null.
  const VcReport r = vcConvertFileToNoteBook(m_dict, "words.txt", TextSource::UserFile, {nullptr, &notTaken});
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(notTaken.noMeaning, 2) << "qwzzy and zzz, each followed by a word";
  EXPECT_EQ(notTaken.notEnglish, 2) << "the two headings; the blank line is no loss";
}

// A user's word list is UTF-8 on most desktops now; GBK lists still come in.
// The engine's own transfer file is GBK whatever its bytes look like.
TEST_F(NotebooksTest, UserTextFilesAreReadInTheirEncoding) {
  const std::string utf8 = "\xE9\xA6\x99\xE8\x95\x89";  // 香蕉
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string text;
    TextSource source;
    std::string records;
  } cases[] = {
      {"GBK", "banana\r\n" + gbk("香蕉") + "\r\n", TextSource::UserFile, "banana[]" + gbk("香蕉") + "$"},
      {"UTF-8", "banana\r\n" + utf8 + "\r\n", TextSource::UserFile, "banana[]" + gbk("香蕉") + "$"},
      {"UTF-8 with a byte-order mark keeps its first word",
       bom + "banana\r\n" + utf8 + "\r\napple\r\n" + utf8 + "\r\n", TextSource::UserFile,
       "banana[]" + gbk("香蕉") + "$apple['aepl]" + gbk("香蕉") + "$"},
      {"the transfer file stays GBK", "banana\r\n" + utf8 + "\r\n", TextSource::Gbk, "banana[]" + utf8 + "$"},
  };
  // banana is in neither the dictionary nor the meaning library, hence "[]". In the
  // byte-order-mark case the first word still reads "banana", so the mark does not become part of
  // it.
  for (const auto& c : cases) {
    put("words.txt", c.text);
    vcSetCurNoteBook("note4");
    // Convert replaces whatever note4 held after the previous case, so the expected library starts
    // from "$".
    const VcReport r = vcConvertFileToNoteBook(m_dict, "words.txt", c.source);
    EXPECT_EQ(get("note4.lib"), "$" + c.records) << c.what;
    EXPECT_GE(r.result, 1) << c.what;
    // The notebook is emptied by hand, so the append below starts from one '$', no entries and a
    // header-only tag file.
    put("note4.lib", "$");
    put("note4", "");
    put("note4.tag", blankTags(0));
    vcSetCurNoteBook("note4");
    vcAppendFileToNoteBook(m_dict, "words.txt", c.source);
    EXPECT_EQ(get("note4.lib"), "$" + c.records) << c.what << " (append)";
  }
}

TEST_F(NotebooksTest, AWordListsFolderIsTheLearnersAndNothingInItIsRecovered) {
  // A journal in the folder of the chosen list (another user's folder, say)
  // names a file of that folder; importing the list must not finish it.
  ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("chosen")));
  // The chosen list sits in a folder beside the user folder, reached through "..".
  put("../chosen/words.txt", "apple\r\nfruit\r\n");
  put("../chosen/other.txt", "his own");
  // A journal that, if it were finished, would delete other.txt.
  put("../chosen/.lexor.journal", "lexor-journal 1\ndelete other.txt\nend 1\n");
  for (bool append : {false, true}) {
    vcSetCurNoteBook("note2");
    const VcReport r = append ? vcAppendFileToNoteBook(m_dict, "../chosen/words.txt")
                              : vcConvertFileToNoteBook(m_dict, "../chosen/words.txt");
    // Replace must take the one pair; append must only not fail.
    EXPECT_GE(r.result, append ? 0 : 1) << append;
    EXPECT_EQ(get("../chosen/other.txt"), "his own") << append;
    EXPECT_TRUE(has("../chosen/.lexor.journal")) << append;
  }
}

TEST_F(NotebooksTest, ImportFailuresAndTheWordWarning) {
  vcSetCurNoteBook("note2");
  // A missing file gives -1 with the open message. note2 has no library, so the append below fails
  // with the library message.
  VcReport r = vcConvertFileToNoteBook(m_dict, "missing.txt");
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.texts(), QStringList{"要装入的文件打不开."});
  put("words.txt", "apple\r\nx\r\n");
  r = vcAppendFileToNoteBook(m_dict, "words.txt");
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.texts(), QStringList{"笔记本词库打不开."});

  // 3999 and 4000 pairs, each a word line followed by the meaning "1". The warning appears from
  // 4000 words on, and every message carries the program's title.
  for (int n : {3999, 4000}) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "word" + std::to_string(i) + "\r\n1\r\n";
    put("many.txt", text);
    r = vcConvertFileToNoteBook(m_dict, "many.txt");
    EXPECT_EQ(r.result, n);
    EXPECT_EQ(r.texts(), n >= 4000 ? QStringList{"您装入笔记本中的单词数最好不要超过4000 个。否则也许会不能用"}
                                   : QStringList{});
    for (const auto& m : r.messages) EXPECT_EQ(m.title, "澄心记 2003");
  }
}

TEST_F(NotebooksTest, AppendOneWord) {
  // In the fixture's folder the new notebook is note12, started as a single '$'.
  ASSERT_EQ(vcCreateNoteBook(), 0);
  EXPECT_EQ(get("note12.lib"), "$");
  vcSetCurNoteBook("note12");
  // Only the first meaning line is kept, and a '$' in a meaning becomes a space.
  struct Case { std::string word, meaning, record; } cases[] = {
      {"apple", gbk("苹果") + "\r\n" + gbk("第二行"), "apple['aepl]" + gbk("苹果") + "$"},
      {"qwzzy", "x$y", "qwzzy[]x y$"},  // no phonetics in the dictionary: "[]"
  };
  std::string lib = "$";
  std::vector<std::int32_t> entries;
  for (const auto& c : cases) {
    const VcReport r = vcAppendNoteBook(m_dict, c.word, c.meaning);
    EXPECT_EQ(r.result, 0) << c.word;
    EXPECT_TRUE(r.messages.empty()) << c.word;
    // Each word's entry is the offset of the library's last '$', which opens the new record: 0 for
    // apple, then one less than the library's size after apple's record.
    entries.push_back(static_cast<std::int32_t>(lib.size()) - 1);
    lib += c.record;
  }
  EXPECT_EQ(get("note12.lib"), lib);
  EXPECT_EQ(get("note12"), le32(entries));
  EXPECT_EQ(get("note12.tag"), blankTags(2));

  vcSetCurNoteBook("note9");
  // Without note9.lib the append fails before any index file is made.
  QFile::remove("note9.lib");
  const VcReport r = vcAppendNoteBook(m_dict, "apple", "x");
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.texts(), QStringList{"笔记本词库打不开."});
  EXPECT_FALSE(has("note9"));

  // The evaluation notebook is started when missing.
  EXPECT_EQ(vcFullAppendNotebook("note50", "pear", gbk("梨") + "  \r\n", "[]").result, 0);
  EXPECT_EQ(get("note50.lib"), "$pear[]" + gbk("梨") + "$");
  EXPECT_EQ(get("note50"), le32({0}));
  EXPECT_EQ(get("note50.tag"), blankTags(1));
}

TEST_F(NotebooksTest, MergeAppendsSourceToDestination) {
  put("note1.lib", "$abcd[]efg$");  // one record of 10 bytes with its '$'
  put("note1", le32({0}));
  put("note1.tag", kHeader + le32({7}));
  const std::string dest = "$aaaa[]bbb$cccc[]ddd$";  // 21 bytes
  put("note2.lib", dest);
  put("note2", le32({0, 10}));
  put("note2.tag", kHeader + le32({1, 2}));
  // The source record is copied without its leading '$' and opens on the destination's closing '$'
  // at offset 20. The entries become 0, 10, 20, and the source's tag 7 follows the destination's
  // tags.
  const VcReport r = vcMergeNoteBook(1, "note1", "note2");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(get("note2.lib"), dest + "abcd[]efg$");
  EXPECT_EQ(get("note2"), le32({0, 10, 20}));
  EXPECT_EQ(get("note2.tag"), kHeader + le32({1, 2, 7}));
  EXPECT_EQ(get("note1.lib"), "$") << "the source was emptied";
  EXPECT_TRUE(has("note1") && get("note1").empty()) << "an index of no words";
  EXPECT_EQ(get("note1.tag"), kHeader);

  // A missing source gives -1 and the file-open message.
  const VcReport missing = vcMergeNoteBook(0, "note7", "note2");
  EXPECT_EQ(missing.result, -1);
  EXPECT_EQ(missing.texts(), QStringList{"笔记本文件打开错误!"});
}

TEST_F(NotebooksTest, DeleteChosenWords) {
  const auto positions = fixtures::makeBook(m_root.filePath("tom.ile"), "note6",
                                            {{"ab", "p", "x", ""}, {"cd", "q", "y", ""}, {"ef", "r", "z", ""}});
  ASSERT_EQ(positions.size(), 3u);
  // 100 header ints, then one tag per word at positions 100 to 102.
  std::vector<std::int32_t> tags(103, 0);
  tags[100] = 1, tags[101] = 2, tags[102] = 3;
  // A flag of 1 deletes the word in that place: {1, 0, 1} leaves cd alone at offset 0, and all
  // zeros leave the library's bytes unchanged.
  struct Case { std::vector<std::int32_t> flags; std::string lib; std::string index; std::string tagFile; } cases[] = {
      {{0, 0, 0}, "$ab[p]x$$cd[q]y$$ef[r]z$", le32({0, 8, 16}), kHeader + le32({1, 2, 3})},
      {{1, 0, 1}, "$cd[q]y$", le32({0}), kHeader + le32({2})},
  };
  for (const auto& c : cases) {
    const std::string original = get("note6.lib");
    // The library must be opened under the review flag before each delete; the original bytes are
    // put back afterwards.
    vcSetReviewNoteBookFlag(1);
    ASSERT_GT(vcOpenBookLib("note6"), 0);
    EXPECT_EQ(vcDeleteNoteBookWords(6, positions, tags, c.flags), 0);
    EXPECT_EQ(get("note6.lib"), c.lib);
    EXPECT_EQ(get("note6"), c.index);
    EXPECT_EQ(get("note6.tag"), c.tagFile);
    put("note6.lib", original);
  }
  // Neither of the two refusals below may change any file.
  const auto before = snapshot();
  EXPECT_EQ(vcDeleteNoteBookWords(6, positions, tags, std::vector<std::int32_t>{0, 0, 1}), -1)
      << "without the notebook's library open nothing can be copied";
  vcSetReviewNoteBookFlag(1);
  ASSERT_GT(vcOpenBookLib("note6"), 0);
  EXPECT_EQ(vcDeleteNoteBookWords(6, std::vector<std::int32_t>{0, 9999}, tags, std::vector<std::int32_t>{0, 0}), -1)
      << "a position outside the library";
  EXPECT_EQ(snapshot(), before);
  ASSERT_GT(vcOpenBookLib("note6"), 0);
  // Deleting every word leaves a notebook of no words: "$", an empty index and a header-only tag
  // file.
  EXPECT_EQ(vcDeleteNoteBookWords(6, positions, tags, std::vector<std::int32_t>{1, 1, 1}), 0);
  EXPECT_EQ(get("note6.lib"), "$");
  EXPECT_TRUE(has("note6") && get("note6").empty()) << "an index of no words";
  EXPECT_EQ(get("note6.tag"), kHeader);
  vcSetReviewNoteBookFlag(0);
}

TEST_F(NotebooksTest, DeletingWordsKeepsWordsAnotherProgramAppendedMeanwhile) {
  // The review window read the notebook; then the test centre appended a word.
  const auto positions = fixtures::makeBook(m_root.filePath("tom.ile"), "note6",
                                            {{"ab", "p", "x", ""}, {"cd", "q", "y", ""}, {"ef", "r", "z", ""}});
  std::vector<std::int32_t> tags(103, 0);
  tags[100] = 1, tags[101] = 2, tags[102] = 3;
  vcSetReviewNoteBookFlag(1);
  ASSERT_GT(vcOpenBookLib("note6"), 0);
  vcSetReviewNoteBookFlag(0);
  // The library was read while the flag was set. This append adds gh with phonetics s, and the tag
  // file is then rewritten with a fourth tag, 9.
  ASSERT_EQ(vcFullAppendNotebook("note6", "gh", "w", "s").result, 0);
  put("note6.tag", kHeader + le32({1, 2, 3, 9}));
  // Deleting ab by the positions read before the append keeps gh: its record and tag stay, and the
  // index has three entries.
  EXPECT_EQ(vcDeleteNoteBookWords(6, positions, tags, std::vector<std::int32_t>{1, 0, 0}), 0);
  EXPECT_EQ(get("note6.lib"), "$cd[q]y$$ef[r]z$$gh[s]w$");
  EXPECT_EQ(get("note6"), le32({0, 8, 16}));
  EXPECT_EQ(get("note6.tag"), kHeader + le32({2, 3, 9}));
}

TEST_F(NotebooksTest, BookBecomesNotebook) {
  fixtures::makeBook(m_root.filePath("bdclib"), "cet4",
                     {{"apple", "'aepl", gbk("n.苹果"), "an apple a day"}, {"pear", "pe@", gbk("{07}n.梨"), ""}});
  // The example sentence is not carried into the notebook, "{07}" is stripped from pear's meaning,
  // and the library ends with an extra '$'.
  EXPECT_EQ(vcConvertBookToNote("cet4", 3), 2);
  const std::string first = "apple['aepl]" + gbk("n.苹果") + "$";
  EXPECT_EQ(get("note3.lib"), "$" + first + "pear[pe@]" + gbk("n.梨") + "$$");
  // The second entry is first.size(): the '$' closing apple's record sits at that offset because
  // the library begins with '$'.
  EXPECT_EQ(get("note3"), le32({0, static_cast<std::int32_t>(first.size())}));
  EXPECT_EQ(get("note3.tag"), blankTags(2));
  // A missing book gives 0 words and creates no library.
  EXPECT_EQ(vcConvertBookToNote("missing", 4), 0);
  EXPECT_FALSE(has("note4.lib"));
}

TEST_F(NotebooksTest, RecoverRebuildsTheIndex) {
  // Recovery puts an entry at the '$' just before each record (7 for "$$"), drops an unclosed tail
  // and treats 0xFF as data. It fits an existing tag file to the word count by zero padding or
  // cutting, and the header bytes stay as they were.
  struct Case { const char* what; std::string lib; std::string oldTags; bool tagFile; std::string index; std::string tags; } cases[] = {
      {"one '$' between", "$abcde$fghij$", "", false, le32({0, 6}), blankTags(2)},
      {"two '$' between", "$abcde$$fghij$", "", false, le32({0, 7}), blankTags(2)},
      {"a record not closed", "$abcde$fgh", "", false, le32({0}), blankTags(1)},
      {"byte 0xFF is data", "$ab\xFF" "de$fghij$", "", false, le32({0, 6}), blankTags(2)},
      {"fewer tags: kept and padded", "$abcde$fghij$", kHeader + le32({5}), true, le32({0, 6}), kHeader + le32({5, 0})},
      {"more tags: cut", "$abcde$", kHeader + le32({5, 6, 7}), true, le32({0}), kHeader + le32({5})},
      {"tags that fit stay", "$abcde$", std::string(400, 'h') + le32({5}), true, le32({0}), std::string(400, 'h') + le32({5})},
  };
  for (const auto& c : cases) {
    // Removed first, so the cases without a tag file start with none.
    QFile::remove("note8.tag");
    put("note8.lib", c.lib);
    // The old index is junk, so the new one can only come from the library.
    put("note8", "junk");
    if (c.tagFile) put("note8.tag", c.oldTags);
    EXPECT_EQ(vcRecoverNoteBook(8), 0) << c.what;
    EXPECT_EQ(get("note8"), c.index) << c.what;
    EXPECT_EQ(get("note8.tag"), c.tags) << c.what;
  }
  QFile::remove("note8.lib");
  put("note8", le32({0, 6}));
  EXPECT_EQ(vcRecoverNoteBook(8), -1);
  EXPECT_EQ(get("note8"), le32({0, 6})) << "no library: the index is left alone";
}

TEST_F(NotebooksTest, RestoreFitsIndexAndLibraryToTags) {
  const std::string lib = "$aa[]1$bb[]2$cc[]3$dd[]4$ee[]5$";
  const std::string index = le32({0, 6, 12, 18, 24});
  // The number of tags decides the word count: the library and index are cut to that many records.
  // A tag file with more tags than words is cut to five, and no index entry is repeated.
  struct Case { const char* what; int tags; std::string lib; std::string index; std::string tagFile; } cases[] = {
      {"tags for three of five words", 3, "$aa[]1$bb[]2$cc[]3$", le32({0, 6, 12}), blankTags(3)},
      {"no tags", 0, "$", "", blankTags(0)},
      {"as many tags as words", 5, lib, index, blankTags(5)},
      {"more tags than words: no repeated entries", 7, lib, index, blankTags(5)},
  };
  for (const auto& c : cases) {
    put("note0.lib", lib);
    put("note0", index);
    put("note0.tag", blankTags(c.tags));
    EXPECT_EQ(vcRestoreNoteBook(0), 0) << c.what;
    EXPECT_EQ(get("note0.lib"), c.lib) << c.what;
    EXPECT_EQ(get("note0"), c.index) << c.what;
    EXPECT_EQ(get("note0.tag"), c.tagFile) << c.what;
  }
  QFile::remove("note0.tag");
  // Without the tag file, restore fails.
  EXPECT_EQ(vcRestoreNoteBook(0), -1);
}

TEST_F(NotebooksTest, ReplacesLeaveOldFilesOnFailure) {
  fixtures::makeBook(m_root.filePath("bdclib"), "cet4", {{"apple", "p", "x", ""}});
  put("words.txt", "pear\r\n" + gbk("梨") + "\r\n");
  const std::vector<std::int32_t> tags(103, 0);
  // Each operation runs three times over the same starting files. A forced write or rename failure
  // must leave every file byte for byte, and the unforced run must change something.
  struct Case { const char* what; std::function<void()> run; } cases[] = {
      {"merge", [] { vcMergeNoteBook(1, "note1", "note0"); }},
      {"import", [this] { vcSetCurNoteBook("note0"); vcConvertFileToNoteBook(m_dict, "words.txt"); }},
      {"import append", [this] { vcSetCurNoteBook("note0"); vcAppendFileToNoteBook(m_dict, "words.txt"); }},
      {"append", [this] { vcSetCurNoteBook("note0"); vcAppendNoteBook(m_dict, "pear", "x"); }},
      {"restore", [] { vcRestoreNoteBook(0); }},
      {"recover", [] { vcRecoverNoteBook(0); }},
      {"book to notebook", [] { vcConvertBookToNote("cet4", 0); }},
      {"copy", [] { vcCopyNoteBook("note1", "note0"); }},
      {"delete words", [&] {
         // Opened as in DeleteChosenWords; then bb is deleted by its offset, 6.
         vcSetReviewNoteBookFlag(1);
         vcOpenBookLib("note0");
         vcSetReviewNoteBookFlag(0);
         vcDeleteNoteBookWords(0, std::vector<std::int32_t>{0, 6, 12}, tags, std::vector<std::int32_t>{0, 1, 0});
       }},
  };
  for (const auto& c : cases) {
    // 0: a write fails, 1: the renames fail, 2: no failure (the files change).
    for (int failCommit = 0; failCommit < 3; ++failCommit) {
      put("note0.lib", "$aa[]1$bb[]2$cc[]3$");
      // The two trailing index bytes, and two tags for three words, give recover and restore
      // something to change, so their unforced runs differ from the snapshot too.
      put("note0", le32({0, 6, 12}) + "xy");
      put("note0.tag", blankTags(2));
      put("note1.lib", "$dd[]4$");
      put("note1", le32({0}));
      put("note1.tag", blankTags(1));
      const auto before = snapshot();
      // In mode 0 writes fail after 5 bytes. Both switches are cleared right after the run, so a
      // failure never leaks into the next case.
      lexor::AtomicFile::setFailAfterBytesForTesting(failCommit == 0 ? 5 : -1);
      lexor::AtomicFile::setFailCommitForTesting(failCommit == 1);
      c.run();
      lexor::AtomicFile::setFailAfterBytesForTesting(-1);
      lexor::AtomicFile::setFailCommitForTesting(false);
      if (failCommit == 2)
        EXPECT_NE(snapshot(), before) << c.what;
      else
        EXPECT_EQ(snapshot(), before) << c.what << (failCommit ? " (rename)" : " (write)");
    }
  }
}

TEST_F(NotebooksTest, SmallQueries) {
  put("note5.lib", "$Apple['aepl]x$pear[]y$");
  put("note5", le32({0, 14}));
  // Matching ignores letter case but needs the whole word: "pea" is no match, and note6 has no
  // files.
  struct Case { int n; std::string word; int found; } cases[] = {
      {5, "apple", 1}, {5, "PEAR", 1}, {5, "pea", 0}, {6, "apple", 0}};
  for (const auto& c : cases) EXPECT_EQ(vcIfWordInNotebook(c.n, c.word), c.found) << c.word;
  // The count follows the index: two entries give two words, and a missing notebook gives 0.
  EXPECT_EQ(vcTmpGetNoteBookWordNum("note5"), 2);
  EXPECT_EQ(vcTmpGetNoteBookWordNum("note6"), 0);

  std::int32_t tag = 0x12345603;
  // The priority is the top byte: 0x12345603 gives 0x12. Setting 0x1FF stores only its low 8 bits,
  // 0xFF, and leaves the other three bytes as they were.
  EXPECT_EQ(vcGetNoteWordPriority(tag), 0x12);
  vcSetNoteWordPriority(tag, 0x1FF);
  EXPECT_EQ(tag, static_cast<std::int32_t>(0xFF345603u));
  EXPECT_EQ(vcGetNoteWordPriority(tag), 255);

  struct Format { std::string text; int withMeaning; int wordsOnly; } formats[] = {
      {"apple\n" + gbk("苹果") + "\npear\n" + gbk("梨") + "\n", 0, 2},
      {"apple\nx\n" + gbk("梨") + "\n", 3, 3},
      {std::string(120, 'a') + gbk("长") + "\nx\n", 0, 2},  // a long line counts as two
      {"", 0, 0},
  };
  for (const auto& f : formats) {
    put("check.txt", f.text);
    EXPECT_EQ(vcCheckFileFormat("check.txt"), f.withMeaning);
    EXPECT_EQ(vcCheckFileFormatNoMean("check.txt"), f.wordsOnly);
  }
  EXPECT_EQ(vcCheckFileFormat("none.txt"), -1);

  std::vector<std::uint8_t> buf;
  // Without notebook.idx the read fails; with it, buf holds the file's bytes exactly.
  EXPECT_EQ(vcReadNoteBookIndex(buf), -1);
  put("notebook.idx", "abc");
  EXPECT_EQ(vcReadNoteBookIndex(buf), 0);
  EXPECT_EQ(std::string(buf.begin(), buf.end()), "abc");
}

TEST_F(NotebooksTest, EvaluationNotebookEndsWhenTheLibraryRunsOut) {
  // Ten words are asked for, but the meaning library has only two records, so the notebook ends at
  // 2 with each record once.
  const VcReport r = vcGenNote50ForEvaluate(10);
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(vcTmpGetNoteBookWordNum("note50"), 2) << "every record once";
  EXPECT_EQ(vcIfWordInNotebook(50, "apple") + vcIfWordInNotebook(50, "pear"), 2);
  // With the meaning library's file removed, nothing can be drawn and the call returns -1.
  QFile::remove("../dictlib/wm20000.idx");
  EXPECT_EQ(vcGenNote50ForEvaluate(1).result, -1);
}

}  // namespace
}  // namespace corvex
