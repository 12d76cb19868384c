// Record parsing, record reading and the sorted-file search.
#include "base_helpers.h"
#include "engine/booklib.h"

#include "platform/files.h"
#include "platform/testsupport/testservices.h"

#include <QFile>
#include <cstdio>
#include <cstring>

using namespace corvex;
using corvex::fixtures::gbk;

namespace {

// raw is a record's text between its '$' marks; restMark is 0 when there is no comment, otherwise
// the '~' or '*' that starts rest.
struct ParseCase {
  const char* name;
  std::string raw;
  std::string word, fullWord, pron, grade, meaning;
  char restMark;
  std::string rest;
};

TEST(BookRecordParse, FieldsByTheReadingRules) {
  // w30 and w31 lie on either side of the 30-byte word limit: 30 bytes are kept whole, 31 are cut
  // to 29 in word while fullWord keeps all of them.
  const std::string w30(30, 'a'), w31(31, 'b');
  const std::string zhong = gbk("中"), wen = gbk("文");
  // In the double-byte case, 28 ASCII bytes plus a 2-byte character would pass 29, so the
  // character is dropped whole and 28 bytes remain. In the unclosed-bracket cases, "dog[" and 57
  // p's make 61 bytes before the ']' that is added.
  const ParseCase cases[] = {
      {"separator ~ after ]", "apple['aepl]~" + gbk("n.苹果"), "apple", "apple", "['aepl]", "", gbk("n.苹果"), 0, ""},
      {"30-byte word kept whole", w30 + "[x]m", w30, w30, "[x]", "", "m", 0, ""},
      {"31-byte word cut to 29", w31 + "[x]m", std::string(29, 'b'), w31, "[x]", "", "m", 0, ""},
      {"cut inside a double-byte character", std::string(28, 'c') + zhong + wen + "[x]m", std::string(28, 'c'),
       std::string(28, 'c'), "[x]", "", "m", 0, ""},
      {"trailing Chinese dropped", "tea" + zhong + "[ti:]n.", "tea", "tea", "[ti:]", "", "n.", 0, ""},
      {"grade mark", "go[g@u]{07}" + gbk("v.去"), "go", "go", "[g@u]", "{07}", gbk("v.去"), 0, ""},
      {"grade mark after ~", "go[g@u]~{12}v.", "go", "go", "[g@u]", "{12}", "v.", 0, ""},
      {"not a grade mark", "go[]{7}v.", "go", "go", "[]", "", "{7}v.", 0, ""},
      {"missing ] closed at the record end", "cat[k&t n.", "cat", "cat", "[k&t n.]", "", "", 0, ""},
      {"missing ] closed at byte 62", "dog[" + std::string(80, 'p'), "dog", "dog", "[" + std::string(57, 'p') + "]",
       "", "", 0, ""},
      {"] after byte 62 is too late", "dog[" + std::string(60, 'p') + "]m", "dog", "dog",
       "[" + std::string(57, 'p') + "]", "", "m", 0, ""},
      {"empty record ($$)", "", "", "", "", "", "", 0, ""},
      {"no brackets at all", "abc", "abc", "abc", "", "", "", 0, ""},
      {"comment after ~", "a[b]c~sample*note", "a", "a", "[b]", "", "c", '~', "sample*note"},
      {"comment after *", "a[b]c*note", "a", "a", "[b]", "", "c", '*', "note"},
      {"a $ ends the record", "a[b]c$next[x]y", "a", "a", "[b]", "", "c", 0, ""},
      {"[ beyond 30 but within 40", std::string(35, 'd') + "[x]m", std::string(29, 'd'), std::string(35, 'd'), "[x]",
       "", "m", 0, ""},
      {"meaning cut at the span drops half a character", "a[b]" + zhong + zhong.substr(0, 1), "a", "a", "[b]", "",
       zhong, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    booklib::BookRecord r = booklib::parseRecord(c.raw);
    EXPECT_EQ(r.word, c.word);
    EXPECT_EQ(r.fullWord, c.fullWord);
    EXPECT_EQ(r.pron, c.pron);
    EXPECT_EQ(r.grade, c.grade);
    EXPECT_EQ(r.meaning, c.meaning);
    EXPECT_EQ(r.restMark, c.restMark);
    EXPECT_EQ(r.rest, c.rest);
    // getterWord, the quick extractor, must give the same word as the full parse for every case.
    EXPECT_EQ(booklib::getterWord(c.raw), c.word);
  }
}

TEST(BookRecordParse, FormatRecordRoundTrips) {
  struct Case {
    fixtures::Word w;
  } cases[] = {{{"apple", "'aepl", gbk("n.苹果"), ""}},
               {{"take off", "", "v.", gbk("例句*注")}},
               {{"x", "y", "", "only a comment"}}};
  for (const auto& c : cases) {
    // formatRecord takes the pronunciation without brackets, but the parse returns it with them,
    // and the comment comes back as rest.
    auto r = booklib::parseRecord(booklib::formatRecord(c.w.word, c.w.pron, c.w.meaning, c.w.comment));
    EXPECT_EQ(r.word, c.w.word);
    EXPECT_EQ(r.pron, "[" + c.w.pron + "]");
    EXPECT_EQ(r.meaning, c.w.meaning);
    EXPECT_EQ(r.rest, c.w.comment);
  }
}

class ReadRecord : public test::FreshEngine {};

TEST_F(ReadRecord, StopsAtTheNextDollarAndAtTheSpan) {
  fixtures::ProgramFolder prog;
  auto pos = prog.makeBook("1b0", {{"apple", "'aepl", "n.", "ex"}, {"be", "bi:", "v.", ""}});
  ASSERT_EQ(pos.size(), 2u);
  // An appended word after an empty record, as the user-book writer leaves it.
  QFile lib(prog.path("bdclib/1b0.lib"));
  ASSERT_TRUE(lib.open(QIODevice::Append));
  const std::int64_t emptyAt = lib.size() - 1;
  lib.write("$cat[k&t]n.$");
  lib.close();
  const int len = vcOpenBookLib("1b0");
  ASSERT_GT(len, 0);
  // readRecord skips the byte at pos, whatever it is, then reads at most max bytes, stopping
  // before the next '$' or the end. From pos[0] + 1 it therefore returns "pple". A position below
  // 0 or at the length gives nullopt.
  struct Case {
    std::int64_t pos;
    std::size_t max;
    std::optional<std::string> raw;
  } cases[] = {
      {pos[0], 98, "apple['aepl]n.~ex"},
      {pos[1], 98, "be[bi:]v."},
      {pos[0], 5, "apple"},
      {emptyAt, 98, ""},                 // the $$ record
      {emptyAt + 1, 98, "cat[k&t]n."},
      {len - 1, 98, ""},                  // the final '$'
      {len, 98, std::nullopt},
      {-1, 98, std::nullopt},
      {pos[0] + 1, 4, "pple"},            // not at a '$': whatever lies there
  };
  for (const auto& c : cases) EXPECT_EQ(booklib::readRecord(c.pos, c.max), c.raw) << c.pos << " " << c.max;
  vcCloseBookLib();
  EXPECT_EQ(booklib::readRecord(pos[0], 98), std::nullopt);
}

// ---- bisection ----------------------------------------------------------------------
std::vector<std::uint8_t> sortedFile(int n, std::size_t recordSize, std::size_t keyLength) {
  std::vector<std::uint8_t> data(static_cast<std::size_t>(n) * recordSize, 0);
  char key[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(key, sizeof key, "k%06d", 2 * i);
    std::copy(key, key + std::strlen(key), data.begin() + static_cast<std::ptrdiff_t>(i * recordSize));
    data[i * recordSize + keyLength] = 'M';  // payload behind the key
  }
  return data;
}

std::string keyOf(int i) {
  char key[32];
  std::snprintf(key, sizeof key, "k%06d", 2 * i);
  return key;
}

TEST(SortedFileSearch, FindsFirstLastMiddleAndNothingElse) {
  constexpr std::size_t R = 52, K = 40;
  for (int n : {1, 2, 3, 8, 20000}) {
    SCOPED_TRACE(n);
    auto data = sortedFile(n, R, K);
    auto find = [&](const std::string& k) { return booklib::findRecordInSortedFile(data, k, R, K); };
    EXPECT_EQ(find(keyOf(0)), 0);
    EXPECT_EQ(find(keyOf(n - 1)), static_cast<std::int64_t>((n - 1) * R));
    EXPECT_EQ(find(keyOf(n / 2)), static_cast<std::int64_t>((n / 2) * R));
    // An upper-case 'K' still finds the last record, so the comparison ignores letter case.
    EXPECT_EQ(find("K" + keyOf(n - 1).substr(1)), static_cast<std::int64_t>((n - 1) * R));  // folded
    EXPECT_EQ(find("a"), -1);                         // before the first
    EXPECT_EQ(find("z"), -1);                         // after the last
    // For n = 8, "k0000085" sorts after "k000008" and before "k000010", so it falls between two
    // records and must not match either.
    EXPECT_EQ(find(keyOf(n / 2) + "5"), -1);          // between two records
  }
}

TEST(SortedFileSearch, EveryKeyOfSmallFilesIsFound) {
  // 224 and 64 are the meaning library's sizes, and every key of every file from 1 to 70 records
  // must be found, which covers each midpoint path through the search.
  constexpr std::size_t R = 224, K = 64;
  for (int n = 1; n <= 70; ++n) {
    auto data = sortedFile(n, R, K);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(booklib::findRecordInSortedFile(data, keyOf(i), R, K), static_cast<std::int64_t>(i * R))
          << n << " records, key " << i;
  }
}

TEST(SortedFileSearch, KeyLengthRules) {
  constexpr std::size_t R = 52, K = 8;
  // Record 0's key field is "abcdefg" with no zero left inside its 8 bytes; record 1's key is "b".
  std::vector<std::uint8_t> data(2 * R, 0);
  const std::string longKey = "abcdefg";  // K - 1 bytes fill the whole key field
  std::copy(longKey.begin(), longKey.end(), data.begin());
  data[R] = 'b';
  struct Case {
    std::string key;
    std::int64_t at;
  } cases[] = {
      {"abcdefg", 0},      // 7 bytes: whole
      {"abcdefgh", -1},    // exactly K bytes: compared whole, never equal
      {"abcdefghij", 0},   // longer than K: cut to K - 1
      {"b", static_cast<std::int64_t>(R)},
  };
  for (const auto& c : cases) EXPECT_EQ(booklib::findRecordInSortedFile(data, c.key, R, K), c.at) << c.key;
  // Unusable sizes and short files find nothing.
  EXPECT_EQ(booklib::findRecordInSortedFile(data, "b", 0, 0), -1);
  EXPECT_EQ(booklib::findRecordInSortedFile(data, "b", R, R + 1), -1);
  EXPECT_EQ(booklib::findRecordInSortedFile(std::span(data).first(R - 1), "abcdefg", R, K), -1);
}

TEST(SortedFileSearch, WorksOnAnOpenFile) {
  lexor::test::TempCwd cwd;
  constexpr std::size_t R = 52, K = 40;
  // 20000 records of 52 bytes make a file of 1040000 bytes, searched through the QFile overload.
  auto data = sortedFile(20000, R, K);
  ASSERT_TRUE(lexor::saveFile(QStringLiteral("s.idx"), data));
  QFile f(QStringLiteral("s.idx"));
  EXPECT_EQ(booklib::findRecordInSortedFile(f, keyOf(5), R, K), -1);  // not open
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(booklib::findRecordInSortedFile(f, keyOf(0), R, K), 0);
  EXPECT_EQ(booklib::findRecordInSortedFile(f, keyOf(19999), R, K), static_cast<std::int64_t>(19999 * R));
  EXPECT_EQ(booklib::findRecordInSortedFile(f, keyOf(12345), R, K), static_cast<std::int64_t>(12345 * R));
  // "k0123451" sorts between "k012344" and "k012346", so it must miss.
  EXPECT_EQ(booklib::findRecordInSortedFile(f, "k0123451", R, K), -1);
}

class BookPaths : public test::FreshEngine {};

TEST_F(BookPaths, ShippedFolderUnlessNotebookFlag) {
  fixtures::ProgramFolder prog;
  prog.makeBook("7B0", {{"a", "", "", ""}});
  // The lower-case name resolves to the file's stored case "7B0" under ../bdclib.
  EXPECT_EQ(booklib::bookIndexPath("7b0"), QStringLiteral("../bdclib/7B0"));
  EXPECT_EQ(booklib::bookLibraryPath("7b0"), QStringLiteral("../bdclib/7B0.lib"));
  vcSetReviewNoteBookFlag(1);
  // With the flag set, an index name stays bare, but a library path written Windows-style is
  // converted to the shipped folder; shippedIndexPath and userFilePath ignore the flag, and
  // userFilePath keeps the name as given.
  EXPECT_EQ(booklib::bookIndexPath("note3"), QStringLiteral("note3"));
  EXPECT_EQ(booklib::bookLibraryPath("..\\BDCLIB\\7b0"), QStringLiteral("../bdclib/7B0.lib"));
  EXPECT_EQ(booklib::shippedIndexPath("7b0"), QStringLiteral("../bdclib/7B0"));
  EXPECT_EQ(booklib::userFilePath("7b0", ".tag"), QStringLiteral("7b0.tag"));
}

}  // namespace
