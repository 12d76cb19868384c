#include "platform/codepage.h"
#include "platform/names.h"

#include <gtest/gtest.h>

using namespace lexor;

TEST(CodePage, RoundTrip) {
  struct Case {
    const char* utf8;
    std::size_t gbkBytes;
  } cases[] = {
      {"apple", 5}, {"苹果", 4}, {"ab中c", 5}, {"", 0}, {"澄心记2003", 10}, {"～", 2},
  };
  for (const auto& c : cases) {
    QString s = QString::fromUtf8(c.utf8);
    std::string g = toGbk(s);
    EXPECT_EQ(g.size(), c.gbkBytes) << c.utf8;
    EXPECT_EQ(fromGbk(g), s) << c.utf8;
  }
}

TEST(CodePage, UnmappableCharactersAreCountedAndReplaced) {
  int unmapped = 0;
  std::string g = toGbk(QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), &unmapped);  // emoji
  EXPECT_EQ(g, "a?b");
  EXPECT_EQ(unmapped, 1);
}

TEST(CodePage, InvalidBytesDecodeToReplacementCharacter) {
  QString s = fromGbk(std::string("a\xFF", 2));
  EXPECT_EQ(s.size(), 2);
  EXPECT_EQ(s.at(0), QLatin1Char('a'));
  // A lead byte before a byte that cannot follow it loses only itself: the
  // line end after it stays (a news file's lines are counted by them).
  EXPECT_EQ(fromGbk(std::string("9\xBF\n7\xF5", 5)), QStringLiteral("9\uFFFD\n7\uFFFD"));
}

TEST(CodePage, CutsNeverSplitADoubleByteCharacter) {
  const std::string zh = toGbk(QString::fromUtf8("ab中文"));  // a b [2] [2] = 6 bytes
  struct Case {
    std::size_t max, expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 6}, {30, 6}};
  for (const auto& c : cases) EXPECT_EQ(gbkCutLength(zh, c.max), c.expected) << c.max;
  EXPECT_EQ(gbkCut(zh, 5), toGbk(QString::fromUtf8("ab中")));
  EXPECT_EQ(gbkCharCount(zh), 4u);
  // A lead byte before a byte that cannot end a character counts alone.
  EXPECT_EQ(gbkCutLength(std::string("\x81$ab", 4), 1), 1u);
  EXPECT_EQ(gbkCharCount(std::string("\x81$", 2)), 2u);
}

TEST(CodePage, CaseFoldingLeavesTrailBytesAlone) {
  // 0xB0 0x41 is one character whose trail byte is 'A'.
  std::string s("X\xB0\x41y", 4);
  EXPECT_EQ(gbkToLowerAscii(s), std::string("x\xB0\x41y", 4));
  EXPECT_EQ(gbkToUpperAscii(s), std::string("X\xB0\x41Y", 4));
}

TEST(Names, Validator) {
  struct Case {
    const char* in;
    bool ok;
    const char* name;
  } cases[] = {
      {"  tom  ", true, "tom"}, {"张三", true, "张三"}, {"", false, ""}, {"   ", false, ""},
      {".", false, ""}, {"..", false, ""}, {"a/b", false, ""}, {"a\\b", false, ""},
      {"a*", false, ""}, {"a?", false, ""}, {"a\tb", false, ""},
      {"1234567890123456789012345", true, "1234567890123456789012345"},
      {"12345678901234567890123456", false, ""},
  };
  for (const auto& c : cases) {
    NameCheck r = validateName(QString::fromUtf8(c.in));
    EXPECT_EQ(r.ok, c.ok) << c.in;
    if (c.ok) EXPECT_EQ(r.name, QString::fromUtf8(c.name));
    else EXPECT_FALSE(r.error.isEmpty());
  }
}

TEST(Names, FileNamesTypedForExports) {
  struct Case {
    const char* in;
    bool ok;
  } cases[] = {
      {" 第一笔记本.rtf ", true}, {"lexor", true}, {"words.txt", true}, {"a.b.rtf", true},
      {"1234567890123456789012345.rtf", true},  // the extension is not part of the 25
      {"我的生词本/.rtf", false}, {"my/list.rtf", false}, {"../up", false}, {"..", false},
      {"sub\\t", false}, {"a.r/f", false}, {"*.rtf", false}, {".rtf", true}, {"", false},
      {"12345678901234567890123456.rtf", false},
  };
  for (const auto& c : cases) {
    const NameCheck r = validateFileName(QString::fromUtf8(c.in));
    EXPECT_EQ(r.ok, c.ok) << c.in;
    if (c.ok) EXPECT_EQ(r.name, QString::fromUtf8(c.in).trimmed()) << c.in;
    else EXPECT_FALSE(r.error.isEmpty()) << c.in;
  }
  // A path is refused for its separator, which is what the learner typed wrong.
  for (const char* path : {"../up", "a/b.rtf", "..\\x"})
    EXPECT_EQ(validateFileName(QString::fromUtf8(path)).error, validateName("a/b").error) << path;
}

TEST(Names, RecordSanitiser) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a$b[c]d~e*f", "a b c d e f"},
      {"line\r\nbreak", "line  break"},
      {"plain", "plain"},
      {std::string("\xB0\x5B", 2), std::string("\xB0\x5B", 2)},  // '[' as a trail byte stays
      // A stray lead byte cannot hide a separator or a line break.
      {std::string("\x81$x", 3), std::string("\x81 x", 3)},
      {std::string("\x81*", 2), std::string("\x81 ", 2)},
      {std::string("\x81\r\n", 3), std::string("\x81  ", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitizeRecordText(c.in), c.out);
}
