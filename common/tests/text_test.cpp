/*
 * Checks the byte-oriented text helpers on single-byte text and code page 936 double-byte text.
 * Each helper takes a std::string, and those that edit it in place return the new byte length. The
 * tables check that no cut, break or match lands between the two bytes of a double-byte character,
 * and that text stops at the first zero byte.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <string>

using namespace ktcomm;

namespace {
// "中文" in code page 936.
const std::string kZh = "\xD6\xD0\xCE\xC4";
// A double-byte character whose second byte is 'A' (0x41).
const std::string kTrailA = "\x81\x41";
}  // namespace

TEST(Text, TrimmingInPlace) {
  struct Case {
    std::string in;
    std::string strong, left;
  } cases[] = {
      {"word  \r\n", "word", "word  \r\n"},
      {"  word\t", "  word", "word\t"},
      {"\t \r\n", "", "\r\n"},
      {"", "", ""},
      {"a b \n\r \n", "a b", "a b \n\r \n"},
      {" " + kZh + " ", " " + kZh, kZh + " "},
  };
  // StrongRtrim removes trailing spaces, tabs and line ends; Ltrim removes only leading spaces and
  // tabs, so "\t \r\n" becomes "\r\n".
  for (const auto& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(StrongRtrim(s), static_cast<int>(c.strong.size()));
    EXPECT_EQ(s, c.strong) << c.in;
    s = c.in;
    EXPECT_EQ(Ltrim(s), static_cast<int>(c.left.size()));
    EXPECT_EQ(s, c.left) << c.in;
  }
}

TEST(Text, CStrRtrimTreatsBufferAsField) {
  struct Case {
    std::string in;
    std::size_t size;
    std::string out;
  } cases[] = {
      {std::string("n. apple") + std::string(4, ' ') + std::string(3, '\0'), 88, "n. apple"},
      {std::string("abc\0def   ", 10), 88, "abc"},
      {"abcdef   ", 4, "abcd"},
      {"ab   cd", 5, "ab"},
      {"a" + kZh, 2, "a"},           // field end inside a double-byte character
      {"a" + kZh, 3, "a" + kZh.substr(0, 2)},
      {"    ", 4, ""},
  };
  // The size acts as a field width. The text is first cut at that many bytes or at its first zero
  // byte, and then trailing spaces are removed, so "abcdef   " with 4 gives "abcd". A cut that
  // falls inside a double-byte character drops its lead byte.
  for (const auto& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(CStrRtrim(s, c.size), static_cast<int>(c.out.size()));
    EXPECT_EQ(s, c.out) << c.in << " / " << c.size;
  }
}

TEST(Text, BreakLineByBytesWithoutSplittingCharacters) {
  const std::string zh22 = std::string(12, 'x') + kZh + kZh + "yy";  // 22 bytes
  struct Case {
    std::string in;
    std::size_t width;
    std::string out;
  } cases[] = {
      {"abcdefgh", 3, "abc\rdef\rgh"},
      {"abcdef", 3, "abc\rdef"},        // no break after the last line
      {"abc", 22, "abc"},
      {"", 5, ""},
      {"ab\rcdef", 3, "ab\rcde\rf"},     // a CR in the text starts a new line
      {"ab\r\ncdef", 3, "ab\r\ncde\rf"},
      {"a" + kZh, 2, "a\r" + kZh.substr(0, 2) + "\r" + kZh.substr(2)},  // does not fit: next line
      {kZh, 1, kZh.substr(0, 2) + "\r" + kZh.substr(2)},  // one per line when nothing fits
      {zh22 + zh22, 22, zh22 + "\r" + zh22},
      {"abc", 0, "abc"},
  };
  // A CR is inserted after every width bytes, with none after the last line, so "abcdefgh" at
  // width 3 gives "abc\rdef\rgh". A double-byte character that would straddle the width moves
  // whole to the next line, and a width of 0 leaves the text as it is.
  for (const auto& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(BreakLine(s, c.width), static_cast<int>(c.out.size()));
    EXPECT_EQ(s, c.out) << c.in << " / " << c.width;
  }
}

TEST(Text, LengthsCountCharactersOrBytesUpToZero) {
  struct Case {
    std::string in;
    int chars, bytes;
  } cases[] = {
      {"apple", 5, 5},
      {kZh, 2, 4},
      {"a" + kZh + "b", 4, 6},
      {std::string("ab\0cd", 5), 2, 2},
      {kZh + std::string(1, '\0') + kZh, 2, 4},
      {"", 0, 0},
      {"a\xD6", 2, 2},  // a lone lead byte at the end counts as one
  };
  // vcMystrlen counts each double-byte character as one, and vcTextLength counts bytes; both stop
  // at a zero byte.
  for (const auto& c : cases) {
    EXPECT_EQ(vcMystrlen(c.in), c.chars) << c.in;
    EXPECT_EQ(vcTextLength(c.in), c.bytes) << c.in;
  }
}

TEST(Text, EnglishWordAndPhraseTests) {
  struct Case {
    std::string in;
    int english, phrase;
  } cases[] = {
      {"apple", 1, 0},
      {"  look after ", 1, 1},
      {"mother-in-law", 1, 0},
      {"o'clock", 1, 0},
      {"a.m.", 1, 0},
      {"MP3", 1, 0},
      {"n. " + kZh, 0, 1},
      {kZh, 0, 0},
      {"3D", 0, 0},
      {"", 0, 0},
      {"   ", 0, 0},
      {"-ism", 0, 0},
      {"word;", 0, 0},
  };
  // Surrounding spaces are ignored, and a two-word phrase still counts as English. A leading digit
  // or hyphen, a trailing semicolon or a double-byte character makes the word test fail.
  // vcIsExpress returns 1 for text with an inner space.
  for (const auto& c : cases) {
    EXPECT_EQ(IsEnglishWord(c.in) != 0, c.english != 0) << c.in;
    EXPECT_EQ(vcIsExpress(c.in), c.phrase) << c.in;
  }
}

TEST(Text, WordInSentenceIsWholeWordAndCaseBlind) {
  const std::string tilde = "\xA1\xAB";  // the full-width placeholder
  struct Case {
    std::string sentence, text;
    int found, position;
  } cases[] = {
      {"I make a cake.", "make", 1, 2},
      {"Make sure.", "make", 1, 0},
      {"I am making it.", "make", 0, -1},
      {"I am making it.", "making", 1, 5},
      {"He goes home; go now", "go", 1, 14},
      {"words and word", "word", 1, 10},
      {"the dog's bone", "dog", 1, 4},
      {"He " + tilde + "s it", tilde, 1, 3},
      {kZh + "make", "make", 1, 4},   // a Chinese character is no letter
      {"x" + kTrailA + "b", "Ab", 0, -1},  // never inside a double-byte character
      {"" , "a", 0, -1},
      {"abc", "", 0, -1},
  };
  // A match is found regardless of case, but it must not have a letter directly before or after
  // it. The position is its byte offset, or -1 when there is none, so "words and word" skips
  // "words" and gives 10. A match starting on the trail byte of a double-byte character is
  // refused.
  for (const auto& c : cases) {
    int pos = 99;
    EXPECT_EQ(vcIsWordInSentence(c.sentence, c.text, pos) != 0, c.found != 0) << c.sentence << " / " << c.text;
    EXPECT_EQ(pos, c.position) << c.sentence << " / " << c.text;
  }
}
