/*
 * Checks the flasher's command-line parsing, in its one-string and separate-argument forms, and
 * what LoadSettings and SaveSettings read and write under texts::kApp and texts::kSection of the
 * settings store; each table of cases runs in a loop that names the failing input in its message.
 */
#include "flasher/cmdline.h"
#include "flasher/settings.h"
#include "flasher/texts.h"
#include "platform/testsupport/testservices.h"

#include <gtest/gtest.h>

namespace tidelex {
namespace {

// As the cases show, the book is the text before the first blank and the count is the number after
// the last blank, rounded (12.6 gives 13) or 0 when it is not a number; the title is what lies
// between, with its trailing blank kept. A "zj" book given no title takes its title from the id
// after "zj", so "zjmybook 35" gives "mybook ".
TEST(CommandLine, SingleStringForms) {
  struct Case {
    const char* line;
    bool empty;
    const char* book;
    const char* title;
    int count;
  } cases[] = {
      {"7b0 New Concept English 120", false, "7b0", "New Concept English ", 120},
      {"zjmybook 35", false, "zjmybook", "mybook ", 35},
      {"7b0 120", false, "7b0", "", 120},
      {"7b0 title 0", false, "7b0", "title ", 0},
      {"7b0 title many", false, "7b0", "title ", 0},
      {"7b0 title 12.6", false, "7b0", "title ", 13},
      {"   ", true, "", "", 0},
      {"", true, "", "", 0},
      {"7b0", false, "7b0", "", 0},  // no blank at all: an own run on the book
  };
  for (const Case& c : cases) {
    const CommandLine cl = parseCommandLine(QString::fromUtf8(c.line));
    EXPECT_EQ(cl.empty, c.empty) << c.line;
    EXPECT_EQ(cl.book, QString::fromUtf8(c.book)) << c.line;
    EXPECT_EQ(cl.title, QString::fromUtf8(c.title)) << c.line;
    EXPECT_EQ(cl.count, c.count) << c.line;
  }
}

// Separate arguments keep the title as given, but more than three are joined back with blanks as
// in the one-string form, and a blank inside a "zj" id falls back to the old form, which leaves
// the count 0.
TEST(CommandLine, SeparateArgumentsOfTheReviewWindow) {
  struct Case {
    QStringList args;
    const char* book;
    const char* title;
    int count;
  } cases[] = {
      {{"7b0", "New Concept English", "120"}, "7b0", "New Concept English", 120},
      {{"zj我的 书", "我的 书", "35"}, "zj我的", "我的 ", 0},  // a blank in a user book's id is the old form
      {{"zjmybook", "mybook", "35"}, "zjmybook", "mybook", 35},
      {{"1b3", "大学 英语 四级", "7"}, "1b3", "大学 英语 四级", 7},
      {{"7b0", "New", "Concept", "English", "120"}, "7b0", "New Concept English ", 120},  // split by a shell
      {{"zjmybook", "35"}, "zjmybook", "mybook ", 35},
  };
  for (const Case& c : cases) {
    const CommandLine cl = parseArguments(c.args);
    EXPECT_FALSE(cl.empty);
    EXPECT_EQ(cl.book, QString::fromUtf8(c.book)) << c.args.join('|').toStdString();
    EXPECT_EQ(cl.title, QString::fromUtf8(c.title)) << c.args.join('|').toStdString();
    EXPECT_EQ(cl.count, c.count) << c.args.join('|').toStdString();
  }
  EXPECT_TRUE(parseArguments({}).empty);
  // The position counts from 1: the last blank of "a b c" sits at index 3 and gives 4, and no
  // blank gives -1.
  EXPECT_EQ(FindLastSubstrInStr(QStringLiteral("a b c"), QStringLiteral(" ")), 4);
  EXPECT_EQ(FindLastSubstrInStr(QStringLiteral("abc"), QStringLiteral(" ")), -1);
}

void put(const char* key, const char* value) {
  lexor::settings().set(texts::kApp, texts::kSection, QString::fromUtf8(key), QString::fromUtf8(value));
}
QString stored(const QString& key) { return lexor::settings().get(texts::kApp, texts::kSection, key, "<none>"); }

TEST(Settings, FirstRunDefaults) {
  const FlasherSettings s = LoadSettings(QStringLiteral("7b0"), {1024, 768});
  EXPECT_EQ(s.Position, 2);
  EXPECT_EQ(s.DefaultFormx, 0);
  EXPECT_EQ(s.DefaultFormy, 0);
  EXPECT_EQ(s.Frame, -1);
  EXPECT_EQ(s.Topmost, -1);
  EXPECT_EQ(s.StayTime, 2000);
  EXPECT_EQ(s.FontName, QStringLiteral("宋体"));
  EXPECT_EQ(s.FontSize, 14);
  EXPECT_EQ(s.FontBold, 1);
  EXPECT_EQ(s.ColorPair, 20);
  EXPECT_EQ(s.DispDegree, 1);
  EXPECT_EQ(s.TwoLines, -1);
  EXPECT_EQ(s.Sound, -1);
  EXPECT_EQ(s.StartupMode, 0);
  EXPECT_EQ(s.LoopInTurn, -1);
  EXPECT_EQ(s.DispProgress, 0);
  EXPECT_TRUE(ShowTipsAtStartup());
}

// The limits follow the screen: 1024 pixels at 15 twips make 15360 twips, less 600 leaves 14760,
// so 20000 goes back to 0 while 14000 stays; 768 rows give 11520 - 600 = 10920, which stays. Keys
// written by earlier cases stay in the store for later ones.
TEST(Settings, CorrectionsOnReading) {
  struct Case {
    const char* key;
    const char* value;
    int FlasherSettings::*field;
    int want;
  } cases[] = {
      {"DefaultFormx", "20000", &FlasherSettings::DefaultFormx, 0},  // beyond 15360 - 600 twips
      {"DefaultFormx", "14000", &FlasherSettings::DefaultFormx, 14000},
      {"DefaultFormy", "-300", &FlasherSettings::DefaultFormy, 0},
      {"DefaultFormy", "10920", &FlasherSettings::DefaultFormy, 10920},
      {"ColorPair", "23", &FlasherSettings::ColorPair, 22},
      {"ColorPair", "-4", &FlasherSettings::ColorPair, 0},
      {"ColorPair", "7", &FlasherSettings::ColorPair, 7},
      {"StayTime", "10", &FlasherSettings::StayTime, 1000},
      {"StayTime", "abc", &FlasherSettings::StayTime, 2000},
      {"7b0StartWordNo", "70", &FlasherSettings::StartWordNo, 70},
  };
  for (const Case& c : cases) {
    put(c.key, c.value);
    EXPECT_EQ(LoadSettings(QStringLiteral("7b0"), {1024, 768}).*c.field, c.want) << c.key << "=" << c.value;
  }
}

// StartupMode, left out by SaveSettings, reaches the store only through SaveStartupMode; the word
// number is kept under the book's name followed by "StartWordNo".
TEST(Settings, SavedKeysAndTheBookKey) {
  FlasherSettings s;
  s.DispProgress = 1;
  s.StartWordNo = 35;
  s.StartupMode = 1;  // written only by its dialog
  SaveSettings(s, QStringLiteral("note3"));
  EXPECT_EQ(stored(QStringLiteral("DispProgress")), QStringLiteral("1"));
  EXPECT_EQ(stored(QStringLiteral("note3StartWordNo")), QStringLiteral("35"));
  EXPECT_EQ(stored(QStringLiteral("StartupMode")), QStringLiteral("<none>"));
  EXPECT_EQ(stored(QStringLiteral("FontName")), QStringLiteral("宋体"));
  SaveStartupMode(1);
  EXPECT_EQ(LoadSettings(QStringLiteral("note3"), {1024, 768}).StartupMode, 1);
  SetShowTipsAtStartup(false);
  EXPECT_FALSE(ShowTipsAtStartup());
}

}  // namespace
}  // namespace tidelex
