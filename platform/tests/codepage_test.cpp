#include "platform/codepage.h"
#include "platform/names.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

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

namespace {
// The decoding as it was before runs were converted at once: the whole text through
// the converter, and when that fails, one character (and one converter call) at a time.
bool referenceConvert(const char* in, std::size_t len, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string buf(len * 4 + 16, '\0');
  char* src = const_cast<char*>(in);
  std::size_t srcLeft = len;
  char* dst = buf.data();
  std::size_t dstLeft = buf.size();
  const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || srcLeft != 0) return false;
  out.append(buf.data(), buf.size() - dstLeft);
  return true;
}

QString referenceFromGbk(std::string_view bytes) {
  std::string utf8;
  if (referenceConvert(bytes.data(), bytes.size(), utf8))
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QString out;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.append(QChar(b));
      ++i;
      continue;
    }
    const std::size_t len = (isGbkLeadByte(b) && i + 1 < bytes.size()) ? 2 : 1;
    std::string piece;
    if (referenceConvert(bytes.data() + i, len, piece)) {
      out.append(QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
      i += len;
    } else {
      out.append(QChar(0xFFFD));
      ++i;
    }
  }
  return out;
}
}  // namespace

TEST(CodePage, DecodingMatchesTheCharacterByCharacterReading) {
  const std::string zh = toGbk(QString::fromUtf8("中文"));
  const std::string cases[] = {
      "",
      std::string("a\0b", 3),                         // NUL stays
      "plain ascii\r\nline two",                      //
      zh,                                             // valid GBK
      "ab" + zh + "cd",                               // mixed
      "\x80", "\xFF", "\x80\x80", "a\xFF" "b",        // bytes that lead nothing
      "\xD6", "ab\xD6", zh + "\xD6",                  // a lead byte cut off at the end
      "\xD6\x30", "\xD6\x7F" "a", "\xD6\xFF\xD6\xD0",  // a lead byte before a bad trail
      "\x81\x40\x81", "9\xBF\n7\xF5",                 //
      zh + "\xFF" + zh + "\xD6\n" + zh + "\x80x",     // runs between bad bytes
      std::string("\xA1\xA1\0\xFE\xFE\xFE", 6),       // unassigned pairs, NUL between
  };
  for (const std::string& c : cases) EXPECT_EQ(fromGbk(c), referenceFromGbk(c)) << testing::PrintToString(c);
  // Every pair of bytes, alone, between ASCII and after a valid character.
  for (int a = 0x80; a < 0x100; ++a) {
    for (int b = 0; b < 0x100; ++b) {
      const std::string pair{static_cast<char>(a), static_cast<char>(b)};
      for (const std::string& c : {pair, "a" + pair + "\n", zh + pair + zh}) {
        ASSERT_EQ(fromGbk(c), referenceFromGbk(c)) << testing::PrintToString(c);
      }
    }
  }
  // Longer texts of bytes that make valid, cut-off and bad characters in any order.
  std::uint32_t seed = 12345;
  const char alphabet[] = "a\n\x80\x81\xA1\xB0\xD6\xD0\xFE\xFF\x40\x7F\xA4\x30";
  for (int n = 0; n < 2000; ++n) {
    std::string c;
    const int len = static_cast<int>(n % 24);
    for (int k = 0; k < len; ++k) {
      seed = seed * 1103515245u + 12345u;
      c.push_back(alphabet[(seed >> 16) % (sizeof alphabet - 1)]);
    }
    ASSERT_EQ(fromGbk(c), referenceFromGbk(c)) << testing::PrintToString(c);
  }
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
