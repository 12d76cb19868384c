// Opening, counting, reading and writing a book's library and index, and the
// meaning library.
#include "base_helpers.h"
#include "engine/booklib.h"

#include "platform/files.h"
#include "platform/records.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <unistd.h>

using namespace corvex;
using corvex::fixtures::gbk;
using lexor::test::readBytes;
using lexor::test::writeBytes;

namespace {

class Book : public test::FreshEngine {};

// A library holding one '$' byte opens with length 1, so vcOpenBookLib returns the library's byte
// length, not a record count; opening 1B0 next must replace it.
TEST_F(Book, OpenLibraryReportsLengthAndReplacesTheOpenOne) {
  fixtures::ProgramFolder prog;
  writeBytes(prog.path("bdclib/empty.lib"), "$");
  auto pos = prog.makeBook("1b0", {{"apple", "'aepl", "n.", ""}});
  EXPECT_EQ(vcOpenBookLib("empty"), 1);
  const int len = vcOpenBookLib("1B0");  // any letter case
  // The length is checked against the real file size, and the record at the first index position
  // must parse back to "apple", which can only hold if the second open replaced the first.
  EXPECT_EQ(len, static_cast<int>(QFile(prog.path("bdclib/1b0.lib")).size()));
  EXPECT_EQ(booklib::parseRecord(*booklib::readRecord(pos[0], booklib::kGetterSpan)).word, "apple");
  // A failed open leaves no library behind.
  EXPECT_EQ(vcOpenBookLib("missing"), -1);
  // All three queries must see no library: libraryOpen is false, readRecord gives nullopt and
  // vcIsWordToFindInBook answers 0, so the 1b0 library opened before does not survive a failed
  // open.
  EXPECT_FALSE(booklib::libraryOpen());
  EXPECT_EQ(booklib::readRecord(pos[0], 10), std::nullopt);
  EXPECT_EQ(vcIsWordToFindInBook(pos[0], "apple"), 0);
}

// What each kind of entry in place of a library gives: a regular file (by
// any letter case or through a link) opens and reads; a folder, a link
// leading nowhere and a library too long for 32-bit positions are refused
// and leave no library open. (A FIFO: nonregular_files_test.)
TEST_F(Book, LibraryOpensRegularFilesOnly) {
  fixtures::ProgramFolder prog;
  auto pos = prog.makeBook("1b0", {{"apple", "'aepl", "n.", ""}, {"pear", "", "n.", ""}});
  const int length = static_cast<int>(QFile(prog.path("bdclib/1b0.lib")).size());
  // The link target is relative, so it resolves inside bdclib; the case list then opens it as
  // "LINK" in upper case.
  ASSERT_EQ(::symlink("1b0.lib", QFile::encodeName(prog.path("bdclib/link.lib")).constData()), 0);
  ASSERT_EQ(::symlink("nowhere.lib", QFile::encodeName(prog.path("bdclib/dangling.lib")).constData()), 0);
  ASSERT_TRUE(QDir().mkpath(prog.path("bdclib/folder.lib")));
  // Resizing an empty file gives one of the wanted size without writing its bytes, so the two 2
  // GiB libraries cost no disk space.
  auto sparse = [&](const char* name, qint64 bytes) {
    QFile f(prog.path(QStringLiteral("bdclib/") + QLatin1String(name)));
    return f.open(QIODevice::WriteOnly) && f.resize(bytes);
  };
  // 1 << 31 is 2147483648 bytes, one past the largest int, so it must be refused; edge.lib is one
  // byte shorter and must open with length 0x7fffffff.
  ASSERT_TRUE(sparse("big.lib", qint64{1} << 31));
  ASSERT_TRUE(sparse("edge.lib", (qint64{1} << 31) - 1));
  struct Case {
    const char* book;
    int result;
  } cases[] = {
      {"1b0", length}, {"1B0", length},   {"LINK", length}, {"dangling", -1},
      {"folder", -1},  {"big", -1},       {"edge", 0x7fffffff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    // Reopening 1b0 before every case means each refused case also proves that a failed open
    // closes the library opened before it.
    ASSERT_GT(vcOpenBookLib("1b0"), 0);  // a failed open closes the one before
    EXPECT_EQ(vcOpenBookLib(c.book), c.result);
    EXPECT_EQ(booklib::libraryOpen(), c.result >= 0);
    // A refused open leaves length 0: std::max(-1, 0) is 0.
    EXPECT_EQ(booklib::libraryLength(), std::max(c.result, 0));
    if (c.result == length) {
      EXPECT_EQ(booklib::parseRecord(*booklib::readRecord(pos[1], booklib::kGetterSpan)).word, "pear");
      // readBytes returns raw bytes including the '$' at the index position, while readRecord
      // starts after it.
      EXPECT_EQ(booklib::readBytes(pos[1], 5), "$pear");
    }
    if (c.result < 0) {
      EXPECT_EQ(booklib::readRecord(pos[0], 10), std::nullopt);
    }
  }
}

TEST_F(Book, OldLibraryAndNotebookNames) {
  fixtures::ProgramFolder prog;
  writeBytes(prog.path("bdclib/sea.lib"), "$sea[]x$");
  writeBytes(prog.path(QStringLiteral("tester.ile/note3.lib")), "$note[]y$");
  // Without the notebook flag the old opener ignores the name given and opens sea.lib, answering 0
  // rather than a length.
  EXPECT_EQ(vcOpenOldBookLib("ignored"), 0);
  EXPECT_EQ(booklib::readRecord(0, 98), "sea[]x");
  vcSetReviewNoteBookFlag(1);
  EXPECT_EQ(vcOpenOldBookLib("note3"), 0);
  EXPECT_EQ(booklib::readRecord(0, 98), "note[]y");
  // With the flag set, "note3" resolves to the library under tester.ile; 9 is the byte length of
  // "$note[]y$".
  EXPECT_EQ(vcOpenBookLib("note3"), 9);
  EXPECT_EQ(vcOpenOldBookLib("note4"), -1);
}

TEST_F(Book, IsWordToFindFoldsCase) {
  fixtures::ProgramFolder prog;
  // The 31-byte word is stored cut to 29 bytes (see the parse test), so 29 x's match and 31 do
  // not; a negative position or one past the library answers 0, not an error.
  auto pos = prog.makeBook("1b0", {{"Apple", "'aepl", "n.", ""}, {std::string(31, 'x'), "", "", ""}});
  ASSERT_GT(vcOpenBookLib("1b0"), 0);
  struct Case {
    std::int32_t pos;
    std::string word;
    int found;
  } cases[] = {{pos[0], "apple", 1},        {pos[0], "APPLE", 1},      {pos[0], "appl", 0},
               {pos[1], std::string(29, 'x'), 1},  // the 30-byte rule
               {pos[1], std::string(31, 'x'), 0}, {-5, "apple", 0},  {1 << 30, "apple", 0}};
  for (const auto& c : cases) EXPECT_EQ(vcIsWordToFindInBook(c.pos, c.word), c.found) << c.pos << c.word;
}

TEST_F(Book, IndexCountsReadsAndRereads) {
  fixtures::ProgramFolder prog;
  auto pos = prog.makeBook("1b0", fixtures::numberedWords(10));
  writeBytes(prog.path("bdclib/empty"), "");
  writeBytes(prog.path("bdclib/odd"), std::string("\x01\x00\x00\x00\x02\x00", 6));

  // An empty index opens with 0 entries, yet vcGetBookWordNum reports -1 for it, the same as for a
  // missing file.
  EXPECT_EQ(vcOpenBookIdxAndReturnNum("empty"), 0);
  EXPECT_EQ(vcGetBookWordNum("empty"), -1);
  // Six bytes hold one whole 4-byte entry; the two left over are not counted.
  EXPECT_EQ(vcOpenBookIdxAndReturnNum("odd"), 1);  // a remainder is ignored
  EXPECT_EQ(vcGetBookWordNum("odd"), 1);
  EXPECT_EQ(vcGetBookWordNum("missing"), -1);

  ASSERT_EQ(vcOpenBookIdxAndReturnNum("1b0"), 10);
  EXPECT_EQ(vcGetBookWordNum("1b0"), 10);
  std::vector<std::int32_t> first(4), rest(6), more(1);
  EXPECT_EQ(vcReadBookIndex(first), 0);
  // The second read continues where the first stopped, so 4 plus 6 entries cover all 10 positions
  // in order.
  EXPECT_EQ(vcReadBookIndex(rest), 0);  // from where the last read stopped
  EXPECT_EQ(std::vector<std::int32_t>(pos.begin(), pos.begin() + 4), first);
  EXPECT_EQ(std::vector<std::int32_t>(pos.begin() + 4, pos.end()), rest);
  EXPECT_EQ(vcReadBookIndex(more), -2);  // at the end
  vcCloseBookIdx();
  EXPECT_EQ(vcReadBookIndex(more), -2);  // nothing open

  // A failed open closes the index open before.
  ASSERT_EQ(vcOpenBookIdxAndReturnNum("1b0"), 10);
  EXPECT_EQ(vcOpenBookIdxAndReturnNum("missing"), -1);
  EXPECT_EQ(vcReadBookIndex(first), -2);
  // Asking for more than the index holds reads what there is and says so.
  ASSERT_EQ(vcOpenBookIdxAndReturnNum("1b0"), 10);
  // Every slot starts at -7 so the test can see which were written: the 10 real entries are
  // copied, slots 10 and 11 keep -7, and the short read answers -2.
  std::vector<std::int32_t> big(12, -7);
  EXPECT_EQ(vcReadBookIndex(big), -2);
  EXPECT_EQ(big[9], pos[9]);
  EXPECT_EQ(big[10], -7);
}

TEST_F(Book, WriteIndexReplacesWholeOrNotAtAll) {
  fixtures::ProgramFolder prog;
  prog.makeBook("1b0", fixtures::numberedWords(3));
  const QString index = prog.path("bdclib/1b0");
  const std::string before = readBytes(index);
  // The index is made read-only for its owner, yet the later write still succeeds.
  QFile::setPermissions(index, QFile::ReadOwner);  // copied from a CD

  const std::vector<std::int32_t> positions{0, 20, 40, 60};
  // Four positions take 16 bytes, so failing after 10 bytes breaks the write halfway; the old
  // index must come through byte for byte. The -1 switches the failure off before the check.
  lexor::AtomicFile::setFailAfterBytesForTesting(10);
  EXPECT_EQ(vcWriteBookIndex("1b0", positions), -1);
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(readBytes(index), before);

  EXPECT_EQ(vcWriteBookIndex("1b0", positions), 0);
  ASSERT_EQ(vcOpenBookIdxAndReturnNum("1b0"), 4);
  std::vector<std::int32_t> back(4);
  EXPECT_EQ(vcReadBookIndex(back), 0);
  EXPECT_EQ(back, positions);

  // An empty position list is a valid write and leaves a zero-byte index.
  EXPECT_EQ(vcWriteBookIndex("1b0", {}), 0);
  EXPECT_EQ(QFile(index).size(), 0);
}

// A meaning library of 224-byte records, sorted.
std::string meaningLibrary(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Each entry becomes a 64-byte word field and a 160-byte meaning field, 224 bytes in all, in the
  // order given; the callers pass entries sorted without regard to case, so "Apple" comes after
  // "able".
  lexor::RecordWriter out;
  for (const auto& [word, meaning] : entries) {
    out.fixed(word, 64);
    out.fixed(meaning, 160);
  }
  const auto& b = out.data();
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// A meaning filling all 160 bytes comes back as 159, so the last byte of the field is lost;
// gbk("n.苹果") is 2 ASCII bytes plus two 2-byte characters, so its length is 6.
TEST_F(Book, MeaningLibrary) {
  fixtures::ProgramFolder prog;
  const std::string full(160, 'm');  // no room for its zero
  writeBytes(prog.path("dictlib/wm20000.idx"),
             meaningLibrary({{"able", gbk("a.能")}, {"Apple", gbk("n.苹果")}, {"book", full}, {"zoo", "n."}}));
  std::string meaning = "unchanged";
  EXPECT_EQ(vcGetExplainFromMeanLib("apple", meaning), -1);  // not open
  EXPECT_EQ(vcOpenMeanLib("..\\dictlib\\missing.idx"), -1);
  // A Windows-style path with backslashes and an upper-case folder name still finds
  // dictlib/wm20000.idx; a successful open answers 1.
  ASSERT_EQ(vcOpenMeanLib("..\\DICTLIB\\wm20000.idx"), 1);
  struct Case {
    const char* word;
    int length;
    std::string meaning;
  } cases[] = {{"APPLE", 6, gbk("n.苹果")}, {"able", 4, gbk("a.能")}, {"book", 159, full.substr(0, 159)},
               {"zoo", 2, "n."},           {"cat", -1, ""},           {"", -1, ""}};
  for (const auto& c : cases) {
    // meaning is cleared before each lookup, so the cases for "cat" and the empty word prove that
    // a miss writes nothing.
    meaning.clear();
    EXPECT_EQ(vcGetExplainFromMeanLib(c.word, meaning), c.length) << c.word;
    EXPECT_EQ(meaning, c.meaning);
  }
  vcCloseMeanLib();
  EXPECT_EQ(vcGetExplainFromMeanLib("zoo", meaning), -1);
}

TEST_F(Book, ResetClosesEverything) {
  fixtures::ProgramFolder prog;
  prog.makeBook("1b0", fixtures::numberedWords(8));
  writeBytes(prog.path("dictlib/wm20000.idx"), meaningLibrary({{"a", "b"}}));
  ASSERT_GT(vcOpenBookLib("1b0"), 0);
  ASSERT_EQ(vcOpenBookIdxAndReturnNum("1b0"), 8);
  ASSERT_EQ(vcOpenBookTagAndReturnNum("1b0"), 8);
  ASSERT_EQ(vcGetBookPageNumAndOpenPageFile("1b0"), 2);
  ASSERT_EQ(vcOpenDateFileForWrite("1b0"), 0);
  ASSERT_EQ(vcOpenMeanLib("../dictlib/wm20000.idx"), 1);
  // resetEngine must close six open things at once; each then reports its own closed code: -2 for
  // the index, tags and pages, -3 for the date file and -1 for the meaning library.
  resetEngine();
  std::vector<std::int32_t> idx(1), tags(101);
  std::vector<PageTag> pages(3);
  std::string m;
  EXPECT_FALSE(booklib::libraryOpen());
  EXPECT_EQ(vcReadBookIndex(idx), -2);
  EXPECT_EQ(vcReadWordTagThenCloseTag(tags), -2);
  EXPECT_EQ(vcReadPageTagThenCloseIt(pages), -2);
  EXPECT_EQ(vcAppendDateFile({1, 2}), -3);
  EXPECT_EQ(vcGetExplainFromMeanLib("a", m), -1);
}

}  // namespace
