// The word-file converter, byte by byte: fields, layouts, short records, failures.
#include "gdsfile.h"
#include "platform/files.h"
#include "platform/testsupport/testservices.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <thread>

namespace {

using gdsimport::ConvertPgyToTxt;
using gdsimport::fieldText;
using gdsimport::test::RawRecord;
using gdsimport::test::wordFile;
using lexor::test::readBytes;
using lexor::test::TempCwd;
using lexor::test::writeBytes;

// Bytes above 0x7f, which IsTrimChar never trims, so they survive at a field's end.
const std::string kApple = "\xc6\xbb\xb9\xfb";  // two Chinese characters, code page 936

TEST(GdsFields, TrimAndStarRules) {
  struct Case {
    std::string raw, expected, why;
  };
  // fieldText cuts at the first zero byte, trims the end and then strips leading stars. "*3" trims
  // to "*" (the first character stays), and that star is then stripped, leaving "".
  const Case cases[] = {
      {"apple  12", "apple", "digits at the end go with the blanks"},
      {"3", "3", "the first character stays"},
      {"   ", " ", "a field of blanks keeps its first blank"},
      {"", "", "an empty field"},
      {"**abc", "abc", "leading stars"},
      {"a*b*", "a*b*", "only leading stars go"},
      {"bow2", "bow", "a homograph number goes too"},
      {"x\t\r\n\x1a 9", "x", "tab, line ends, end-of-file mark"},
      {"n." + kApple, "n." + kApple, "Chinese bytes at the end stay"},
      {kApple + " 1", kApple, "blank and digit after Chinese bytes"},
      {std::string("ab\0cd  ", 7), "ab", "cut at the first zero byte"},
      {"*3", "", "trimmed first, then the stars"},
      {"**", "", "nothing but stars"},
  };
  for (const Case& c : cases) EXPECT_EQ(fieldText(c.raw), c.expected) << c.why;
  // Every byte value is checked: exactly 9, 10, 13, 26, the blank and the digits trim.
  for (int b = 0; b < 256; ++b) {
    const bool trims = b == 9 || b == 10 || b == 13 || b == 26 || b == ' ' || (b >= '0' && b <= '9');
    EXPECT_EQ(gdsimport::IsTrimChar(static_cast<unsigned char>(b)), trims ? 1 : 0) << b;
  }
}

TEST(GdsLayouts, PathPicksTheLayout) {
  struct Case {
    const char* path;
    bool gds;
  };
  // Only the exact substrings ".gds" or ".GDS" choose the .gds layout, wherever they occur: in a
  // folder name, or before ".bak". ".Gds", ".gDs" and a bare "gds" do not.
  const Case cases[] = {
      {"words.gds", true},          {"WORDS.GDS", true},         {"D:\\lib\\words.Gds", false},
      {"D:\\x.gds\\words.dat", true}, {"a.gDs", false},            {"plain.dat", false},
      {"/home/u/lib.GDS.bak", true}, {"gds", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(&gdsimport::layoutForPath(c.path), c.gds ? &gdsimport::kGdsLayout : &gdsimport::kDefaultLayout)
        << c.path;
}

TEST(GdsConvert, WritesWordAndExplanationLines) {
  TempCwd dir;
  // "apple  12" loses its blanks and digits, "**bow2" becomes "bow" and "v. 1" becomes "v.".
  // Full-width fields with no zero byte are kept whole. The empty record still writes two empty
  // lines.
  const std::vector<RawRecord> records = {
      {"apple  12", "skip me", "n." + kApple},
      {"**bow2", "", "v. 1"},
      {std::string(30, 'w'), std::string(30, 's'), std::string(68, 'e')},  // fields without a zero byte
      {"", "", ""},
  };
  ASSERT_TRUE(writeBytes("words.gds", wordFile(gdsimport::kGdsLayout, records)));
  // The old content must be replaced entirely, not appended to.
  ASSERT_TRUE(writeBytes("out.txt", "older text that must go"));
  EXPECT_EQ(ConvertPgyToTxt("words.gds", "out.txt"), 0);
  EXPECT_EQ(readBytes("out.txt"), "apple\r\nn." + kApple + "\r\nbow\r\nv.\r\n" + std::string(30, 'w') + "\r\n" +
                                      std::string(68, 'e') + "\r\n\r\n\r\n");

  // The same bytes under a name without ".gds" are read in the other layout.
  ASSERT_TRUE(writeBytes("words.dat", wordFile(gdsimport::kDefaultLayout, {{"cat 7", "x", "mao"}, {"dog", "y", "gou"}})));
  EXPECT_EQ(ConvertPgyToTxt("words.dat", "out.txt"), 0);
  EXPECT_EQ(readBytes("out.txt"), "cat\r\nmao\r\ndog\r\ngou\r\n");
}

TEST(GdsConvert, NothingInTheFoldersOfTheFileIsRecovered) {
  // The .gds file lies in a folder that is not the suite's; a journal there
  // names a file of that folder, which the conversion must leave alone.
  TempCwd dir;
  ASSERT_TRUE(writeBytes("words.gds", wordFile(gdsimport::kGdsLayout, {{"cat", "", "mao"}})));
  ASSERT_TRUE(writeBytes("other.txt", "his own"));
  // A journal naming other.txt lies beside the input; opening for reading must not act on it, so
  // other.txt keeps its text.
  ASSERT_TRUE(writeBytes(".lexor.journal", "lexor-journal 1\ndelete other.txt\nend 1\n"));
  EXPECT_EQ(ConvertPgyToTxt("words.gds", "out.txt"), 0);
  EXPECT_EQ(readBytes("out.txt"), "cat\r\nmao\r\n");
  EXPECT_EQ(readBytes("other.txt"), "his own");
}

TEST(GdsConvert, ShortFilesAndRecords) {
  TempCwd dir;
  const std::string whole = wordFile(gdsimport::kGdsLayout, {{"one", "", "first"}, {"two", "", "second"}});
  struct Case {
    std::size_t keep;  // bytes of the file kept
    std::string expected;
    const char* why;
  };
  // A record is 30 + 30 + 68 = 128 bytes, so the second record starts at 290 + 128 = 418.
  const std::size_t second = 290 + 128;
  const Case cases[] = {
      {whole.size(), "one\r\nfirst\r\ntwo\r\nsecond\r\n", "whole file"},
      {second + 30 + 20, "one\r\nfirst\r\ntwo\r\n", "cut inside the skipped field: the word line stays alone"},
      {second + 30 + 30 + 67, "one\r\nfirst\r\ntwo\r\n", "explanation one byte short"},
      {second + 29, "one\r\nfirst\r\n", "word field one byte short: nothing of the record"},
      {290, "", "header only"},
      {100, "", "shorter than the header"},
      {0, "", "empty file"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeBytes("cut.gds", whole.substr(0, c.keep)));
    EXPECT_EQ(ConvertPgyToTxt("cut.gds", "out.txt"), 0) << c.why;
    EXPECT_EQ(readBytes("out.txt"), c.expected) << c.why;
    // The import's own path: the same text in memory, no file between.
    std::string text = "left over";
    EXPECT_EQ(gdsimport::DecodeWordFile("cut.gds", text), 0) << c.why;
    EXPECT_EQ(text, c.expected) << c.why;
  }
}

TEST(GdsConvert, FilesThatCannotBeOpened) {
  TempCwd dir;
  EXPECT_EQ(ConvertPgyToTxt("missing.gds", "out.txt"), -1);
  EXPECT_FALSE(QFile::exists("out.txt")) << "no output for a missing input";
  std::string text = "left over";
  EXPECT_EQ(gdsimport::DecodeWordFile("missing.gds", text), -1);
  EXPECT_EQ(text, "");
  ASSERT_TRUE(writeBytes("words.gds", wordFile(gdsimport::kGdsLayout, {{"one", "", "first"}})));
  // A missing output folder, or an empty input path, gives -1 and creates no out.txt.
  EXPECT_EQ(ConvertPgyToTxt("words.gds", "nofolder/out.txt"), -1);
  EXPECT_EQ(ConvertPgyToTxt("", "out.txt"), -1);
  EXPECT_FALSE(QFile::exists("out.txt"));
  // Letter case of an existing file does not matter to the lookup; the layout
  // still follows the name as given.
  EXPECT_EQ(ConvertPgyToTxt("WORDS.gds", "out.txt"), 0);
  EXPECT_EQ(readBytes("out.txt"), "one\r\nfirst\r\n");
}

// CR LF, a lone CR and a lone LF each become one blank, so "n.\n\r\nmao" gives "n.  mao" with two
// blanks.
TEST(GdsConvert, ALineBreakInsideAFieldStaysInThatField) {
  TempCwd dir;
  // Four records, line breaks of every kind inside words and explanations:
  // still four word/explanation pairs, "n." never becomes a word.
  const std::vector<RawRecord> records = {
      {"apple", "", "n.\r\n" + kApple},
      {"bow\r\ntie", "", "n.\rv."},
      {"cat", "", "n.\n\r\nmao"},
      {"dog", "", "n. gou"},
  };
  ASSERT_TRUE(writeBytes("words.gds", wordFile(gdsimport::kGdsLayout, records)));
  ASSERT_EQ(ConvertPgyToTxt("words.gds", "out.txt"), 0);
  EXPECT_EQ(readBytes("out.txt"), "apple\r\nn. " + kApple + "\r\nbow tie\r\nn. v.\r\ncat\r\nn.  mao\r\ndog\r\nn. gou\r\n");
}

TEST(GdsConvert, OutsizedAndSpecialInputsAreRefusedWithoutOutput) {
  TempCwd dir;
  {
    // One byte over the cap. A sparse file reaches that size without writing its bytes.
    QFile big(QStringLiteral("big.gds"));  // sparse: costs no disk
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(static_cast<qint64>(gdsimport::kMaxWordFileBytes) + 1));
  }
  // A FIFO is refused by the size check before any open, which would otherwise block.
  ASSERT_EQ(::mkfifo("pipe.gds", 0600), 0);
  for (const char* in : {"big.gds", "pipe.gds"}) {
    EXPECT_EQ(ConvertPgyToTxt(in, "out.txt"), -1) << in;
    EXPECT_FALSE(QFile::exists("out.txt")) << in;
  }
  // At the cap the output stays within its bound.
  {
    QFile cap(QStringLiteral("cap.gds"));
    ASSERT_TRUE(cap.open(QIODevice::WriteOnly));
    ASSERT_TRUE(cap.resize(static_cast<qint64>(gdsimport::kMaxWordFileBytes)));
  }
  ASSERT_EQ(ConvertPgyToTxt("cap.gds", "out.txt"), 0);
  // Whole records at the cap are (64 MiB − 290) / 128. Each writes at most 30 + 68 field bytes
  // plus two CR LF pairs.
  const std::uint64_t records = (gdsimport::kMaxWordFileBytes - 290) / gdsimport::kGdsLayout.recordBytes();
  EXPECT_LE(static_cast<std::uint64_t>(QFileInfo(QStringLiteral("out.txt")).size()),
            records * (gdsimport::kGdsLayout.wordBytes + gdsimport::kGdsLayout.explainBytes + 4));
}

TEST(GdsConvert, AFailedWriteKeepsTheOldOutput) {
  TempCwd dir;
  ASSERT_TRUE(writeBytes("words.gds", wordFile(gdsimport::kGdsLayout, {{"one", "", "first"}})));
  ASSERT_TRUE(writeBytes("out.txt", "old"));
  for (bool atCommit : {false, true}) {
    // The write fails after 2 bytes, or the commit fails. Both give -3, and "old" stays as it was.
    lexor::AtomicFile::setFailAfterBytesForTesting(atCommit ? -1 : 2);
    lexor::AtomicFile::setFailCommitForTesting(atCommit);
    EXPECT_EQ(ConvertPgyToTxt("words.gds", "out.txt"), -3) << atCommit;
    // The hooks are reset each time, so later cases and tests write normally.
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    lexor::AtomicFile::setFailCommitForTesting(false);
    EXPECT_EQ(readBytes("out.txt"), "old") << atCommit;
  }
}

// Two conversions run on two threads at once, and each output must match exactly what a lone run
// would give.
TEST(GdsConvert, CallsMayOverlap) {
  TempCwd dir;
  std::vector<RawRecord> a, b;
  for (int i = 0; i < 3000; ++i) {
    // The digit is followed by 'x', so it is not trimmed: "alpha0x" and "alpha1x" stay whole.
    a.push_back({"alpha" + std::to_string(i % 7 == 0 ? 0 : 1) + "x", "", "first"});
    // The leading star is stripped, and the 68-byte explanation fills its field with no zero byte.
    b.push_back({"*beta", "", std::string(68, 'b')});
  }
  ASSERT_TRUE(writeBytes("a.gds", wordFile(gdsimport::kGdsLayout, a)));
  ASSERT_TRUE(writeBytes("b.gds", wordFile(gdsimport::kGdsLayout, b)));
  int ra = 1, rb = 1;
  std::thread t1([&] { ra = ConvertPgyToTxt("a.gds", "a.txt"); });
  std::thread t2([&] { rb = ConvertPgyToTxt("b.gds", "b.txt"); });
  t1.join();
  t2.join();
  ASSERT_EQ(ra, 0);
  ASSERT_EQ(rb, 0);
  std::string ea, eb;
  for (int i = 0; i < 3000; ++i) {
    ea += "alpha" + std::to_string(i % 7 == 0 ? 0 : 1) + "x\r\nfirst\r\n";
    eb += "beta\r\n" + std::string(68, 'b') + "\r\n";
  }
  EXPECT_EQ(readBytes("a.txt"), ea);
  EXPECT_EQ(readBytes("b.txt"), eb);
}

}  // namespace
