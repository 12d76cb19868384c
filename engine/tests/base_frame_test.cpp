// Flags, utilities, the calendar split and the pass-throughs.
#include "base_helpers.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

using namespace corvex;
using lexor::test::TempCwd;

namespace {

class Frame : public test::FreshEngine {};

TEST_F(Frame, FlagsStartAtTheirInitialValuesAndComeBackOnReset) {
  const BaseState& s = engine().base;
  EXPECT_EQ(s.m_upperCaseFlag, 1);
  EXPECT_EQ(s.m_gameCutMeanFlag, 0);
  EXPECT_EQ(s.m_reviewNoteBookFlag, 0);
  EXPECT_EQ(s.m_browseUpperCaseFlag, 0);
  EXPECT_EQ(s.m_showGradeFlag, 1);
  // Each case pairs a setter with a pointer to the BaseState member it writes, so one loop covers
  // all five flags.
  struct Case {
    int (*set)(int);
    const int BaseState::*flag;
  } cases[] = {{vcSetUpperCaseFlag, &BaseState::m_upperCaseFlag},
               {vcSetGameCutMeanFlag, &BaseState::m_gameCutMeanFlag},
               {vcSetReviewNoteBookFlag, &BaseState::m_reviewNoteBookFlag},
               {vcSetBsrUprFlag, &BaseState::m_browseUpperCaseFlag},
               {vcShowGrade, &BaseState::m_showGradeFlag}};
  for (const auto& c : cases) {
    // Each setter stores and returns -1 as given, so values are not checked against a range.
    EXPECT_EQ(c.set(-1), -1);
    EXPECT_EQ(engine().base.*c.flag, -1);
    EXPECT_EQ(c.set(0), 0);
    EXPECT_EQ(engine().base.*c.flag, 0);
  }
  vcSetUpperCaseFlag(0);
  resetEngine();
  EXPECT_EQ(engine().base.m_upperCaseFlag, 1);
}

TEST(FrameUtilities, Strcmp) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {{"apple", "APPLE", 0}, {"Apple", "banana", -1}, {"b", "A", 1},  {"ab", "abc", -1},
               {"", "", 0},           {"[", "a", -1},          {"Z", "[", 1},  {"\x80", "z", 1}};
  for (const auto& c : cases) {
    int r = vcStrcmp(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
  }
}

TEST(FrameUtilities, TextHelpers) {
  struct Conlum {
    const char* text;
    int at;
  } conlums[] = {{"a;b;c", 3}, {";abc", 0}, {"", -1}, {"abc", 0}, {"ab;", 2}};
  for (const auto& c : conlums) EXPECT_EQ(vcFindLastConlum(c.text), c.at) << c.text;

  struct Merge {
    std::string a;
    const char* b;
    const char* out;
  } merges[] = {{"abc", "def", "abc\r\ndef"}, {"abc\n", "def", "abc\ndef"}, {"", "def", "def"},
                {"abc\r\n", "", "abc\r\n"}};
  for (auto c : merges) {
    EXPECT_EQ(vcMergeString(c.a, c.b), static_cast<int>(std::string(c.out).size()));
    EXPECT_EQ(c.a, c.out);
  }

  struct Digits {
    const char* text;
    int all;
  } digits[] = {{"", 1}, {"0123456789", 1}, {"12a", 0}, {" 1", 0}};
  for (const auto& c : digits) EXPECT_EQ(vcIsAllDigit(c.text), c.all) << c.text;

  const std::string zhang = fixtures::gbk("张三.ile");
  struct User {
    std::string path;
    std::string name;
    int length;
  } users[] = {{"c:\\lexor\\user1.ile", "user1.ile", 9},
               {"c:\\lexor\\", "", 0},
               {"user1.ile", "user1.ile", 9},  // no separator: the whole text
               {"/opt/lexor/" + zhang, zhang, 6},
               {"", "", 0}};
  for (const auto& c : users) {
    std::string name = "old";
    EXPECT_EQ(vcGetUserNameFromPath(c.path, name), c.length) << c.path;
    EXPECT_EQ(name, c.name);
  }
}

TEST(FrameUtilities, CountDateFollowsTheCalendar) {
  struct Case {
    int day, y, m, d;
  } cases[] = {{2, 1900, 1, 1},   {32, 1900, 1, 31},  {61, 1900, 3, 1},
               {366, 1900, 12, 31}, {367, 1901, 1, 1}, {lexor::dayNumber(QDate(2000, 2, 29)), 2000, 2, 29}};
  for (const auto& c : cases) {
    int y = 0, m = 0, d = 0;
    EXPECT_EQ(vcCountDate(c.day, y, m, d), c.d) << c.day;
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
  }
  // Every day from 1900 to 2079, and a few far ones, against the calendar.
  const QDate epoch(1899, 12, 30);
  for (QDate date(1900, 1, 1); date.year() < 2080; date = date.addDays(1)) {
    int y = 0, m = 0, d = 0;
    vcCountDate(static_cast<int>(epoch.daysTo(date)), y, m, d);
    ASSERT_EQ(QDate(y, m, d), date);
  }
  // 2400 is a leap year and 2100 is not, so 1 March 2100 checks the century rule outside the
  // loop's range.
  for (QDate date : {QDate(2400, 2, 29), QDate(9999, 12, 31), QDate(2100, 3, 1)}) {
    int y = 0, m = 0, d = 0;
    vcCountDate(static_cast<int>(epoch.daysTo(date)), y, m, d);
    EXPECT_EQ(QDate(y, m, d), date);
  }
  int y = 7, m = 7, d = 7;
  // Day 1 falls before 1900 and is refused with -1, leaving all three outputs as they were.
  EXPECT_EQ(vcCountDate(1, y, m, d), -1);
  EXPECT_EQ(y + m + d, 21);  // untouched
}

TEST_F(Frame, MkDirAndUserFolderEnumeration) {
  TempCwd cwd;
  std::string name = "unchanged";
  EXPECT_EQ(vcFindFirstClient(name), 0);
  EXPECT_EQ(name, "unchanged");

  EXPECT_EQ(vcMkDir("TOM.ILE"), 0);
  // vcMkDir answers 0 when it creates the folder, 1 when the parent is missing, and 2 when the
  // name already exists in any letter case, even if it is a file.
  EXPECT_EQ(vcMkDir("tom.ile"), 2);  // exists, whatever the case
  EXPECT_EQ(vcMkDir("amy.ile"), 0);
  EXPECT_EQ(vcMkDir("missing\\x.ile"), 1);
  lexor::test::writeBytes(QStringLiteral("notes.ile"), "a file, not a user folder");
  EXPECT_EQ(vcMkDir("notes.ile"), 2);

  ASSERT_EQ(vcFindFirstClient(name), 1);
  EXPECT_EQ(name, "TOM.ILE");
  // Creating or testing a folder midway leaves the enumeration alone.
  EXPECT_EQ(vcMkDir("amy.ile"), 2);
  EXPECT_EQ(vcMkDir("bob.ile"), 0);
  // bob.ile, made after the enumeration started, is not listed, and neither is the file notes.ile.
  ASSERT_EQ(vcFindNextClient(name), 1);
  EXPECT_EQ(name, "amy.ile");
  EXPECT_EQ(vcFindNextClient(name), 0);
  vcCloseFindHandle();
  EXPECT_EQ(vcFindNextClient(name), 0);
}

TEST_F(Frame, ChangeFileName) {
  TempCwd cwd;
  lexor::test::writeBytes(QStringLiteral("a.txt"), "A");
  lexor::test::writeBytes(QStringLiteral("b.txt"), "B");
  EXPECT_EQ(vcChangeFileName("A.TXT", "c.txt"), 0);
  EXPECT_EQ(lexor::test::readBytes(QStringLiteral("c.txt")), "A");
  EXPECT_EQ(vcChangeFileName("c.txt", "b.txt"), -1);  // never over an existing file
  EXPECT_EQ(lexor::test::readBytes(QStringLiteral("b.txt")), "B");
  EXPECT_EQ(vcChangeFileName("missing", "d.txt"), -1);
}

TEST_F(Frame, WindowsAndScreen) {
  QWindow w;
  w.setTitle(QString::fromUtf8("随风词窗口"));
  const std::string caption = fixtures::gbk("随风词窗口");
  // The caption is given as GBK bytes and matched against the window's Unicode title; the handle
  // returned is the QWindow's address.
  EXPECT_EQ(vcFindWindow(caption), reinterpret_cast<std::intptr_t>(&w));
  EXPECT_EQ(vcFindWindow("nothing like it"), 0);
  lexor::test::testServices().processes->running << QStringLiteral("other");
  // When no window matches, a running process of that name makes the answer 1.
  EXPECT_EQ(vcFindWindow("other"), 1);

  const Qt::WindowFlags start = w.flags();
  // vcNoClose returns the flags as they were before the call; -1 clears the close button and 0
  // restores it.
  EXPECT_EQ(vcNoClose(&w, -1), static_cast<int>(start.toInt()));
  EXPECT_FALSE(w.flags().testFlag(Qt::WindowCloseButtonHint));
  vcNoClose(&w, 0);
  EXPECT_TRUE(w.flags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(vcNoClose(nullptr, 1), 0);

  vcSetTopMostWnd(&w);
  EXPECT_TRUE(w.flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(w.framePosition(), QPoint(0, 0));
  EXPECT_EQ(w.size(), QSize(400, 100));

  int width = -1, height = -1;
  vcGetScreenExtent(width, height);
  EXPECT_EQ(QSize(width, height), QGuiApplication::primaryScreen()->geometry().size());
}

TEST_F(Frame, HelpAndDictionaryProgram) {
  TempCwd cwd;
  QDir().mkpath(QStringLiteral("user.ile"));
  QDir::setCurrent(QStringLiteral("user.ile"));
  auto& opened = lexor::test::testServices().opener->opened;
  // With no help file in reach, nothing is opened. A Lexor.hlp in the parent folder is used, but
  // one in the current folder is then chosen before it.
  EXPECT_EQ(vcHelp(nullptr, 3, 0), 0);
  EXPECT_TRUE(opened.isEmpty());
  lexor::test::writeBytes(QStringLiteral("../Lexor.hlp"), "help");
  EXPECT_EQ(vcHelp(nullptr, 3, 0), 1);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/Lexor.hlp")));
  lexor::test::writeBytes(QStringLiteral("lexor.hlp"), "help");
  EXPECT_EQ(vcHelp(nullptr, 3, 0), 1);
  EXPECT_EQ(opened[1], QDir::current().absoluteFilePath(QStringLiteral("lexor.hlp")));

  auto& procs = *lexor::test::testServices().processes;
  // A started dictionary program answers above 31, and one that cannot start answers 2.
  EXPECT_GT(vcStartMivo(), 31);
  ASSERT_EQ(procs.calls.size(), 1u);
  EXPECT_EQ(procs.calls[0].program, QStringLiteral("mivo2001.exe"));
  procs.canStart = false;
  EXPECT_EQ(vcStartMivo(), 2);
}

TEST(FramePassThroughs, CallTheCommonLibrary) {
  TempCwd cwd;
  lexor::test::writeBytes(QStringLiteral("Here.txt"), "x");
  EXPECT_NE(vcIfFileExist("here.TXT"), 0);
  EXPECT_EQ(vcIfFileExist("gone.txt"), 0);
  EXPECT_EQ(vcIsExpress("take off"), 1);
  EXPECT_EQ(vcIsExpress("take"), 0);
  std::vector<std::uint32_t> v{5, 0xFFFFFFFFu, 1, 5, 1};
  // The sort is unsigned, so 0xFFFFFFFF goes last; vcRemoveSameUINT keeps the 3 distinct values at
  // the front and returns their count.
  vcSortUINT(v);
  EXPECT_EQ(v, (std::vector<std::uint32_t>{1, 1, 5, 5, 0xFFFFFFFFu}));
  EXPECT_EQ(vcRemoveSameUINT(v), 3);
  EXPECT_EQ(std::vector<std::uint32_t>(v.begin(), v.begin() + 3), (std::vector<std::uint32_t>{1, 5, 0xFFFFFFFFu}));
}

}  // namespace

namespace {

TEST_F(Frame, DictionaryProgramFromTheProgramFolder) {
  const QString before = QDir::currentPath();
  {
    fixtures::ProgramFolder prog;
    // ProgramFolder moves the current folder into its user folder and restores the old one when it
    // goes out of scope, which the final check confirms.
    EXPECT_EQ(QDir::currentPath(), QDir(prog.userFolder()).canonicalPath());
    EXPECT_EQ(lexor::programFolder(), QDir(prog.root()).absolutePath());
    lexor::test::writeBytes(prog.path(QStringLiteral("Mivo2001.EXE")), "program");
    // The program is found in the program folder under its stored letter case, Mivo2001.EXE.
    EXPECT_GT(vcStartMivo(), 31);
    auto& calls = lexor::test::testServices().processes->calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(QFileInfo(calls[0].program).canonicalFilePath(),
              QFileInfo(prog.path(QStringLiteral("Mivo2001.EXE"))).canonicalFilePath());
  }
  EXPECT_EQ(QDir::currentPath(), before);
}

}  // namespace
