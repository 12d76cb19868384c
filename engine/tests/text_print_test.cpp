// Print files byte for byte, the card text file and its readers, and handing
// files to the programs that print them.
#include "base_helpers.h"
#include "engine/textlib.h"
#include "engine/vcapi/vc_text.h"

#include "platform/files.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QFileInfo>

using namespace corvex;
using corvex::fixtures::gbk;
using lexor::test::readBytes;
using lexor::test::writeBytes;

namespace {

// The RTF header as word processors expect it (one backslash is one byte).
const std::string kHeader =
    R"({\rtf1\ansi\ansicpg936\deff0\deftab720{\fonttbl{\f0\fswiss MS Sans Serif;}{\f1\froman\fcharset2 Symbol;}{\f2\fnil\fprq2\fcharset134 \'cb\'ce\'cc\'e5;}{\f3\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f4\fnil \'cb\'ce\'cc\'e5;}{\f5\fnil\fprq2 QelPhonetic;}})"
    "\r\n"
    R"({\colortbl\red0\green0\blue0;})"
    "\r\n"
    R"(\deflang1033\horzdoc{\*\fchars !),.:\'3b?\}]\'a1\'a2\'a1\'a3\'a1\'a4\'a1\'a5\'a1\'a6\'a1\'a7\'a1\'a8\'a1\'a9\'a1\'aa\'a1\'ab\'a1\'ac\'a1\'ad\'a1\'af\'a1\'b1\'a1\'b3\'a1\'b5\'a1\'b7\'a1\'b9\'a1\'bb\'a1\'bd\'a1\'bf\'a1\'c3\'a3\'a1\'a3\'a2\'a3\'a7\'a3\'a9\'a3\'ac\'a3\'ae\'a3\'ba\'a3\'bb\'a3\'bf\'a3\'dd\'a3\'e0}{\*\lchars ([\{\'a1\'ae\'a1\'b0\'a1\'b2\'a1\'b4\'a1\'b6\'a1\'b8\'a1\'ba\'a1\'bc\'a1\'be\'a3\'a8\'a3\'db\'a3\'fb\'a3\'ae\'a1\'a4}\pard\nowwrap\nooverflow\plain\lang2052\f3\fs24 )"
    "\r\n";
// Closes the last paragraph and the RTF group opened by kHeader.
const std::string kTail = R"(\par })";
// A meaning with every byte the escaping changes.
const std::string kMeaning = gbk("a\tb\\c{d}苹");
// A tab becomes "\tab ", a backslash or brace gets a backslash before it, and each byte of "苹" (C6
// BB) becomes \'hh.
const std::string kEscaped = R"(a\tab b\\c\{d\}\'c6\'bb)";

// Fixture that also undoes the write-failure injection, so a failing write set in one test cannot
// reach the next.
class TextPrint : public test::FreshEngine {
 protected:
  // Turning the injection off before the base teardown keeps the base class's own file work from
  // failing.
  void TearDown() override {
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    test::FreshEngine::TearDown();
  }
};

// The rows fix the padding at its edges: 6 bytes get three tabs, 7 get two, 22 get one, and 23 get
// a single space.
TEST_F(TextPrint, RtfWordLinesByWordLength) {
  fixtures::ProgramFolder prog;
  struct Case {
    std::string word, tabs;
  } cases[] = {
      {std::string(6, 'w'), R"(\tab \tab \tab )"},
      {std::string(7, 'w'), R"(\tab \tab )"},
      {std::string(22, 'w'), R"(\tab )"},
      {std::string(23, 'w'), " "},
  };
  std::vector<fixtures::Word> words;
  // Every row shares the pronunciation "a'pl", which prints as "/  a5pl/", and the meaning
  // kMeaning, so only the padding after the word differs.
  for (const Case& c : cases) words.push_back({c.word, "a'pl", kMeaning, ""});
  auto pos = prog.makeBook("pr", words);
  ASSERT_GT(vcOpenBookLib("pr"), 0);
  // The file name is relative to the program's tester.ile folder, which is where the expected
  // bytes are read back. A return of 0 means it was written.
  ASSERT_EQ(vcCreatePrintFile("list.rtf", pos, PrintWordPronMean), 0);
  std::string expected = kHeader;
  for (const Case& c : cases)
    expected += R"(\par \plain\f4\fs21 )" + c.word + c.tabs + R"(\plain\f5\fs21 /  a5pl/  \plain\lang2052\f3\fs21 )" +
                kEscaped + "\r\n";
  expected += kTail;
  EXPECT_EQ(readBytes(prog.path("tester.ile/list.rtf")), expected);
}

TEST_F(TextPrint, EveryLayout) {
  fixtures::ProgramFolder prog;
  // The second record has no pronunciation and no meaning at all.
  const std::string lib = "$apple[a'pl]" + kMeaning + "$nopron$";
  writeBytes(prog.path("bdclib/pr.lib"), lib);
  // Positions are byte offsets of each record's '$', as in the raw library test.
  const std::vector<std::int32_t> pos{0, static_cast<std::int32_t>(lib.find("$nopron"))};
  ASSERT_GT(vcOpenBookLib("pr"), 0);
  const std::string pron = R"(\plain\f5\fs21 )", word = R"(\plain\f4\fs21 )", mean = R"(\plain\lang2052\f3\fs21 )";
  const std::string tabs3 = R"(\tab \tab \tab )", tabs2 = R"(\tab \tab )", par = R"(\par )";
  // Layout 0 prints word, pronunciation, meaning; 1 prints word, meaning, pronunciation; 2 prints
  // pronunciation, word, meaning. 4 prints only an empty line per word, and 9 only "\par ". An
  // empty pronunciation in layouts 0 and 1 leaves just its font switch and spacing.
  struct Case {
    int layout;
    std::string body;
  } cases[] = {
      {0, par + word + "apple" + tabs3 + pron + "/  a5pl/  " + mean + kEscaped + "\r\n" +
              par + word + "nopron" + tabs3 + pron + "  " + mean + "\r\n"},
      {1, par + word + "apple" + tabs3 + mean + kEscaped + "  " + pron + "/  a5pl/\r\n" +
              par + word + "nopron" + tabs3 + mean + "  " + pron + "\r\n"},
      // The separator follows the printed pronunciation's length (8 bytes: two tabs).
      {2, par + pron + "/  a5pl/" + tabs2 + word + "apple     " + mean + kEscaped + "\r\n" +
              par + pron + tabs3 + word + "nopron     " + mean + "\r\n"},
      {4, par + "\r\n" + par + "\r\n"},
      {9, par + par},
  };
  // The same list.rtf is rewritten for every layout, so each check sees only that layout's output.
  for (const Case& c : cases) {
    ASSERT_EQ(vcCreatePrintFile("list.rtf", pos, c.layout), 0);
    EXPECT_EQ(readBytes(prog.path("tester.ile/list.rtf")), kHeader + c.body + kTail) << c.layout;
  }
  // The plain text file holds the word and the unescaped meaning on separate CRLF lines. A missing
  // meaning still leaves its empty line.
  ASSERT_EQ(vcCreatePrintFile("list.txt", pos, PrintPlainText), 0);
  EXPECT_EQ(readBytes(prog.path("tester.ile/list.txt")), "apple\r\n" + kMeaning + "\r\nnopron\r\n\r\n");
}

TEST_F(TextPrint, EmptyListsAndFailedWrites) {
  fixtures::ProgramFolder prog;
  auto pos = prog.makeBook("pr", {{"apple", "a'pl", "n.", ""}});
  ASSERT_GT(vcOpenBookLib("pr"), 0);
  // An empty list still writes a complete RTF document, the header followed by the tail.
  ASSERT_EQ(vcCreatePrintFile("e.rtf", {}, 0), 0);
  EXPECT_EQ(readBytes(prog.path("tester.ile/e.rtf")), kHeader + kTail);
  ASSERT_EQ(vcCreatePrintFile("e.txt", {}, PrintPlainText), 0);
  // An empty plain list still creates the file, so its existence is checked apart from its
  // contents.
  EXPECT_TRUE(QFileInfo::exists(prog.path("tester.ile/e.txt")));
  EXPECT_EQ(readBytes(prog.path("tester.ile/e.txt")), "");
  ASSERT_EQ(vcCreateRealCardPrintFile({}), 0);
  // An empty card file holds only the "@@@@" line that separates words from their details.
  EXPECT_EQ(readBytes(prog.path("realcard.tmp")), "@@@@\r\n");

  // A write that fails midway reports -3 and leaves the old file whole.
  lexor::AtomicFile::setFailAfterBytesForTesting(10);
  // Both writers report -3 when the write stops after 10 bytes.
  EXPECT_EQ(vcCreatePrintFile("e.rtf", pos, 0), -3);
  EXPECT_EQ(vcCreateRealCardPrintFile(pos), -3);
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(readBytes(prog.path("tester.ile/e.rtf")), kHeader + kTail);
  EXPECT_EQ(readBytes(prog.path("realcard.tmp")), "@@@@\r\n");
  // A target folder that does not exist is reported the same way as a failed write.
  EXPECT_EQ(vcCreatePrintFile("no/such/folder/e.rtf", pos, 0), -3);
}

// RtfEscapeText never returns more than capacity minus 5 bytes. For 500 'a' at capacity 400 that
// gives 395.
TEST(TextRtf, EscapeEndsOnWholeCharacters) {
  struct Case {
    std::string text;
    std::size_t capacity;
    std::string escaped;
  } cases[] = {
      {kMeaning, 400, kEscaped},
      {std::string(500, 'a'), 400, std::string(395, 'a')},
      // Eight bytes a character: 49 fit within 395, the 50th would not.
      {[] { std::string s; for (int i = 0; i < 60; ++i) s += "\xC6\xBB"; return s; }(), 400,
       [] { std::string s; for (int i = 0; i < 49; ++i) s += R"(\'c6\'bb)"; return s; }()},
      // Never half a character, even where the first byte would still fit.
      {"ab\xC6\xBB", 14, R"(ab)"},
      {"\t\t", 400, R"(\tab \tab )"},
  };
  for (const Case& c : cases) {
    const std::string got = RtfEscapeText(c.text, c.capacity);
    EXPECT_EQ(got, c.escaped) << c.text.size();
    EXPECT_LE(got.size(), c.capacity - 5);
  }
}

// realcard.tmp lists every word, then "@@@@", then a printed pronunciation line and a meaning line
// per word. Grade marks and comments are left out, and the 95-byte meaning is cut to 88 bytes.
TEST_F(TextPrint, RealCardFileRoundTrip) {
  fixtures::ProgramFolder prog;
  const std::string longMeaning(95, 'm');
  auto pos = prog.makeBook("pr", {{"apple", "a'pl", gbk("n.苹果"), "note"},
                                  {"long", "", longMeaning, ""},
                                  {"think", "5i8k", gbk("{07}v.想"), ""}});
  ASSERT_GT(vcOpenBookLib("pr"), 0);
  ASSERT_EQ(vcCreateRealCardPrintFile(pos), 0);
  const std::string cut(88, 'm');  // trimmed as an 88-byte field
  EXPECT_EQ(readBytes(prog.path("realcard.tmp")),
            "apple\r\nlong\r\nthink\r\n@@@@\r\n/  a5pl/\r\n" + gbk("n.苹果") + "\r\n/  /\r\n" + cut +
                "\r\n/  TiNk/\r\n" + gbk("v.想") + "\r\n");
  // In the program folder, where the card printer reads it; never the user's.
  EXPECT_FALSE(QFileInfo::exists(prog.path("tester.ile/realcard.tmp")));

  // The card printer reads it in the folder it is started in.
  const QString userFolder = QDir::currentPath();
  // The card file is opened from the current folder, so the folder is switched for the open and
  // restored right after.
  QDir::setCurrent(prog.path(""));
  ASSERT_EQ(vcOpenCardWordTmp(), 0);
  QDir::setCurrent(userFolder);
  std::string line;
  std::vector<std::string> words;
  // The word reader returns a positive length for each word line and 0 at the separator, which it
  // leaves in line.
  for (int n; (n = vcGetWordFromRealCardFile(line)) > 0;) words.push_back(line);
  EXPECT_EQ(words, (std::vector<std::string>{"apple", "long", "think"}));
  EXPECT_EQ(line, "@@@@");
  EXPECT_EQ(vcGetPronFromRealCardFile(line), 8);
  EXPECT_EQ(line, "/  a5pl/");
  EXPECT_EQ(vcGetMeanFromRealCardFile(line), 6);
  EXPECT_EQ(line, gbk("n.苹果"));
  EXPECT_EQ(vcGetPronFromRealCardFile(line), 4);
  // 88 bytes broken every 22 bytes gives four pieces joined by three '\r', so 88 + 3 = 91.
  EXPECT_EQ(vcGetMeanFromRealCardFile(line), 88 + 3);  // broken into lines of 22
  EXPECT_EQ(line, cut.substr(0, 22) + "\r" + cut.substr(22, 22) + "\r" + cut.substr(44, 22) + "\r" + cut.substr(66));
  EXPECT_GT(vcGetPronFromRealCardFile(line), 0);
  EXPECT_GT(vcGetMeanFromRealCardFile(line), 0);
  // After the third word's two lines the file is used up, and the readers return -1.
  EXPECT_EQ(vcGetPronFromRealCardFile(line), -1);
  vcCloseCardWordTmp();
  // Closing the file makes the next read fail with -1.
  EXPECT_EQ(vcGetWordFromRealCardFile(line), -1);
}

TEST_F(TextPrint, RealCardReadersLineLimits) {
  lexor::test::TempCwd cwd;
  // The fresh temporary folder has no realcard.tmp yet, so opening fails.
  EXPECT_EQ(vcOpenCardWordTmp(), -1);
  const std::string exact(87, 'x'), longLine(98, 'y'), longWord(50, 'w');
  writeBytes(cwd.file("realcard.tmp"), longWord + "\r\n@@@@  \r\n" + exact + "\r\n" + longLine + "\r\nnext\r\n");
  ASSERT_EQ(vcOpenCardWordTmp(), 0);
  std::string line;
  // A word line longer than 39 bytes goes on at the next call.
  EXPECT_EQ(vcGetWordFromRealCardFile(line), 39);
  EXPECT_EQ(vcGetWordFromRealCardFile(line), 11);
  EXPECT_EQ(vcGetWordFromRealCardFile(line), 0);  // the separator, trailing blanks trimmed
  // 87 bytes and the line end: read whole.
  EXPECT_EQ(vcGetMeanFromRealCardFile(line), 87 + 3);
  EXPECT_EQ(line.substr(0, 23), std::string(22, 'x') + "\r");
  // 100 bytes: the first 89, the rest skipped.
  EXPECT_EQ(vcGetMeanFromRealCardFile(line), 89 + 4);
  EXPECT_EQ(vcGetMeanFromRealCardFile(line), 4);
  EXPECT_EQ(line, "next");
  EXPECT_EQ(vcGetMeanFromRealCardFile(line), -1);
}

// 31 bytes: one ASCII letter and 15 double-byte characters.
TEST_F(TextPrint, PreparedCardMeaningLines) {
  std::string chinese = "a";
  for (int i = 0; i < 15; ++i) chinese += "\xC6\xBB";  // 31 bytes
  struct Case {
    std::string text;
    // Mode 0 returns the next '\r'-separated line. A long line comes in parts of up to 30 bytes
    // that never split a character, and the count is in characters: 1 + 14 = 15 for the first 29
    // bytes. An empty line or the end gives -1 with empty text.
    std::vector<int> results;
    std::vector<std::string> lines;
  } cases[] = {
      {"ab\rcd", {2, 2, -1}, {"ab", "cd", ""}},
      {"ab\r\rcd", {2, -1, 2, -1}, {"ab", "", "cd", ""}},
      {"", {-1, -1}, {"", ""}},
      // Long lines are handed out in parts and end.
      {std::string(70, 'z'), {30, 30, 10, -1}, {std::string(30, 'z'), std::string(30, 'z'), std::string(10, 'z'), ""}},
      {chinese, {15, 1, -1}, {chinese.substr(0, 29), chinese.substr(29), ""}},
  };
  for (const Case& c : cases) {
    std::string line;
    // Mode -1 restarts reading and returns -1. It is called before each case so one case's
    // position does not carry into the next.
    EXPECT_EQ(vcPreparePrintedCardMean(c.text, line, -1), -1);
    for (std::size_t i = 0; i < c.results.size(); ++i) {
      EXPECT_EQ(vcPreparePrintedCardMean(c.text, line, 0), c.results[i]) << c.text << " call " << i;
      EXPECT_EQ(line, c.lines[i]) << c.text << " call " << i;
    }
  }
}

TEST_F(TextPrint, OpeningAndStartingThePrinters) {
  fixtures::ProgramFolder prog;
  auto& services = lexor::test::testServices();
  writeBytes(prog.path("tester.ile/list.rtf"), "{\\rtf1}");
  // The file written under tester.ile is handed to the desktop opener by its absolute path in the
  // user folder. Success gives result 1 and no messages.
  VcReport report = vcFindWordpad("list.rtf");
  EXPECT_EQ(report.result, 1);
  EXPECT_TRUE(report.messages.empty());
  EXPECT_EQ(services.opener->opened, QStringList{QDir(prog.userFolder()).absoluteFilePath("list.rtf")});
  const VcMessage notice{QString::fromUtf8("找不到wordpad.exe。请您自己用WORD或写字板打开文件。"),
                         QString::fromUtf8("澄心记 2003")};
  // For a missing file the result is 0, with one notice whose text and title are as shown.
  report = vcFindWordpad("missing.rtf");
  EXPECT_EQ(report.result, 0);
  EXPECT_EQ(report.messages, std::vector<VcMessage>{notice});
  // An existing file the desktop cannot open: the opener has said so, nothing
  // more is added.
  services.opener->result = false;
  report = vcFindWordpad("list.rtf");
  EXPECT_EQ(report.result, 0);
  EXPECT_TRUE(report.messages.empty());

  // The main program makes the program folder current before starting the
  // printer; the printer starts where realcard.tmp was written.
  auto pos = prog.makeBook("pr", {{"apple", "a'pl", "n.", ""}});
  ASSERT_GT(vcOpenBookLib("pr"), 0);
  ASSERT_EQ(vcCreateRealCardPrintFile(pos), 0);
  writeBytes(prog.path("prtcrd.exe"), "");
  QDir::setCurrent(prog.root());
  // The printer program, an empty file here, is started by absolute path with no arguments and
  // with the current folder as its working folder. A start that succeeds returns 33, and one the
  // process service refuses returns 2.
  EXPECT_EQ(vcStartCardPrinter(), 33);
  ASSERT_EQ(services.processes->calls.size(), 1u);
  EXPECT_EQ(services.processes->calls[0].program, QDir(prog.root()).absoluteFilePath("prtcrd.exe"));
  EXPECT_TRUE(services.processes->calls[0].args.isEmpty());
  EXPECT_EQ(QDir(services.processes->calls[0].workDir), QDir(prog.root()));
  services.processes->canStart = false;
  EXPECT_EQ(vcStartCardPrinter(), 2);
}

TEST_F(TextPrint, TraceLines) {
  lexor::test::TempCwd cwd;
  // Code 0 starts tmpcode.txt in the current folder. Before that every code returns -1.
  EXPECT_EQ(vcPrintCode(3, "early"), -1);  // no file started
  EXPECT_EQ(vcPrintCode(0, "first"), 0);
  EXPECT_EQ(vcPrintCode(1, "second"), 0);
  // Each line is the code plus one in parentheses, followed by the text.
  EXPECT_EQ(readBytes(cwd.file("tmpcode.txt")), "(1)first\n(2)second\n");
  EXPECT_EQ(vcPrintCode(180, "last"), 0);
  // 180 is the last code written, and 181 is refused with -1 and nothing written.
  EXPECT_EQ(vcPrintCode(181, "after"), -1);
  EXPECT_EQ(readBytes(cwd.file("tmpcode.txt")), "(1)first\n(2)second\n(181)last\n");
}

}  // namespace
