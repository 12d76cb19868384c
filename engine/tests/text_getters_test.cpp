// Word text getters on book records and the text helpers they share.
#include "base_helpers.h"
#include "engine/textlib.h"
#include "engine/vcapi/vc_text.h"

#include "platform/testsupport/testservices.h"

using namespace corvex;
using corvex::fixtures::gbk;

namespace {

// Fixture with nothing added to test::FreshEngine; each test that needs a book library creates and
// opens its own.
class TextGetters : public test::FreshEngine {};

TEST_F(TextGetters, BookRecords) {
  fixtures::ProgramFolder prog;
  // Each row is word, pronunciation, meaning and comment. makeBook writes the book "g1" and
  // returns one record position per row, in row order. Pronunciations are stored without brackets;
  // the getters add them.
  auto pos = prog.makeBook("g1", {
                                     {"apple", "'9pl", gbk("n.苹果"), ""},
                                     {"graded", "'greidid", gbk("{07}a.分级的"), ""},
                                     {"verb", "v3:b", gbk("V.动词"), gbk("注释")},
                                     {"chinese", "", gbk("汉语"), ""},
                                     {std::string(31, 'x'), "eks", "adj.", ""},
                                     {"twelve", "twelv", gbk("{12}num.十二"), ""},
                                 });
  // The case loop indexes pos by each case's index, so all six positions must be present before it
  // runs.
  ASSERT_EQ(pos.size(), 6u);
  // The getters read only from an open library, so the book is opened after makeBook has written
  // it.
  ASSERT_GT(vcOpenBookLib("g1"), 0);
  struct Case {
    int index;
    std::string word, pron, meaning, gameMeaning;
    int type;
  } cases[] = {
      {0, "apple", "['9pl]", gbk("n.苹果"), gbk("n.苹果"), 0},
      {1, "graded", "['greidid]", gbk("a.分级的"), gbk("{07}a.分级的"), 3},  // a grade mark counts as other
      {2, "verb", "[v3:b]", gbk("V.动词"), gbk("V.动词"), 1},               // the comment is not the meaning
      {3, "chinese", "[]", gbk("汉语"), gbk("汉语"), 3},
      {4, std::string(29, 'x'), "[eks]", "adj.", "adj.", 2},                 // a long word is cut to 29 bytes
      {5, "twelve", "[twelv]", gbk("num.十二"), gbk("{12}num.十二"), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const std::int32_t p = pos[static_cast<std::size_t>(c.index)];
    std::string s;
    // The word getter returns the byte length of the word. The game word getter below returns one
    // more than that for the same text.
    EXPECT_EQ(vcGetEnglishWordFromBook(p, s), static_cast<int>(c.word.size()));
    EXPECT_EQ(s, c.word);
    EXPECT_EQ(vcGetGameEnglishWord(p, s), static_cast<int>(c.word.size()) + 1);
    EXPECT_EQ(s, c.word);
    vcGetPronFromBook(p, s);
    EXPECT_EQ(s, c.pron);
    // The book meaning drops a leading {NN} grade mark and the game meaning keeps it. For
    // "{07}a.分级的" the first is four bytes shorter, and each count is the text's byte length plus
    // one.
    EXPECT_EQ(vcGetExplainFromBook(p, s), static_cast<int>(c.meaning.size()) + 1);
    EXPECT_EQ(s, c.meaning);
    EXPECT_EQ(vcGetGameWordMean(p, s), static_cast<int>(c.gameMeaning.size()) + 1);
    EXPECT_EQ(s, c.gameMeaning);
    // The case rows give type 0 for "n.", 1 for "V." and 2 for "adj.". Anything else gives 3,
    // including a meaning that starts with a grade mark or has no part-of-speech prefix.
    EXPECT_EQ(vcGetWordTypeFromBook(p), c.type);
  }
}

TEST_F(TextGetters, NoLibraryOrBadPositionGivesEmptyText) {
  fixtures::ProgramFolder prog;
  auto pos = prog.makeBook("g1", {{"apple", "'9pl", "n.", ""}});
  // The string is filled beforehand so the test can see that a failed read clears it.
  std::string s = "left over";
  EXPECT_EQ(vcGetEnglishWordFromBook(pos[0], s), -1);  // no library open
  EXPECT_EQ(s, "");
  ASSERT_GT(vcOpenBookLib("g1"), 0);
  // One position below zero and one far past the end of the small book. Both give -1 for text, and
  // the type falls back to 3.
  for (std::int32_t bad : {-1, 1 << 30}) {
    EXPECT_EQ(vcGetExplainFromBook(bad, s), -1);
    EXPECT_EQ(vcGetPronFromBook(bad, s), -1);
    EXPECT_EQ(vcGetWordTypeFromBook(bad), 3);
  }
}

TEST_F(TextGetters, MeaningAfterTildeAndRecordWithoutPronunciation) {
  fixtures::ProgramFolder prog;
  // A raw library: each record starts with '$', the pronunciation follows the word in brackets,
  // and the meaning sits between the first two '~' marks. "bare" has only a word.
  const std::string lib = "$apple['9pl]~" + gbk("n.苹果") + "~note$bare$";
  lexor::test::writeBytes(prog.path("bdclib/raw.lib"), lib);
  ASSERT_GT(vcOpenBookLib("raw"), 0);
  std::string s;
  vcGetExplainFromBook(0, s);
  EXPECT_EQ(s, gbk("n.苹果"));
  // A record position is the byte offset of its '$'.
  const auto bare = static_cast<std::int32_t>(lib.find("$bare"));
  // With no brackets at all, the reader returns 0 and empty text rather than "[]". In BookRecords,
  // the record with an empty pronunciation gives "[]".
  EXPECT_EQ(vcGetPronFromBook(bare, s), 0);
  EXPECT_EQ(s, "");
  // The return value is the byte length of "bare".
  EXPECT_EQ(vcGetEnglishWordFromBook(bare, s), 4);
}

// CutGameMeaning cuts at the earliest comma or semicolon, full-width or ASCII, but only in a
// meaning that has double-byte text. A mark at byte 0 leaves the text whole.
TEST(TextHelpers, CutGameMeaning) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"n. apple; fruit", "n. apple; fruit"},                   // all ASCII stays whole
      {gbk("苹果，苹果树；水果"), gbk("苹果")},                 // first full-width comma
      {gbk("苹果；水果，果"), gbk("苹果")},                     // the earliest mark wins
      {gbk("n.苹果,果;树"), gbk("n.苹果")},                     // ASCII marks count in a Chinese meaning
      {gbk("，苹果"), gbk("，苹果")},                           // a mark at the start does not cut
      {gbk("苹果"), gbk("苹果")},
  };
  for (const Case& c : cases) EXPECT_EQ(CutGameMeaning(c.in), c.out) << c.in;
}

// The conversion turns the brackets into slashes with a space after the opening one and remaps the
// symbols as the second row shows. printedPron adds one more space. Empty input stays empty.
TEST(TextHelpers, PrintConversionOfPhonetics) {
  struct Case {
    std::string pron, converted, printed;
  } cases[] = {
      {"[a'pl]", "/ a5pl/", "/  a5pl/"},
      {"['/0123456789]", "/ 5ZRBEQWTFVNA/", "/  5ZRBEQWTFVNA/"},
      {"[ab:,c]", "/ ab:,c/", "/  ab:,c/"},  // letters, length and stress marks are kept
      {"[]", "/ /", "/  /"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertPronForPrint(c.pron), c.converted) << c.pron;
    EXPECT_EQ(printedPron(c.pron), c.printed) << c.pron;
  }
}

TEST(TextHelpers, TextPreparedForDrawing) {
  // A space is put in wherever ASCII text and double-byte text meet without one, as after "n." and
  // after "apple" here.
  EXPECT_EQ(spaceBeforeChinese(gbk("n.苹果 apple树")), gbk("n. 苹果 apple 树"));
  // A second byte that looks like a letter is not English text.
  EXPECT_EQ(spaceBeforeChinese("\xC6\x41\xB9\xFB"), "\xC6\x41\xB9\xFB");
  // Only brace groups holding two digits are grade marks, so "{x1}" stays.
  EXPECT_EQ(removeGradeMarks(gbk("{07}苹果；{12}树{x1}")), gbk("苹果；树{x1}"));
  // '~', '*' and the pair "\=" each become one space, and any other backslash is dropped.
  EXPECT_EQ(commentText("a~b*c\\=d\\e"), "a b c de");
  // 0x61 here is the second byte of a double-byte character, so it is left as it is.
  EXPECT_EQ(upperAscii("ab\xC6\x61"), "AB\xC6\x61");
}

TEST(TextHelpers, FindEnglishMean) {
  struct Case {
    std::string meaning;
    std::vector<std::pair<int, int>> pairs;
  } cases[] = {
      {gbk("苹果(apple tree)"), {{2, 13}}},              // places in characters
      {gbk("苹果(abcde)"), {{2, 8}}},                    // five bytes of content are enough
      {gbk("苹果(abc)"), {}},                            // three are not
      {gbk("果(树木木)"), {}},                           // Chinese content is no gloss
      {gbk("(例)a(sample one)"), {}},                    // after the sample marker
      {gbk("x(first one)(记)(second one)"), {{1, 11}}},
  };
  for (const Case& c : cases) {
    // Filled with a stale pair to show that the call replaces the contents instead of appending.
    // The result is the number of pairs.
    std::vector<std::pair<int, int>> pairs{{9, 9}};
    EXPECT_EQ(vcFindEnglishMean(c.meaning, pairs), static_cast<int>(c.pairs.size()));
    EXPECT_EQ(pairs, c.pairs);
  }
  // Each of the two double-byte characters counts two bytes and 'a' counts one: 2 + 2 + 1 = 5.
  EXPECT_EQ(vcStringLenInBytes(gbk("苹果a")), 5);
}

TEST(TextHelpers, ExtractLettersBlanksOneLetter) {
  // "x-ray" and "New York" check that hyphens and spaces are never chosen.
  for (const std::string word : {"Apple", "x-ray", "a", "New York"}) {
    std::string blanked;
    const char letter = vcExtractLetters(word, blanked);
    ASSERT_EQ(blanked.size(), word.size());
    int blanks = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
      // A space in both strings is the word's own space. Only a space where the word had a letter
      // is the blank.
      if (blanked[i] == ' ' && word[i] != ' ') {
        ++blanks;
        EXPECT_EQ(letter, word[i]);  // in the case the word has there
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(word[i])));
      } else {
        EXPECT_EQ(blanked[i], std::tolower(static_cast<unsigned char>(word[i])));
      }
    }
    EXPECT_EQ(blanks, 1) << word;
  }
  std::string blanked;
  // With no letter to blank, the result is 0 and the blanked copy is the word unchanged.
  EXPECT_EQ(vcExtractLetters("123", blanked), 0);  // no letter: nothing to draw from
  EXPECT_EQ(blanked, "123");
}

}  // namespace
