/*
 * These tests cover the functions that make and keep user books: merge and subtract into a new zj
 * book, sorting and writing indexes, appending tags with their page records, correcting a word,
 * turning a text list into a book, presetting degrees, recovering, and checking new names. Each
 * test builds books in ../bdclib with makeBook, calls a vc function with paths relative to the
 * user folder, and compares file bytes with get or whole-folder snapshots. Failures are injected
 * through the AtomicFile test hooks, which are reset right after each call so later cases run
 * normally.
 */
#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "engine/booklib.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "engine/vcapi/vc_userbooks.h"
#include "collections_fixture.h"
#include "platform/codepage.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <unistd.h>

namespace corvex {
namespace {

using fixtures::gbk;
using fixtures::Word;
using testing::CollectionsTest;
using testing::le32;

// Tag files written in these tests start with 400 zero bytes. Tag arrays also carry 100 leading
// longs, so tags[100] is the first word's tag.
const std::string kHeader(400, '\0');

// One library record without its '$' separators.
std::string rec(const Word& w) { return booklib::formatRecord(w.word, w.pron, w.meaning, w.comment); }

// Books in ..\bdclib\; the functions take paths relative to the user folder.
class UserBooksTest : public CollectionsTest {
 protected:
  // Writes the index and library into the book folder and returns the words' record positions.
  std::vector<std::int32_t> book(const char* id, const std::vector<Word>& words) {
    return fixtures::makeBook(m_root.filePath("bdclib"), id, words);
  }
};

const Word kApple{"apple", "ap", "fruit", "an apple a day"};
const Word kPear{"pear", "pe", "tree", ""};
// Differs from kApple only in letter case, and the merge and subtract tests treat the two as the
// same word.
const Word kAppleUpper{"Apple", "AP", "other", ""};
const Word kPlum{"plum", "pl", "blue", "*note"};

// Book two holds Apple, plum and plum. Only the two plums are new: Apple matches apple regardless
// of case.
TEST_F(UserBooksTest, MergeAddsWordsTheFirstBookLacks) {
  book("one", {kApple, kPear});
  book("two", {kAppleUpper, kPlum, kPlum});
  const std::string lib1 = get("../bdclib/one.lib");
  const VcReport r = vcMergeTwoBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/two", "../bdclib/two.lib",
                                    "../bdclib/zjmix", "../bdclib/zjmix.lib");
  // New records are appended after one.lib's bytes. Their offsets point at the '$' before each
  // record: p for the first plum, then p + 1 + its length for the second.
  const std::int32_t p = static_cast<std::int32_t>(lib1.size());
  // Worked example: if one.lib is 40 bytes, the result is 40 / 4 + 2 = 12.
  EXPECT_EQ(r.result, p / 4 + 2) << "a word twice in book 2 is added twice";
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(get("../bdclib/zjmix.lib"), lib1 + "$" + rec(kPlum) + "$" + rec(kPlum) + "$");
  const std::int32_t p2 = p + 1 + static_cast<std::int32_t>(rec(kPlum).size());
  EXPECT_EQ(get("../bdclib/zjmix"), get("../bdclib/one") + le32({p, p2}));

  const VcReport same = vcMergeTwoBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/one", "../bdclib/one.lib",
                                       "../bdclib/zjsame", "../bdclib/zjsame.lib");
  // Merging a book with itself appends nothing but a '$', returns the length over 4, and gives one
  // message.
  EXPECT_EQ(same.result, p / 4) << "nothing added: the library length over 4, not 0";
  EXPECT_EQ(same.texts(), QStringList{"第二本书的单词，在第一本书里全部都有。"});
  EXPECT_EQ(same.messages[0].title, "澄心记2003");
  EXPECT_EQ(get("../bdclib/zjsame.lib"), lib1 + "$");

  const VcReport missing = vcMergeTwoBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/none",
                                          "../bdclib/none.lib", "../bdclib/zjx", "../bdclib/zjx.lib");
  // A missing second book returns 0 and creates no output.
  EXPECT_EQ(missing.result, 0);
  EXPECT_FALSE(has("../bdclib/zjx"));
}

// Each case names an existing input (the other book even under different letter case), a library
// not matching the index, or a title that is refused. Both operations must return -1 and leave
// every file as it was.
TEST_F(UserBooksTest, NewBookNeverReplacesAnInput) {
  book("zjmine", {kApple});
  book("two", {kPlum});
  const auto before = snapshot();
  struct Case { const char* what; const char* newIndex; const char* newLib; } cases[] = {
      {"onto book 1", "../bdclib/zjmine", "../bdclib/zjmine.lib"},
      {"onto book 2 (other letter case)", "../BDCLIB/TWO", "../bdclib/Two.lib"},
      {"only the library", "../bdclib/zjnew", "../bdclib/zjmine.lib"},
      {"an empty title", "../bdclib/zj", "../bdclib/zj.lib"},
      {"a title with a wildcard", "../bdclib/zja*b", "../bdclib/zja*b.lib"},
      // Titles whose index would be a file of another book (zjmine.lib, ...).
      {"title ending in .lib", "../bdclib/zjmine.lib", "../bdclib/zjmine.lib.lib"},
      {"title ending in .tag", "../bdclib/zjmine.tag", "../bdclib/zjmine.tag.lib"},
      {"title ending in .pag", "../bdclib/zjmine.PAG", "../bdclib/zjmine.PAG.lib"},
      {"title ending in .tes", "..\\bdclib\\zjmine.tes", "..\\bdclib\\zjmine.tes.lib"},
      {"an id without zj ending in .lib", "../bdclib/mine.lib", "../bdclib/mine.lib.lib"},
      {"blanks around the title", "../bdclib/zj  tom  ", "../bdclib/zj  tom  .lib"},
      {"a blank before zj", "../bdclib/ zjtom", "../bdclib/ zjtom.lib"},
      {"blanks around .lib", "../bdclib/zjmine.lib ", "../bdclib/zjmine.lib .lib"},
      {"a library not named after the index", "../bdclib/zjnew", "../bdclib/zjother.lib"},
  };
  for (const auto& c : cases) {
    const VcReport m = vcMergeTwoBook("../bdclib/zjmine", "../bdclib/zjmine.lib", "../bdclib/two", "../bdclib/two.lib",
                                      c.newIndex, c.newLib);
    EXPECT_EQ(m.result, -1) << c.what;
    EXPECT_EQ(m.messages.size(), 1u) << c.what;
    const VcReport s = vcSubOneBook("../bdclib/zjmine", "../bdclib/zjmine.lib", "../bdclib/two", "../bdclib/two.lib",
                                    c.newIndex, c.newLib);
    EXPECT_EQ(s.result, -1) << c.what;
    // Snapshots are compared after both calls, so a change left by either one is caught.
    EXPECT_EQ(snapshot(), before) << c.what;
  }
}

// Apple in book two removes apple, so pear and plum are kept with offsets 0 and 1 + the length of
// pear's record.
TEST_F(UserBooksTest, SubtractKeepsWordsTheSecondBookLacks) {
  book("one", {kApple, kPear, kPlum});
  book("two", {kAppleUpper});
  const VcReport r = vcSubOneBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/two", "../bdclib/two.lib",
                                  "../bdclib/zjsub", "../bdclib/zjsub.lib");
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(get("../bdclib/zjsub.lib"), "$" + rec(kPear) + "$" + rec(kPlum) + "$");
  EXPECT_EQ(get("../bdclib/zjsub"), le32({0, 1 + static_cast<std::int32_t>(rec(kPear).size())}));

  // Subtracting a book from itself returns 0 and removes the stale zjself files instead of keeping
  // "old".
  put("../bdclib/zjself", "old");
  put("../bdclib/zjself.lib", "old");
  const VcReport self = vcSubOneBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/one", "../bdclib/one.lib",
                                     "../bdclib/zjself", "../bdclib/zjself.lib");
  EXPECT_EQ(self.result, 0);
  EXPECT_FALSE(has("../bdclib/zjself"));
  EXPECT_FALSE(has("../bdclib/zjself.lib"));
  // A missing second book returns -1 here, where merge returned 0.
  EXPECT_EQ(vcSubOneBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/no", "../bdclib/no.lib",
                         "../bdclib/zjq", "../bdclib/zjq.lib").result, -1);
}

// zjold already exists as a valid book. A write failing after 6 bytes, then a failing commit, must
// make each operation return -1 with zjold and every other file unchanged.
TEST_F(UserBooksTest, MergeAndSubtractLeaveOldFilesOnFailure) {
  book("one", {kApple});
  book("two", {kPlum});
  put("../bdclib/zjold", le32({0}));
  put("../bdclib/zjold.lib", "$" + rec(kPear) + "$");
  const auto before = snapshot();
  using Run = std::function<int()>;
  const Run runs[] = {
      [] { return vcMergeTwoBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/two", "../bdclib/two.lib",
                                 "../bdclib/zjold", "../bdclib/zjold.lib").result; },
      [] { return vcSubOneBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/two", "../bdclib/two.lib",
                               "../bdclib/zjold", "../bdclib/zjold.lib").result; },
  };
  for (const auto& run : runs)
    for (int failCommit : {0, 1}) {
      lexor::AtomicFile::setFailAfterBytesForTesting(failCommit ? -1 : 6);
      lexor::AtomicFile::setFailCommitForTesting(failCommit == 1);
      EXPECT_EQ(run(), -1);
      lexor::AtomicFile::setFailAfterBytesForTesting(-1);
      lexor::AtomicFile::setFailCommitForTesting(false);
      EXPECT_EQ(snapshot(), before);
    }
}

// Mode 0 sorts alphabetically, and either order of Apple and apple is accepted. The tags must move
// with their positions.
TEST_F(UserBooksTest, SortOrders) {
  const auto pos = book("cet4", {{"banana", "b", "1", ""}, {"Apple", "a", "2", ""}, {"cherry", "c", "3", ""},
                                 {"apple", "a", "4", ""}, {"bob", "b", "5", ""}});
  ASSERT_GT(vcOpenBookLib("cet4"), 0);
  auto words = [&](const std::vector<std::int32_t>& p) {
    std::string out;
    for (auto x : p) out += booklib::getterWord(*booklib::readRecord(x, 40)) + " ";
    return out;
  };
  std::vector<std::int32_t> p(pos), t{10, 11, 12, 13, 14};
  vcSortBook(p, t, 0);
  const std::string alpha = words(p);
  EXPECT_TRUE(alpha == "Apple apple banana bob cherry " || alpha == "apple Apple banana bob cherry ") << alpha;
  // The expected tag is 10 plus the word's place in the original order: if p[0] is Apple's
  // position (second in pos), t[0] must be 11.
  for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(t[i], 10 + (std::find(pos.begin(), pos.end(), p[i]) - pos.begin()));
  p = pos;
  vcSortBook(p, t, 1);
  EXPECT_EQ(words(p).substr(words(p).size() - 7), "cherry ") << "by endings: ...a, ...b, ...e, ...y";
  EXPECT_EQ(words(p).substr(0, 7), "banana ");
  p = pos;
  vcSortBook(p, t, 7);
  EXPECT_EQ(p, pos) << "other orders change nothing";

  // Mode 2 leaves one or two elements alone. For three it never leaves the last element in place,
  // which is checked over 20 runs.
  for (int n : {1, 2}) {
    std::vector<std::int32_t> few(pos.begin(), pos.begin() + n), fewTags(t.begin(), t.begin() + n);
    vcSortBook(few, fewTags, 2);
    EXPECT_EQ(few, std::vector<std::int32_t>(pos.begin(), pos.begin() + n));
  }
  for (int round = 0; round < 20; ++round) {
    std::vector<std::int32_t> three{1, 2, 3}, tags3{1, 2, 3};
    vcSortBook(three, tags3, 2);
    EXPECT_NE(three[2], 3) << "element 2 always leaves";
    EXPECT_EQ(three, tags3) << "positions and tags move together";
  }
}

TEST_F(UserBooksTest, WritingSortedAndAppendedIndexes) {
  // A 37-byte library, so mode 1's shift is 37: 5 becomes 42 and 1 becomes 38.
  put("zjb.lib", std::string(37, '$'));
  std::vector<std::int32_t> p{5, 1};
  // Mode 0 writes p as the whole index. Mode 1 shifts the caller's positions by the library's
  // length and appends them to the existing index.
  EXPECT_EQ(vcWriteSortedBook("zjb", p, 0), 0);
  EXPECT_EQ(get("zjb"), le32({5, 1}));
  EXPECT_EQ(vcWriteSortedBook("zjb", p, 1), 0);
  EXPECT_EQ(p, (std::vector<std::int32_t>{42, 38})) << "the library's length is added";
  EXPECT_EQ(get("zjb"), le32({5, 1, 42, 38}));
  // With no library, the call returns -1.
  EXPECT_EQ(vcWriteSortedBook("zjnone", p, 1), -1);
}

TEST_F(UserBooksTest, AppendedTagsGetPageRecords) {
  const PageTag stop = [] { PageTag t; t.state = 4; t.learnDay = 0xFFFF; return t; }();
  PageTag learned;
  learned.learnDay = 37000;
  learned.state = 2;
  // The existing comment implies 7 words per page. Adding 10 words gives 22, needing 4 pages (2
  // new), 14 words still fit 2 pages, and 21 need 3 (1 new).
  const std::vector<PageTag> pages{learned, learned, stop};  // 12 words: one full page and 5 words
  const std::string pag = booklib::pageTagBytes(pages);
  std::vector<std::int32_t> tags(100 + 10, 0);
  for (int i = 0; i < 10; ++i) tags[100 + i] = 20 + i;
  struct Case { int count; int newPages; } cases[] = {{10, 2}, {2, 0}, {9, 1}};
  for (const auto& c : cases) {
    // Each case restarts from 12 tags of bytes 1 and the same page file.
    put("zjb.tag", kHeader + std::string(12 * 4, '\1'));
    put("zjb.pag", pag);
    EXPECT_EQ(vcWriteSortedTagFile("zjb", tags, c.count, 1), 0) << c.count;
    std::vector<std::int32_t> added(tags.begin() + 100, tags.begin() + 100 + c.count);
    EXPECT_EQ(get("zjb.tag"), kHeader + std::string(12 * 4, '\1') + le32(added)) << c.count;
    std::vector<PageTag> want{learned, learned};
    // New pages are default PageTag records inserted before the stop record, which stays last.
    want.insert(want.end(), static_cast<std::size_t>(c.newPages), PageTag{});
    want.push_back(stop);
    EXPECT_EQ(get("zjb.pag"), booklib::pageTagBytes(want)) << c.count;
  }
  QFile::remove("zjb.pag");
  // With no page file the append still succeeds. Mode 0 then rewrites the tags whole, and asking
  // for 11 of 10 available tags returns -3.
  EXPECT_EQ(vcWriteSortedTagFile("zjb", tags, 3, 1), 0) << "no page file: tags only";
  EXPECT_EQ(vcWriteSortedTagFile("zjb", tags, 3, 0), 0);
  EXPECT_EQ(get("zjb.tag"), kHeader + le32({20, 21, 22}));
  EXPECT_EQ(vcWriteSortedTagFile("zjb", tags, 11, 0), -3) << "the array is too short";

  put("zjb.tag", kHeader + std::string(12 * 4, '\1'));
  put("zjb.pag", pag);
  const auto before = snapshot();
  // A write failing after 500 bytes, or a failing commit, returns -3 and leaves both the tag and
  // the page file unchanged.
  for (int failCommit : {0, 1}) {
    lexor::AtomicFile::setFailAfterBytesForTesting(failCommit ? -1 : 500);
    lexor::AtomicFile::setFailCommitForTesting(failCommit == 1);
    EXPECT_EQ(vcWriteSortedTagFile("zjb", tags, 10, 1), -3);
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    lexor::AtomicFile::setFailCommitForTesting(false);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(UserBooksTest, CorrectedWordIsAppendedAndTheLibraryReopened) {
  book("zjmine", {kApple});
  const std::string old = get("../bdclib/zjmine.lib");
  ASSERT_GT(vcOpenBookLib("zjmine"), 0);
  // A two-line meaning: only its first line is stored, and the caller's string is shortened to it.
  std::string meaning = gbk("苹果") + "\r\n" + gbk("第二行");
  int ok = -1;
  const int length = vcAppendBookLibWord("zjmine", meaning, "[ap]", "apple$", ok);
  // The record is the word without its '$', a blank, the pronunciation and the first meaning line.
  // The return value is the library's new length.
  const std::string added = "$apple [ap]" + gbk("苹果") + "$";
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(meaning, gbk("苹果")) << "the caller's meaning is cut at its line end";
  EXPECT_EQ(get("../bdclib/zjmine.lib"), old + added);
  EXPECT_EQ(length, static_cast<int>(old.size() + added.size()));
  EXPECT_EQ(*booklib::readRecord(static_cast<std::int32_t>(old.size()), 40), "apple [ap]" + gbk("苹果"));
  // A missing book returns -1 and sets ok to 0.
  EXPECT_EQ(vcAppendBookLibWord("zjnone", meaning, "[]", "x", ok), -1);
  EXPECT_EQ(ok, 0);
}

TEST_F(UserBooksTest, TextFileBecomesUserBookWithoutTouchingNotebooks) {
  std::vector<ktcomm::DictEntry> entries(1);
  entries[0].headword = "apple";
  entries[0].phonetics = "ap";
  entries[0].sections[ktcomm::SectionMeaning] = {gbk("苹果")};
  // The book record takes "[ap]" from this dictionary. The text file supplies the word and the
  // meaning.
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, "../dictlib/mivoec.idx", "../dictlib/mivoec.lib"));
  ktcomm::DictObject dict;
  ktcomm::vcInitDictObject(dict, "../dictlib/mivoec.idx", "../dictlib/mivoec.lib");
  ASSERT_EQ(ktcomm::vcCmOpenDict(dict), 0);
  put("note12.lib", "$wrong[]x$");
  put("note12", le32({0}));
  put("note12.tag", kHeader + le32({3}));
  put("words.txt", "apple\r\n" + gbk("苹果") + "\r\n");
  // note4 is current, and note12 exists beside it. Conversion must change neither, and must leave
  // note4 current, which vcAppendBlankNoteTags creating note4.tag confirms.
  vcSetCurNoteBook("note4");
  const auto notes = snapshot();
  const VcReport r = vcConvertTxtFileToBook(dict, gbk("我的书"), "words.txt");
  EXPECT_EQ(r.result, 1);
  const std::string title = gbk("我的书");
  // The title arrives as GBK bytes, and file names are built from it through fromGbk.
  EXPECT_EQ(get(lexor::fromGbk("../bdclib/zj" + title + ".lib")), "$apple[ap]" + gbk("苹果") + "$");
  EXPECT_EQ(get(lexor::fromGbk("../bdclib/zj" + title)), le32({0}));
  auto after = snapshot();
  after.erase(lexor::fromGbk("bdclib/zj" + title));
  after.erase(lexor::fromGbk("bdclib/zj" + title + ".lib"));
  EXPECT_EQ(after, notes) << "note12 and the user folder stay as they were";
  put("note4.lib", "$");
  EXPECT_EQ(vcAppendBlankNoteTags(1), 0);
  EXPECT_TRUE(has("note4.tag")) << "the current notebook is note4 again";

  // Empty, slashed, "..", 26 letters, and titles ending in .lib or .TAG with blanks are each
  // refused with one message.
  for (const char* bad : {"", "a/b", "..", "abcdefghijklmnopqrstuvwxyz", "x.lib", " x.TAG "}) {
    const VcReport refused = vcConvertTxtFileToBook(dict, bad, "words.txt");
    EXPECT_EQ(refused.result, -1) << bad;
    EXPECT_EQ(refused.messages.size(), 1u) << bad;
  }
  ktcomm::vcCmCloseDict(dict);
}

// A user folder kept on another disk and linked into the program folder:
// "../bdclib" from it is the program folder's book folder, not the one
// beside the link's target (another installation's, here).
TEST_F(UserBooksTest, AUserFolderLinkedFromAnotherDiskMakesItsBooksInTheProgramFolder) {
  QTemporaryDir disk;
  ASSERT_TRUE(QDir(disk.path()).mkpath(QStringLiteral("amy")) && QDir(disk.path()).mkpath(QStringLiteral("bdclib")));
  // amy.ile in the program folder links to a folder on another disk that also has a bdclib beside
  // it.
  ASSERT_EQ(::symlink(QFile::encodeName(disk.filePath(QStringLiteral("amy"))).constData(),
                      QFile::encodeName(m_root.filePath(QStringLiteral("amy.ile"))).constData()),
            0);
  ASSERT_TRUE(QDir::setCurrent(m_root.filePath(QStringLiteral("amy.ile"))));
  put("words.txt", "apple\r\nfruit\r\n");
  ktcomm::DictObject dict;
  const VcReport r = vcConvertTxtFileToBook(dict, "linked", "words.txt");
  EXPECT_NE(r.result, -1) << r.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(QFileInfo::exists(m_root.filePath(QStringLiteral("bdclib/zjlinked"))));
  EXPECT_TRUE(QFileInfo::exists(m_root.filePath(QStringLiteral("bdclib/zjlinked.lib"))));
  EXPECT_TRUE(QDir(disk.filePath(QStringLiteral("bdclib"))).isEmpty()) << "nothing written beside the link's target";
}

// A word list for a book: read in its own encoding, and any size is fine for
// a book (the notebook-size warning is not passed on).
TEST_F(UserBooksTest, TextFileToBookReadsUtf8AndTakesAnySize) {
  // The dictionary stays closed, so records get "[]". The text starts with a UTF-8 byte order mark
  // and each meaning is UTF-8, and the book stores it as GBK.
  ktcomm::DictObject dict;
  std::string text = "\xEF\xBB\xBF";
  for (int i = 0; i < 4000; ++i) text += "word" + std::to_string(i) + "\r\n\xE9\xA6\x99\xE8\x95\x89\r\n";
  put("words.txt", text);
  const VcReport r = vcConvertTxtFileToBook(dict, "big", "words.txt");
  // 4000 words, all counted, with no size message.
  EXPECT_EQ(r.result, 4000);
  EXPECT_TRUE(r.messages.empty()) << r.texts().join(QLatin1Char('|')).toStdString();
  const std::string lib = get("../bdclib/zjbig.lib");
  const std::string first = "$word0[]" + gbk("香蕉") + "$";
  EXPECT_EQ(lib.substr(0, first.size()), first);
}

TEST_F(UserBooksTest, WritersKeepOldFilesOnFailure) {
  book("zjmine", {kApple, kPear});
  // These files sit in the user folder, beside the book made in ../bdclib.
  put("zjmine", le32({0, 4}));
  put("zjmine.lib", "$aaa$bbb$");
  put("zjmine.tag", kHeader + le32({1, 2}));
  put("words.txt", "apple\r\n" + gbk("苹果") + "\r\n");
  std::vector<std::int32_t> tags(102, 5);
  ktcomm::DictObject dict;  // not open: words get "[]"
  using Run = std::function<void()>;
  const std::pair<const char*, Run> cases[] = {
      {"sorted index", [] { std::vector<std::int32_t> p{4, 0}; vcWriteSortedBook("zjmine", p, 0); }},
      {"appended index", [] { std::vector<std::int32_t> p{4, 0}; vcWriteSortedBook("zjmine", p, 1); }},
      {"sorted tags", [&] { vcWriteSortedTagFile("zjmine", tags, 2, 0); }},
      {"preset degrees", [] { vcPresetDegree("zjmine", 4); }},
      {"corrected word", [] {
         std::string m = "x";
         int ok = 0;
         vcAppendBookLibWord("zjmine", m, "[]", "w", ok);
       }},
      {"text file to book", [&] { vcConvertTxtFileToBook(dict, "mine", "words.txt"); }},
  };
  for (const auto& [what, run] : cases)
    for (int mode = 0; mode < 3; ++mode) {  // a write fails, the renames fail, nothing fails
      const auto before = snapshot();
      lexor::AtomicFile::setFailAfterBytesForTesting(mode == 0 ? 3 : -1);
      lexor::AtomicFile::setFailCommitForTesting(mode == 1);
      run();
      lexor::AtomicFile::setFailAfterBytesForTesting(-1);
      lexor::AtomicFile::setFailCommitForTesting(false);
      if (mode < 2)
        EXPECT_EQ(snapshot(), before) << what << " " << mode;
      else
        EXPECT_NE(snapshot(), before) << what;
    }
}

TEST_F(UserBooksTest, DegreesRecordsAndNames) {
  book("zjmine", {kApple, kPear, kPlum});
  EXPECT_EQ(vcPresetDegree("zjmine", 3), 0);
  // One preset degree per word after the header: three words give three 3s.
  EXPECT_EQ(get("zjmine.tag"), kHeader + le32({3, 3, 3}));
  EXPECT_EQ(vcPresetDegree("zjnone", 3), -1);
  EXPECT_EQ(vcPresetDegree("../x", 3), -1);
  // Ids with blanks, an extension or a path are refused.
  for (const char* id : {"zjmine ", " zjmine", "zjmine.lib", "zj mine"}) EXPECT_EQ(vcPresetDegree(id, 3), -1) << id;

  EXPECT_EQ(vcRecoverBook("zjmine", 0), -1) << "no page file";
  put("zjmine.pag", "p");
  put("zjmine.day", "d");
  put("zjmine2.tag", "other book");
  // Mode 0 removes the page file but keeps the tags.
  EXPECT_EQ(vcRecoverBook("zjmine", 0), 0);
  EXPECT_FALSE(has("zjmine.pag"));
  EXPECT_TRUE(has("zjmine.tag"));
  EXPECT_EQ(vcRecoverBook("zj*", 1), -1) << "no wildcards in a book id";
  EXPECT_TRUE(has("zjmine2.tag"));
  // Mode 1 matches the id regardless of letter case and also removes .tag and .day. zjmine2.tag
  // shows no prefix matching.
  EXPECT_EQ(vcRecoverBook("ZJMINE", 1), 0);
  EXPECT_FALSE(has("zjmine.tag"));
  EXPECT_FALSE(has("zjmine.day"));
  EXPECT_TRUE(has("zjmine2.tag"));

  // Underscores and digits pass, 25 characters is the longest accepted, and blanks, hyphens and
  // GBK characters are refused.
  struct Name { std::string name; int good; } names[] = {
      {"my_book2", 1}, {"", 0}, {std::string(25, 'a'), 1}, {std::string(26, 'a'), 0}, {"my book", 0},
      {gbk("书"), 0}, {"a-b", 0}};
  for (const auto& n : names) EXPECT_EQ(vcIsGoodNewBookName(n.name), n.good) << n.name;
}

}  // namespace
}  // namespace corvex
