#include "common/dictionary.h"
#include "common/dictwriter.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <functional>
#include <chrono>
#include <random>
#include <thread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ktcomm;
using lexor::test::TempCwd;

namespace {

std::string g(const char* utf8) { return lexor::toGbk(QString::fromUtf8(utf8)); }

DictEntry entry(const char* word, const char* pron,
                std::initializer_list<std::pair<int, std::vector<const char*>>> sections) {
  DictEntry e;
  e.headword = g(word);
  e.phonetics = pron;
  for (const auto& [s, lines] : sections)
    for (const char* line : lines) e.sections[s].push_back(g(line));
  return e;
}

// Given out of order on purpose: the writer sorts.
std::vector<DictEntry> wordEntries() {
  return {
      entry("zymurgy", "zai'm2:d7i", {{0, {"n. 酿造学"}}}),
      entry("apple", "'9pl",
            {{0, {"n. 苹果", "n. 苹果树"}},
             {1, {"fruit with red or green skin"}},
             {2, {"An ～ a day keeps the doctor away.", "一天一个苹果，医生远离我。", "She ate an apple.",
                  "她吃了一个苹果。"}},
             {3, {"the ～ of one's eye 掌上明珠"}},
             {4, {"复数: apples"}},
             {5, {"appl 苹果"}},
             {6, {"pear", "fruit"}}}),
      entry("china", "'t6ain2", {{0, {"n. 瓷器"}}}),
      entry("a", "2", {{0, {"art. 一个"}}}),
      entry("China", "'t6ain2", {{0, {"n. 中国"}}}),
      entry("record", "", {{0, {"n. 记录"}}, {3, {"on ～ 记录在案"}}}),
  };
}

std::vector<DictEntry> phraseEntries() {
  return {
      entry("look up", "", {{0, {"查阅", "向上看"}}, {2, {"Look up the word.", "查这个词。"}}}),
      entry("zero in on", "", {{0, {"对准"}}}),
      entry("a bit", "", {{0, {"有点"}}}),
  };
}

// The order the index keeps: keys compared once ASCII letters are lowered
// (never a double-byte character's trail byte), keys that fold alike by
// their bytes.
bool foldedOrder(const std::string& previous, const std::string& key) {
  const std::string a = lexor::gbkToLowerAscii(previous), b = lexor::gbkToLowerAscii(key);
  return b > a || (b == a && key > previous);
}

// A record as the index holds it: the key, its zero, then `after` (zeros
// when the writer made it), the entry's offset and length.
std::string record(std::string_view key, std::uint32_t offset = 0, std::uint32_t length = 1,
                   std::string_view after = {}) {
  std::string r(key);
  if (r.size() < dictfile::kKeyField) r += '\0';
  r += after;
  r.resize(dictfile::kKeyField, '\0');
  lexor::RecordWriter w;
  w.u32(offset);
  w.u32(length);
  r.append(w.data().begin(), w.data().end());
  return r;
}

// recordsSound in every way the walk has that this processor can run (none,
// SSE2, AVX2); the answers must agree. Gives the one answer, or a
// message.
testing::AssertionResult soundAtEveryWidth(const std::string& records, std::uint64_t libSize, bool want) {
  using V = dictfile::RecordVectors;
  for (V most : {V::None, V::Sse2, V::Avx2}) {
    const V way = dictfile::limitRecordVectorsForTesting(most);
    const bool got = dictfile::recordsSound(
        std::span(reinterpret_cast<const std::uint8_t*>(records.data()), records.size()), libSize);
    dictfile::limitRecordVectorsForTesting(std::nullopt);
    if (got != want) return testing::AssertionFailure() << "vectors, way " << static_cast<int>(way) << ": " << got;
  }
  return testing::AssertionSuccess();
}

class DictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("DictLib")));
    QString error;
    ASSERT_TRUE(writeDictionary(DictKind::Word, wordEntries(), m_idx, m_lib, &error)) << error.toStdString();
    ASSERT_TRUE(writeDictionary(DictKind::Phrase, phraseEntries(), m_expIdx, m_expLib, &error))
        << error.toStdString();
    openBoth();
  }
  void openBoth() {
    // Paths as the main program passes them: backslashes, other letter case.
    vcInitDictObject(m_word, "dictlib\\mivoec.idx", "dictlib\\mivoec.lib");
    vcInitExpDictObject(m_phrase, "dictlib\\MIVOEXP.idx", "dictlib\\mivoexp.LIB");
    ASSERT_EQ(vcCmOpenDict(m_word), 0);
    ASSERT_EQ(vcCmOpenExpDict(m_phrase), 0);
  }
  std::vector<int> counts(const DictObject& d) {
    std::vector<int> c;
    for (int s = 0; s < kDictSectionCount; ++s) c.push_back(d.sectionCount(s));
    return c;
  }

  TempCwd m_cwd;
  const QString m_idx = QStringLiteral("DictLib/mivoec.idx"), m_lib = QStringLiteral("DictLib/mivoec.lib");
  const QString m_expIdx = QStringLiteral("DictLib/mivoexp.idx"), m_expLib = QStringLiteral("DictLib/mivoexp.lib");
  DictObject m_word;
  ExpDictObject m_phrase;
};

}  // namespace

TEST_F(DictTest, WordLookup) {
  struct Case {
    std::string text;
    int result;
    const char* headword;
    const char* meaning;
    std::vector<int> counts;
  } cases[] = {
      {"apple", 7, "apple", "n. 苹果 n. 苹果树", {2, 1, 4, 1, 1, 1, 2}},
      {"APPLE", 7, "apple", "n. 苹果 n. 苹果树", {2, 1, 4, 1, 1, 1, 2}},
      {"  Apple\t", 7, "apple", "n. 苹果 n. 苹果树", {2, 1, 4, 1, 1, 1, 2}},
      {std::string("apple\0xyz", 9), 7, "apple", "n. 苹果 n. 苹果树", {2, 1, 4, 1, 1, 1, 2}},
      {"a", 1, "a", "art. 一个", {1, 0, 0, 0, 0, 0, 0}},  // first entry
      {"A", 1, "a", "art. 一个", {1, 0, 0, 0, 0, 0, 0}},
      {"ZYMURGY", 1, "zymurgy", "n. 酿造学", {1, 0, 0, 0, 0, 0, 0}},  // last entry
      {"China", 1, "China", "n. 中国", {1, 0, 0, 0, 0, 0, 0}},  // exact spelling wins
      {"china", 1, "china", "n. 瓷器", {1, 0, 0, 0, 0, 0, 0}},
      {"CHINA", 1, "China", "n. 中国", {1, 0, 0, 0, 0, 0, 0}},  // otherwise the first of the run
      {"record", 2, "record", "n. 记录", {1, 0, 0, 1, 0, 0, 0}},
      {"appl", -1, "", "", {0, 0, 0, 0, 0, 0, 0}},
      {"applex", -1, "", "", {0, 0, 0, 0, 0, 0, 0}},
      {"0", -1, "", "", {0, 0, 0, 0, 0, 0, 0}},    // before the first
      {"zzz", -1, "", "", {0, 0, 0, 0, 0, 0, 0}},  // after the last
      {"", -1, "", "", {0, 0, 0, 0, 0, 0, 0}},
      {"look up", -1, "", "", {0, 0, 0, 0, 0, 0, 0}},  // phrases are in the other dictionary
      {std::string(80, 'a'), -1, "", "", {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    vcCmSearchWord(m_word, "apple");  // a miss must not leave the previous entry behind
    EXPECT_EQ(vcCmSearchWord(m_word, c.text), c.result) << c.text;
    EXPECT_EQ(m_word.headword(), g(c.headword)) << c.text;
    EXPECT_EQ(m_word.meaning(), g(c.meaning)) << c.text;
    EXPECT_EQ(counts(m_word), c.counts) << c.text;
  }
}

TEST_F(DictTest, PhraseLookup) {
  struct Case {
    const char* text;
    int result;
    int meaningCount, exampleCount;
  } cases[] = {
      {"look up", 2, 2, 2}, {"LOOK Up ", 2, 2, 2}, {"a bit", 1, 1, 0},
      {"zero in on", 1, 1, 0}, {"look", -1, 0, 0}, {"apple", -1, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vcCmSearchExp(m_phrase, c.text), c.result) << c.text;
    EXPECT_EQ(m_phrase.sectionCount(SectionMeaning), c.meaningCount) << c.text;
    EXPECT_EQ(m_phrase.sectionCount(SectionExamples), c.exampleCount) << c.text;
  }
}

TEST_F(DictTest, ManyEntriesAllFoundByBisection) {
  // Every size from 1 to 40 entries: each entry and the gaps around it.
  for (int n = 1; n <= 40; ++n) {
    std::vector<DictEntry> entries;
    for (int i = 0; i < n; ++i) entries.push_back(entry(QStringLiteral("w%1").arg(i * 2, 3, 10, QChar(u'0')).toLatin1().constData(), "", {{0, {"x"}}}));
    ASSERT_TRUE(writeDictionary(DictKind::Word, entries, m_idx, m_lib));
    openBoth();
    ASSERT_EQ(m_word.entryCount(), n);
    for (int k = 0; k <= 2 * n; ++k) {
      const std::string w = QStringLiteral("W%1").arg(k, 3, 10, QChar(u'0')).toStdString();
      EXPECT_EQ(vcCmSearchWord(m_word, w), k % 2 == 0 && k < 2 * n ? 1 : -1) << n << " " << w;
    }
  }
}

TEST_F(DictTest, DetailSectionsWithHeadings) {
  ASSERT_EQ(vcCmSearchWord(m_word, "apple"), 7);
  struct Case {
    std::vector<int> sections;
    const char* text;
  } cases[] = {
      {{0, 1, 2, 3, 5},
       "<<<词义>>>\r\nn. 苹果\r\nn. 苹果树\r\n<<<英释>>>\r\nfruit with red or green skin\r\n"
       "<<<例句>>>\r\nAn ～ a day keeps the doctor away.\r\n一天一个苹果，医生远离我。\r\n"
       "She ate an apple.\r\n她吃了一个苹果。\r\n<<<短语>>>\r\nthe ～ of one's eye 掌上明珠\r\n"
       "<<<词根>>>\r\nappl 苹果\r\n"},
      {{3, 1, 2, 0, 5},
       "<<<短语>>>\r\nthe ～ of one's eye 掌上明珠\r\n<<<英释>>>\r\nfruit with red or green skin\r\n"
       "<<<例句>>>\r\nAn ～ a day keeps the doctor away.\r\n一天一个苹果，医生远离我。\r\n"
       "She ate an apple.\r\n她吃了一个苹果。\r\n<<<词义>>>\r\nn. 苹果\r\nn. 苹果树\r\n<<<词根>>>\r\nappl 苹果\r\n"},
      {{4, 6}, "<<<变化>>>\r\n复数: apples\r\n<<<相关词>>>\r\npear\r\nfruit\r\n"},
      {{8, -1, 4}, "<<<变化>>>\r\n复数: apples\r\n"},  // numbers without a section are skipped
      {{}, ""},
  };
  for (const auto& c : cases) {
    std::string buffer = "old text";
    const int n = vcCmGetDetail(m_word, buffer, c.sections);
    EXPECT_EQ(buffer, g(c.text));
    EXPECT_EQ(n, static_cast<int>(buffer.size()));
    EXPECT_EQ(m_word.text(), buffer);  // the object's own text buffer
  }

  // One section of sample pairs: heading plus two pairs, five CR bytes.
  std::string buffer;
  vcCmGetDetail(m_word, buffer, std::vector<int>{SectionExamples});
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), '\r'), 5);

  // A word without forms or related words gives nothing for the second pane.
  ASSERT_EQ(vcCmSearchWord(m_word, "a"), 1);
  EXPECT_EQ(vcCmGetDetail(m_word, buffer, std::vector<int>{4, 6}), 0);
  EXPECT_EQ(buffer, "");
  ASSERT_EQ(vcCmSearchWord(m_word, "missing"), -1);
  EXPECT_EQ(vcCmGetDetail(m_word, buffer, std::vector<int>{0, 1, 2, 3, 5}), 0);
  EXPECT_EQ(buffer, "");

  ASSERT_EQ(vcCmSearchExp(m_phrase, "look up"), 2);
  const int n = vcCmGetDetailExp(m_phrase, buffer, std::vector<int>{2, 0});
  EXPECT_EQ(n, static_cast<int>(buffer.size()));
  EXPECT_EQ(buffer, g("<<<例句>>>\r\nLook up the word.\r\n查这个词。\r\n<<<词义>>>\r\n查阅\r\n向上看\r\n"));
}

TEST_F(DictTest, MeaningAndPhoneticsLookups) {
  struct Case {
    const char* word;
    int result;
    const char* meaning;
    const char* pron;
    int pronResult;
    const char* pronOut;
  } cases[] = {
      {"apple", 1, "n. 苹果 n. 苹果树", "['9pl]", 6, "['9pl]"},
      {"Zymurgy", 1, "n. 酿造学", "[zai'm2:d7i]", 12, "[zai'm2:d7i]"},
      {"record", 1, "n. 记录", "[]", 2, "[]"},
      {"missing", 0, "", "", 0, "[]"},
  };
  ASSERT_EQ(vcCmSearchWord(m_word, "china"), 1);
  for (const auto& c : cases) {
    std::string meaning = "old", pron = "old";
    EXPECT_EQ(vcCmGetDictMeanAndPron(m_word, c.word, meaning, pron), c.result) << c.word;
    EXPECT_EQ(meaning, g(c.meaning)) << c.word;
    EXPECT_EQ(pron, c.pron) << c.word;
    EXPECT_EQ(vcCmGetDictPron(m_word, c.word, pron), c.pronResult) << c.word;
    EXPECT_EQ(pron, c.pronOut) << c.word;
  }
  // The quick lookups leave the detail panes' entry alone.
  EXPECT_EQ(m_word.headword(), "china");
  EXPECT_EQ(m_word.phonetics(), "['t6ain2]");

  struct PhraseCase {
    const char* phrase;
    const char* meaning;
  } phrases[] = {{"look up", "查阅 向上看"}, {"A BIT", "有点"}, {"look", ""}};
  for (const auto& c : phrases) {
    std::string meaning = "old";
    EXPECT_EQ(vcCmGetDictExpMean(m_phrase, c.phrase, meaning), static_cast<int>(g(c.meaning).size())) << c.phrase;
    EXPECT_EQ(meaning, g(c.meaning)) << c.phrase;
  }
}

TEST_F(DictTest, ClosedOrUninitialisedDictionaryFindsNothing) {
  vcCmCloseDict(m_word);
  EXPECT_EQ(vcCmSearchWord(m_word, "apple"), -1);
  std::string meaning, pron;
  EXPECT_EQ(vcCmGetDictMeanAndPron(m_word, "apple", meaning, pron), 0);
  EXPECT_EQ(vcCmOpenDict(m_word), 0);  // reopening works
  EXPECT_EQ(vcCmSearchWord(m_word, "apple"), 7);

  DictObject fresh;
  EXPECT_EQ(vcCmOpenDict(fresh), -1);
  EXPECT_EQ(vcCmSearchWord(fresh, "apple"), -1);

  // Each object opens only its own kind of index.
  DictObject wrongKind;
  vcInitDictObject(wrongKind, "dictlib/mivoexp.idx", "dictlib/mivoexp.lib");
  EXPECT_EQ(vcCmOpenDict(wrongKind), -1);
}

TEST_F(DictTest, DamagedFilesGiveErrorsNotCrashes) {
  vcCmCloseDict(m_word);
  const std::string idx = lexor::test::readBytes(m_idx);
  const std::string lib = lexor::test::readBytes(m_lib);
  const std::size_t rec0 = dictfile::kHeaderBytes;  // record of "a"
  const std::size_t rec1 = rec0 + dictfile::kRecordBytes;
  auto patched = [](std::string s, std::size_t at, std::string_view bytes) {
    return s.replace(at, bytes.size(), bytes);
  };
  auto u32 = [](std::uint32_t v) {
    lexor::RecordWriter w;
    w.u32(v);
    return std::string(w.data().begin(), w.data().end());
  };
  std::string swapped = idx;
  std::swap_ranges(swapped.begin() + rec0, swapped.begin() + rec1, swapped.begin() + rec1);
  const std::size_t appleAt = lib.find("apple\r\n");
  ASSERT_NE(appleAt, std::string::npos);

  struct Case {
    const char* what;
    std::function<std::pair<std::string, std::string>()> files;  // index, library
    int open;    // expected open result
    int search;  // expected search result for "apple" when open
  } cases[] = {
      {"empty index", [&] { return std::pair{std::string(), lib}; }, -1, -1},
      {"short header", [&] { return std::pair{idx.substr(0, 20), lib}; }, -1, -1},
      {"cut record", [&] { return std::pair{idx.substr(0, idx.size() - 1), lib}; }, -1, -1},
      {"bad magic", [&] { return std::pair{patched(idx, 0, "XXXX"), lib}; }, -1, -1},
      {"other version", [&] { return std::pair{patched(idx, 4, u32(2)), lib}; }, -1, -1},
      {"huge count", [&] { return std::pair{patched(idx, 12, u32(0x7FFFFFFF)), lib}; }, -1, -1},
      {"library longer", [&] { return std::pair{idx, lib + "x"}; }, -1, -1},
      {"library shorter", [&] { return std::pair{idx, lib.substr(0, lib.size() - 1)}; }, -1, -1},
      {"entry past the end",
       [&] { return std::pair{patched(idx, rec0 + dictfile::kOffsetAt, u32(0xFFFFFFF0)), lib}; }, -1, -1},
      {"entry too long", [&] { return std::pair{patched(idx, rec0 + dictfile::kLengthAt, u32(0x7FFFFFFF)), lib}; }, -1, -1},
      {"keys out of order", [&] { return std::pair{swapped, lib}; }, -1, -1},
      {"key without end", [&] { return std::pair{patched(idx, rec0, std::string(dictfile::kKeyField, 'a')), lib}; }, -1, -1},
      {"empty key", [&] { return std::pair{patched(idx, rec0, std::string(1, '\0')), lib}; }, -1, -1},
      // Damage inside the library text: the dictionary opens, the entry is refused.
      {"headword differs", [&] { return std::pair{idx, patched(lib, appleAt, "appel")}; }, 0, -1},
      {"broken line end", [&] { return std::pair{idx, patched(lib, appleAt + 5, "\n\r")}; }, 0, -1},
      {"heading repeated", [&] {
         return std::pair{idx, patched(lib, lib.find(g("<<<例句>>>"), appleAt), g("<<<词义>>>"))};
       }, 0, -1},
      {"bracket missing", [&] { return std::pair{idx, patched(lib, appleAt + 7, "(")}; }, 0, -1},
      {"phonetics with $", [&] { return std::pair{idx, patched(lib, appleAt + 8, "$")}; }, 0, -1},
  };
  for (const auto& c : cases) {
    const auto [i, l] = c.files();
    ASSERT_TRUE(lexor::test::writeBytes(m_idx, i));
    ASSERT_TRUE(lexor::test::writeBytes(m_lib, l));
    EXPECT_EQ(vcCmOpenDict(m_word), c.open) << c.what;
    EXPECT_EQ(vcCmSearchWord(m_word, "apple"), c.search) << c.what;
    std::string buffer;
    const int n = vcCmGetDetail(m_word, buffer, std::vector<int>{0, 1, 2});
    EXPECT_EQ(n, static_cast<int>(buffer.size())) << c.what;
    EXPECT_EQ(n > 0, c.search >= 0) << c.what;
    if (c.open == 0) {
      EXPECT_EQ(vcCmSearchWord(m_word, "China"), 1) << c.what;  // other entries still work
    }
    vcCmCloseDict(m_word);
  }
  ASSERT_TRUE(QFile::remove(m_lib));
  ASSERT_TRUE(lexor::test::writeBytes(m_idx, idx));
  EXPECT_EQ(vcCmOpenDict(m_word), -1) << "missing library";
}

TEST_F(DictTest, WriterRefusesEntriesTheFormatCannotHold) {
  struct Case {
    const char* what;
    DictKind kind;
    DictEntry bad;
  } cases[] = {
      {"empty headword", DictKind::Word, entry("", "", {{0, {"x"}}})},
      {"long headword", DictKind::Word, entry(std::string(56, 'a').c_str(), "", {{0, {"x"}}})},
      {"blank around headword", DictKind::Word, entry("apple ", "", {{0, {"x"}}})},
      {"line break in a line", DictKind::Word, entry("pear", "", {{0, {"x\r\ny"}}})},
      {"line equal to a heading", DictKind::Word, entry("pear", "", {{0, {"<<<例句>>>"}}})},
      {"bracket in phonetics", DictKind::Word, entry("pear", "p/]", {{0, {"x"}}})},
      {"Chinese in phonetics", DictKind::Word, entry("pear", "p中", {{0, {"x"}}})},
      {"long phonetics", DictKind::Word, entry("pear", std::string(61, 'p').c_str(), {{0, {"x"}}})},
      {"examples not in pairs", DictKind::Word, entry("pear", "", {{2, {"A pear.", "一个梨。", "Pears."}}})},
      {"phrase with word forms", DictKind::Phrase, entry("pick up", "", {{4, {"picked up"}}})},
      {"repeated headword", DictKind::Word, entry("apple", "", {{0, {"again"}}})},
  };
  const std::string oldIdx = lexor::test::readBytes(m_idx);
  for (const auto& c : cases) {
    auto entries = c.kind == DictKind::Phrase ? phraseEntries() : wordEntries();
    entries.push_back(c.bad);
    QString error;
    EXPECT_FALSE(writeDictionary(c.kind, entries, m_idx, m_lib, &error)) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
    EXPECT_EQ(lexor::test::readBytes(m_idx), oldIdx) << c.what;
  }
  // The longest headword and phonetics the format holds are fine.
  auto entries = wordEntries();
  entries.push_back(entry(std::string(55, 'b').c_str(), std::string(60, 'p').c_str(), {{0, {"x"}}}));
  ASSERT_TRUE(writeDictionary(DictKind::Word, entries, m_idx, m_lib));
  openBoth();
  EXPECT_EQ(vcCmSearchWord(m_word, std::string(55, 'B')), 1);
  EXPECT_EQ(m_word.phonetics(), "[" + std::string(60, 'p') + "]");
}

TEST_F(DictTest, FailedRewriteKeepsAReadableDictionary) {
  auto entries = wordEntries();
  entries.push_back(entry("pear", "p/2", {{0, {"n. 梨"}}}));
  for (std::int64_t failAfter : {0, 40, 600, 10000}) {
    lexor::AtomicFile::setFailAfterBytesForTesting(failAfter);
    const bool written = writeDictionary(DictKind::Word, entries, m_idx, m_lib);
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    // Whatever was left, it opens as the old dictionary, as the new one, or not at
    // all; it never gives the text of another entry.
    vcCmCloseDict(m_word);
    const int open = vcCmOpenDict(m_word);
    if (written) {
      ASSERT_EQ(open, 0) << failAfter;
      EXPECT_EQ(vcCmSearchWord(m_word, "pear"), 1) << failAfter;
    } else if (open == 0) {
      EXPECT_EQ(vcCmSearchWord(m_word, "pear"), -1) << failAfter;
      EXPECT_EQ(vcCmSearchWord(m_word, "apple"), 7) << failAfter;
    }
    ASSERT_TRUE(writeDictionary(DictKind::Word, wordEntries(), m_idx, m_lib));  // back to the fixture
  }
}

// The index is searched in place, folding letter case byte by byte as it
// compares. Over keys where folding matters (capitals, double-byte characters
// whose second byte is a letter, a lead byte with no second byte) every
// look-up must find what folding whole strings finds: the exact spelling,
// else the first of its folded run, and the phonetics look-up must give the
// phonetics of that same entry.
TEST_F(DictTest, InPlaceFoldingFindsWhatWholeStringFoldingFinds) {
  const std::string zhong = g("中"), wen = g("文");
  const std::vector<std::string> keys = {
      "a", "A", "ab", "aB", "Ab", "b", "zz", "Zebra", "zebra-crossing", "o'clock",
      "\x81\x41", "\x81\x61", "\x81\x5A" "b", "\x81\x7A" "B", "x\x81\x41y", "X\x81\x41Y",
      "ab\x81", "AB\x81", "\x81" "b", zhong, zhong + "A", zhong + "a", zhong + wen, "A" + zhong,
      "a" + zhong + "b", std::string(55, 'q'), std::string(54, 'Q') + "r", "\xFE\xFE", "\x80" "a"};
  std::vector<DictEntry> entries;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    DictEntry e;
    e.headword = keys[i];
    e.phonetics = i % 3 == 0 ? std::string(60, static_cast<char>('a' + i % 20)) : "p" + std::to_string(i);
    e.sections[SectionMeaning] = {"m" + std::to_string(i)};
    if (i % 2) e.sections[SectionPhrases] = {"the ~ of " + std::to_string(i)};
    entries.push_back(e);
  }
  ASSERT_TRUE(writeDictionary(DictKind::Word, entries, m_idx, m_lib));
  openBoth();
  ASSERT_EQ(m_word.entryCount(), static_cast<int>(keys.size()));

  // What the look-up must give: the exact spelling, else the smallest
  // spelling of those that fold alike (the first of the run in the file).
  auto expected = [&](const std::string& query) -> const DictEntry* {
    const std::string folded = lexor::gbkToLowerAscii(query);
    const DictEntry* best = nullptr;
    for (const DictEntry& e : entries) {
      if (lexor::gbkToLowerAscii(e.headword) != folded) continue;
      if (e.headword == query) return &e;
      if (!best || e.headword < best->headword) best = &e;
    }
    return best;
  };
  std::vector<std::string> queries;
  for (const std::string& k : keys) {
    queries.push_back(k);
    queries.push_back(lexor::gbkToLowerAscii(k));
    queries.push_back(lexor::gbkToUpperAscii(k));
    queries.push_back(k + "s");
    queries.push_back(k.substr(0, k.size() - 1));
  }
  for (const std::string& q : {"", "0", "~", "\x81", "\x81\x40", "zzz", "\xFF"}) queries.push_back(q);
  for (const std::string& q : queries) {
    const DictEntry* want = expected(q);
    SCOPED_TRACE(testing::PrintToString(q));
    EXPECT_EQ(vcCmSearchWord(m_word, q), want ? (want->sections[SectionPhrases].empty() ? 1 : 2) : -1);
    EXPECT_EQ(m_word.headword(), want ? want->headword : "");
    std::string pron;
    EXPECT_EQ(vcCmGetDictPron(m_word, q, pron), want ? static_cast<int>(want->phonetics.size()) + 2 : 0);
    EXPECT_EQ(pron, want ? "[" + want->phonetics + "]" : "[]");
  }
}

// The open check compares neighbours from their first differing byte; it
// must order every pair as folding both keys whole does. Neighbours that
// share a start of lead bytes (odd and even runs), letters as trail bytes,
// stray lead bytes and bytes that are no valid trail byte are where a
// short cut would go wrong.
TEST(DictKeyOrder, NeighboursOrderedAsWholeKeysFold) {
  const auto reference = foldedOrder;
  const char alphabet[] = {'a', 'A', 'z', 'Z', '-', '0', '\x40', '\x5A', '\x7A', '\x7F',
                           '\x80', '\x81', '\xA1', '\xFE', '\xFF'};
  std::mt19937 random(2003);
  auto text = [&](std::size_t maxLength) {
    std::string t(random() % (maxLength + 1), ' ');
    for (char& c : t) c = alphabet[random() % sizeof alphabet];
    return t;
  };
  int follows = 0;
  for (int i = 0; i < 40000; ++i) {
    const std::string start = text(i % 5 == 4 ? 34 : i % 2 ? 7 : 20);  // some past the 32-byte window
    std::string previous = start + text(3), key = start + text(3);
    if (previous.empty() || key.empty()) continue;
    if (i % 3 == 0) {  // a twin but for one letter's case (or a byte like it)
      key = previous;
      key[random() % key.size()] ^= 0x20;
    }
    const bool want = reference(previous, key);
    follows += want;
    // As the records hold them: zero-padded fields, or now and then fields
    // with other bytes after the key's zero, which no check may read as key.
    const std::string previousAfter = i % 4 == 1 ? text(20) : "", keyAfter = i % 4 == 1 ? text(20) : "";
    const std::string records = record(previous, 0, 1, previousAfter) + record(key, 0, 1, keyAfter);
    ASSERT_EQ(dictfile::keyFollows(std::string_view(records.data(), previous.size()),
                                   std::string_view(records.data() + dictfile::kRecordBytes, key.size())),
              want)
        << testing::PrintToString(previous) << " then " << testing::PrintToString(key);
    ASSERT_TRUE(soundAtEveryWidth(records, 1, want))
        << testing::PrintToString(previous) << " then " << testing::PrintToString(key);
  }
  EXPECT_GT(follows, 10000);  // both answers were exercised
  EXPECT_LT(follows, 30000);
}

// Neighbours where the quick decision of the walk (the first byte that
// differs once letters are lowered) could part from the folded order: letters
// against the bytes between the cases, one letter in two cases, prefixes,
// lead bytes before the difference in odd and even runs, letters as trail
// bytes, bytes from 0x80 up. Each pair in both orders, against folding both
// keys whole.
TEST(DictKeyOrder, WalkOrdersTrickyNeighboursAsWholeKeysFold) {
  const std::string lead3 = "\x81\x81\x81", lead2 = "\x81\x81";
  const std::pair<std::string, std::string> pairs[] = {
      {"apple", "Banana"},            // byte order and folded order disagree
      {"a_", "aB"},                   // '_' lies between 'Z' and 'a'
      {"a[", "aZ"}, {"a@", "aa"}, {"a`", "aA"}, {"a{", "az"},
      {"a[b", "a{a"}, {"a@b", "a`a"},  // bytes a case apart that are no letters
      {"China", "china"},             // alike once folded: byte order
      {"abcdefghij", "ABCDEFGHIK"},   // cases differ before the deciding byte
      {"a", "ab"}, {"A", "ab"}, {"ab", "AB"},  // prefixes
      {std::string(55, 'a'), std::string(54, 'a') + "B"},
      {std::string(55, 'a'), std::string(55, 'A')},
      {lead2 + "a", lead2 + "Z"},     // even run: 'Z' is lowered
      {lead3 + "a", lead3 + "Z"},     // odd run: 'Z' is a trail byte, kept
      {lead3 + "A", lead3 + "a"},
      {"x\x81" "A", "x\x81" "b"},     // letters as trail bytes
      {"\x81\x41", "\x81\x61"}, {"\x81\x5A" "b", "\x81\x7A" "B"},
      {"\x81" "b", "\x81\x7F" "b"},   // 0x7F is no trail byte
      {"ab\x81", "AB\x81"}, {"ab\x81", "AB\x82"},
      {"\x80" "a", "\x80" "B"}, {"\xFF" "a", "\xFF" "B"}, {"\xFE\xFE", "\xFF"},
      {"a\xA1\xA1", "A\xA1\xA2"}, {"\xA1\xA1" "a", "\xA1\xA1" "B"},
      // keys ending, or differing, on either side of the walk's 32-byte window
      {std::string(31, 'a'), std::string(31, 'a') + "B"},
      {std::string(30, 'a') + "b", std::string(30, 'a') + "C"},
      {std::string(31, 'a') + "b", std::string(31, 'a') + "C"},
      {std::string(32, 'a') + "b", std::string(32, 'A') + "C"},
      {std::string(31, 'a'), std::string(32, 'a')},
      {std::string(32, 'a') + "\x81" "A", std::string(32, 'a') + "\x81" "b"},
      {std::string(29, 'a') + "\x81\x81" "A", std::string(29, 'a') + "\x81\x81" "b"},
  };
  for (const auto& [a, b] : pairs) {
    for (const auto& [previous, key] : {std::pair{a, b}, std::pair{b, a}}) {
      const bool want = foldedOrder(previous, key);
      EXPECT_TRUE(soundAtEveryWidth(record(previous) + record(key), 1, want))
          << testing::PrintToString(previous) << " then " << testing::PrintToString(key) << ": want " << want;
    }
  }
}

// Every fault of a record the walk refuses, one case each, beside the sound
// records nearest to it.
TEST(DictKeyOrder, WalkRefusesEachFaultOfARecord) {
  constexpr std::uint64_t kLibrary = 100;
  const std::uint32_t kMost = static_cast<std::uint32_t>(kDictEntryBytes);
  const struct {
    const char* what;
    std::string records;
    std::uint64_t libSize;
    bool sound;
  } cases[] = {
      {"keys in order", record("a") + record("b") + record("c"), kLibrary, true},
      {"no records", "", kLibrary, true},
      {"empty key", record(""), kLibrary, false},
      {"empty key after one", record("a") + record(""), kLibrary, false},
      {"longest key", record(std::string(kDictKeyBytes, 'a')), kLibrary, true},
      {"key without its zero", record(std::string(dictfile::kKeyField, 'a')), kLibrary, false},
      {"key without its zero after one", record("a") + record(std::string(dictfile::kKeyField, 'b')), kLibrary, false},
      {"entry of no bytes", record("a", 0, 0), kLibrary, false},
      {"largest entry", record("a", 0, kMost), kMost, true},
      {"entry too long", record("a", 0, kMost + 1), 1ull << 30, false},
      {"entry ending with the library", record("a", 99, 1), kLibrary, true},
      {"entry one byte past the library", record("a", 100, 1), kLibrary, false},
      {"entry far past the library", record("a", 0xFFFFFFFF, 1), 1ull << 30, false},
      {"fault in the last record", record("a") + record("b") + record("c", 0, 0), kLibrary, false},
      // the same bounds on a record that follows another
      {"entry ending with the library after one", record("a") + record("b", 99, 1), kLibrary, true},
      {"entry one byte past the library after one", record("a") + record("b", 100, 1), kLibrary, false},
      {"entry of no bytes after one", record("a") + record("b", 0, 0), kLibrary, false},
      {"entry too long after one", record("a") + record("b", 0, kMost + 1), 1ull << 30, false},
      {"entry far past the library after one", record("a") + record("b", 0xFFFFFFFF, 1), 1ull << 30, false},
      {"same key twice", record("ab") + record("ab"), kLibrary, false},
      {"same key, other bytes after its zero", record("ab", 0, 1, "xy") + record("ab", 0, 1, "xz"), kLibrary, false},
      {"key beginning the one before", record("ab") + record("a"), kLibrary, false},
      {"order broken past the first pair", record("a") + record("c") + record("b"), kLibrary, false},
  };
  for (const auto& c : cases) EXPECT_TRUE(soundAtEveryWidth(c.records, c.libSize, c.sound)) << c.what;
}

// The phonetics look-up reads only the first two lines of an entry: damage
// there is refused as before, and an entry without phonetics gives "[]".
TEST_F(DictTest, PhoneticsLookUpRefusesDamageInItsLines) {
  vcCmCloseDict(m_word);
  const std::string lib = lexor::test::readBytes(m_lib);
  const std::size_t appleAt = lib.find("apple\r\n");
  ASSERT_NE(appleAt, std::string::npos);
  auto patched = [&](std::size_t at, std::string_view bytes) { return std::string(lib).replace(at, bytes.size(), bytes); };
  struct Case {
    const char* what;
    std::string library;
    int result;
    const char* pron;
  } cases[] = {
      {"sound", lib, 6, "['9pl]"},
      {"headword differs", patched(appleAt, "appel"), 0, "[]"},
      {"headword line longer", patched(appleAt + 5, "x\n"), 0, "[]"},
      {"bracket missing", patched(appleAt + 7, "("), 0, "[]"},
      {"closing bracket missing", patched(appleAt + 12, ")"), 0, "[]"},
      {"line end missing", patched(appleAt + 13, "\n\n"), 0, "[]"},
      {"phonetics with $", patched(appleAt + 8, "$"), 0, "[]"},
      {"phonetics with a control byte", patched(appleAt + 8, "\t"), 0, "[]"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(lexor::test::writeBytes(m_lib, c.library));
    ASSERT_EQ(vcCmOpenDict(m_word), 0) << c.what;
    std::string pron = "old";
    EXPECT_EQ(vcCmGetDictPron(m_word, "APPLE", pron), c.result) << c.what;
    EXPECT_EQ(pron, c.pron) << c.what;
    EXPECT_EQ(vcCmGetDictPron(m_word, "record", pron), 2) << c.what;  // an entry without phonetics
    EXPECT_EQ(pron, "[]") << c.what;
    vcCmCloseDict(m_word);
  }
}

// Words looked up in order read the library a block at a time: across block
// ends, backwards and after a jump, each word still gets its own phonetics.
TEST_F(DictTest, PhoneticsLookUpsInAnyOrderAcrossLibraryBlocks) {
  std::vector<DictEntry> entries;
  const int n = 1500;  // about 400 KB of library: several read-ahead blocks
  for (int i = 0; i < n; ++i) {
    DictEntry e;
    e.headword = QStringLiteral("w%1").arg(i, 5, 10, QChar(u'0')).toStdString();
    e.phonetics = std::string(static_cast<std::size_t>(i % 61), static_cast<char>('a' + i % 26));
    e.sections[SectionMeaning] = {std::string(static_cast<std::size_t>(100 + (i * 37) % 300), 'm')};
    entries.push_back(e);
  }
  ASSERT_TRUE(writeDictionary(DictKind::Word, entries, m_idx, m_lib));
  openBoth();
  std::vector<int> order;
  for (int i = 0; i < n; ++i) order.push_back(i);                 // forwards
  for (int i = n - 1; i >= 0; i -= 7) order.push_back(i);         // backwards
  for (int i = 0; i < n; i += 97) order.push_back((i * 611) % n);  // jumps
  for (int i : order) {
    std::string pron;
    const std::string word = QStringLiteral("W%1").arg(i, 5, 10, QChar(u'0')).toStdString();
    ASSERT_EQ(vcCmGetDictPron(m_word, word, pron), static_cast<int>(entries[i].phonetics.size()) + 2) << word;
    ASSERT_EQ(pron, "[" + entries[i].phonetics + "]") << word;
  }
}

// An index that passed the whole check is listed and then opened without
// walking its records. The list is only written for files whose times have
// settled, it never hides a later change, and a listed index is trusted for
// its order only: a record pointing outside the library still finds nothing.
TEST(DictCheckList, SettledTimesOnly) {
  const struct timespec now {1'000'000, 0};
  auto at = [](long long mtime, long long ctime) {
    struct stat st {};
    st.st_mtim.tv_sec = mtime;
    st.st_ctim.tv_sec = ctime;
    return st;
  };
  const struct {
    const char* what;
    struct stat st;
    bool settled;
  } cases[] = {
      {"changed now", at(1'000'000, 1'000'000), false},
      {"changed a second ago", at(999'999, 999'999), false},
      {"changed two seconds ago to the nanosecond", at(999'998, 999'998), false},
      {"changed long ago", at(999'000, 999'000), true},
      {"old contents, new change time", at(999'000, 1'000'000), false},
      {"times in the future", at(1'000'100, 1'000'100), false},
  };
  for (const auto& c : cases) EXPECT_EQ(dictfile::settled(c.st, now), c.settled) << c.what;
}

// The list grows by one line at its end while it is short, and is saved
// anew, with the newest line of each index file, once it is full or cannot be
// read as a list. Whatever stands in its place, the open succeeds, the index
// ends up listed, and what a link points at is read but never written.
TEST_F(DictTest, CheckListGrowsAtItsEndAndIsSavedAnewWhenFull) {
  vcCmCloseDict(m_word);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // the index's times settle
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(m_idx).constData(), &st), 0);
  const std::string line = dictfile::checkedLine(static_cast<std::uint32_t>(DictKind::Word), st);
  // kind, device, inode: the file; then its size and times.
  const std::string file = line.substr(0, line.find(' ', line.find(' ', line.find(' ') + 1) + 1));
  const std::string stale = file + " 64 1.000000000 1.000000000\n";
  auto others = [](int from, int n) {
    std::string s;
    for (int i = from; i < from + n; ++i) s += "1 9 " + std::to_string(1000 + i) + " 64 1.000000000 1.000000000\n";
    return s;
  };
  const QString path = dictfile::checkListPath();
  const QString outside = QDir::current().absoluteFilePath(QStringLiteral("outside.txt"));
  enum class Before { Text, Nothing, NoFolder, Fifo, Link };
  const struct {
    const char* what;
    Before before;
    std::string text, after;
  } cases[] = {
      {"no list yet", Before::Nothing, "", line},
      {"no cache folder yet", Before::NoFolder, "", line},
      {"a short list grows at its end", Before::Text, others(0, 3), others(0, 3) + line},
      {"a short list keeps the file's older line", Before::Text, stale + others(0, 2), stale + others(0, 2) + line},
      {"a line cut short is ended first", Before::Text, others(0, 2) + "1 9 77 6", others(0, 2) + "1 9 77 6\n" + line},
      {"a full list keeps the newest lines", Before::Text, others(0, dictfile::kCheckListLines),
       others(1, dictfile::kCheckListLines - 1) + line},
      {"a full list drops the file's older lines", Before::Text,
       stale + others(0, dictfile::kCheckListLines - 2) + stale, others(0, dictfile::kCheckListLines - 2) + line},
      {"a list too large to read is replaced", Before::Text, std::string(dictfile::kCheckListMaxBytes + 1, 'x'),
       line},
      {"a FIFO in its place is replaced", Before::Fifo, "", line},
      {"a link in its place is read, then replaced", Before::Link, "", "kept\n" + line},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray encoded = QFile::encodeName(path);
    switch (c.before) {
      case Before::Text:
        ASSERT_TRUE(lexor::test::writeBytes(path, c.text));
        break;
      case Before::Nothing:
        break;
      case Before::NoFolder:
        ASSERT_TRUE(QDir(QFileInfo(path).path()).removeRecursively());
        break;
      case Before::Fifo:
        ASSERT_EQ(::mkfifo(encoded.constData(), 0600), 0);
        break;
      case Before::Link:
        ASSERT_TRUE(lexor::test::writeBytes(outside, "kept\n"));
        ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), encoded.constData()), 0);
        break;
    }
    ASSERT_EQ(vcCmOpenDict(m_word), 0);
    vcCmCloseDict(m_word);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(lexor::test::readBytes(path), c.after);
    if (c.before == Before::Link) EXPECT_EQ(lexor::test::readBytes(outside), "kept\n");
  }
}

TEST_F(DictTest, CheckedIndexListedAndTrustedForOrderOnly) {
  vcCmCloseDict(m_word);
  const std::string idx = lexor::test::readBytes(m_idx);
  const std::string lib = lexor::test::readBytes(m_lib);
  const std::size_t rec0 = dictfile::kHeaderBytes;  // record of "a"
  auto withU32 = [&](std::size_t at, std::uint32_t v) {
    lexor::RecordWriter w;
    w.u32(v);
    return std::string(idx).replace(at, 4, std::string(w.data().begin(), w.data().end()));
  };
  // Indexes that point outside their library, made before the wait below so
  // that their times settle with the good one's.
  const struct {
    const char* name;
    std::string index;
  } outside[] = {
      {"past", withU32(rec0 + dictfile::kOffsetAt, 0xFFFFFFF0)},
      {"long", withU32(rec0 + dictfile::kLengthAt, 0x7FFFFFFF)},
      {"empty", withU32(rec0 + dictfile::kLengthAt, 0)},
  };
  for (const auto& o : outside) {
    ASSERT_TRUE(lexor::test::writeBytes(QStringLiteral("DictLib/%1.idx").arg(QLatin1String(o.name)), o.index));
    ASSERT_TRUE(lexor::test::writeBytes(QStringLiteral("DictLib/%1.lib").arg(QLatin1String(o.name)), lib));
  }
  auto lineOf = [](const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return dictfile::checkedLine(static_cast<std::uint32_t>(DictKind::Word), st);
  };
  auto listed = [&](const QString& path) {
    return lexor::test::readBytes(dictfile::checkListPath()).find(lineOf(path)) != std::string::npos;
  };

  // Fresh files are checked but not listed.
  ASSERT_EQ(vcCmOpenDict(m_word), 0);
  vcCmCloseDict(m_word);
  EXPECT_FALSE(listed(m_idx));

  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  ASSERT_EQ(vcCmOpenDict(m_word), 0);
  vcCmCloseDict(m_word);
  EXPECT_TRUE(listed(m_idx)) << "a settled index that passed is listed";
  ASSERT_EQ(vcCmOpenDict(m_word), 0);
  EXPECT_EQ(vcCmSearchWord(m_word, "apple"), 7);
  vcCmCloseDict(m_word);

  // Keys swapped in place, same size: the change time moves on, the line no
  // longer matches, and the whole check refuses the index.
  {
    std::string swapped = idx;
    std::swap_ranges(swapped.begin() + rec0, swapped.begin() + rec0 + dictfile::kRecordBytes,
                     swapped.begin() + rec0 + dictfile::kRecordBytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the file clock's tick
    QFile f(m_idx);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
    ASSERT_EQ(f.write(swapped.data(), static_cast<qint64>(swapped.size())), static_cast<qint64>(swapped.size()));
    f.close();
  }
  EXPECT_EQ(vcCmOpenDict(m_word), -1) << "an index changed after it was listed";

  // Listed as checked (as a hand-edited list could say), records pointing
  // outside the library are still never read.
  std::string list;
  for (const auto& o : outside) list += lineOf(QStringLiteral("DictLib/%1.idx").arg(QLatin1String(o.name)));
  ASSERT_TRUE(lexor::test::writeBytes(dictfile::checkListPath(), list));
  for (const auto& o : outside) {
    DictObject d;
    const std::string name = o.name;
    vcInitDictObject(d, "dictlib\\" + name + ".idx", "dictlib\\" + name + ".lib");
    ASSERT_EQ(vcCmOpenDict(d), 0) << o.name;
    EXPECT_EQ(vcCmSearchWord(d, "a"), -1) << o.name;
    EXPECT_FALSE(d.lookupPhonetics("a")) << o.name;
    EXPECT_EQ(vcCmSearchWord(d, "apple"), 7) << o.name << ": the other records still serve";
    vcCmCloseDict(d);
  }
}

// The open reads the records in blocks (dictfile::kCheckBlockRecords a
// block): a fault on either side of a block's edge, or in the last record, is
// found as any other.
TEST_F(DictTest, CheckFindsFaultsAtTheEdgesOfItsBlocks) {
  vcCmCloseDict(m_word);
  constexpr std::size_t kBlock = dictfile::kCheckBlockRecords;
  constexpr std::size_t kCount = 2 * kBlock + 900;  // two whole blocks and a part
  std::vector<DictEntry> entries;
  for (std::size_t i = 0; i < kCount; ++i)
    entries.push_back(entry(QStringLiteral("w%1").arg(i, 5, 10, QChar(u'0')).toLatin1().constData(), "", {{0, {"x"}}}));
  ASSERT_TRUE(writeDictionary(DictKind::Word, entries, m_idx, m_lib));
  const std::string idx = lexor::test::readBytes(m_idx);
  auto at = [](std::size_t i) { return dictfile::kHeaderBytes + i * dictfile::kRecordBytes; };
  auto swapped = [&](std::size_t i) {
    std::string s = idx;
    std::swap_ranges(s.begin() + at(i), s.begin() + at(i + 1), s.begin() + at(i + 1));
    return s;
  };
  auto keyOf = [&](std::size_t i, std::size_t from) {  // record i with record from's key
    std::string s = idx;
    return s.replace(at(i), dictfile::kKeyField, idx, at(from), dictfile::kKeyField);
  };
  const struct {
    const char* what;
    std::string index;
    int open;
  } cases[] = {
      {"sound", idx, 0},
      {"swapped across the first edge", swapped(kBlock - 1), -1},
      {"swapped just after the first edge", swapped(kBlock), -1},
      {"swapped across the second edge", swapped(2 * kBlock - 1), -1},
      {"same key across the edge", keyOf(kBlock, kBlock - 1), -1},
      {"last two swapped", swapped(kCount - 2), -1},
      {"last key repeated", keyOf(kCount - 1, kCount - 2), -1},
      {"last entry empty", std::string(idx).replace(at(kCount - 1) + dictfile::kLengthAt, 4, 4, '\0'), -1},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(lexor::test::writeBytes(m_idx, c.index));
    EXPECT_EQ(vcCmOpenDict(m_word), c.open) << c.what;
    if (c.open == 0) {
      EXPECT_EQ(vcCmSearchWord(m_word, QStringLiteral("W%1").arg(kCount - 1, 5, 10, QChar(u'0')).toStdString()), 1)
          << c.what;
    }
    vcCmCloseDict(m_word);
  }
}

// A dictionary object takes its mapping and descriptors with it: programs
// and tests make and drop them freely.
TEST_F(DictTest, DroppedDictionaryLeavesNothingOpen) {
  auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); };
  auto mappedIndexes = [] {
    const std::string maps = lexor::test::readBytes(QStringLiteral("/proc/self/maps"));
    std::size_t n = 0;
    for (std::size_t p = maps.find("mivoec.idx"); p != std::string::npos; p = maps.find("mivoec.idx", p + 1)) ++n;
    return n;
  };
  const auto files = openFiles();
  const auto maps = mappedIndexes();
  for (int i = 0; i < 20; ++i) {
    DictObject d;
    vcInitDictObject(d, "dictlib\\mivoec.idx", "dictlib\\mivoec.lib");
    ASSERT_EQ(vcCmOpenDict(d), 0);
    EXPECT_EQ(vcCmSearchWord(d, "apple"), 7);
  }
  EXPECT_EQ(openFiles(), files);
  EXPECT_EQ(mappedIndexes(), maps);
}
