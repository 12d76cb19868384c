/*
 * Checks the speech, window-lookup, page-opening and event-pump wrappers against the fake services
 * from testServices. The fakes record what was spoken, played or opened. They also expose switches
 * (ok, hasDevice, holdPlaying, result) that make the engine or device fail, or keep a sound
 * playing, so each test sets these before the call it checks.
 */
#include "common/speech.h"
#include "common/system.h"

#include "platform/services.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ktcomm;
using lexor::test::TempCwd;
using lexor::test::testServices;

TEST(Speech, SpeaksThroughTheSpeechAndSoundServices) {
  auto& t = testServices();
  EXPECT_EQ(vcInitTts(), 1);
  vcTtsSpeak("Hello world");
  // Text ends at its zero byte, and blank or empty text is not spoken, so only two phrases reach
  // the speech service and only two sounds are played.
  vcTtsSpeak(std::string("apple\0junk", 10));
  vcTtsSpeak("   ");
  vcTtsSpeak("");
  EXPECT_EQ(t.speech->spoken, (QStringList{QStringLiteral("Hello world"), QStringLiteral("apple")}));
  EXPECT_EQ(t.sound->played.size(), 2u);

  // Closing stops speech that is still playing.
  t.sound->holdPlaying = true;
  // With holdPlaying set, this sound stays marked as playing until something stops it, which lets
  // the next lines see vcCloseTts stop it.
  vcTtsSpeak("long sentence");
  EXPECT_TRUE(t.sound->playing);
  vcCloseTts();
  EXPECT_FALSE(t.sound->playing);

  // Without a speech engine nothing is played; without a sound device nothing breaks.
  t.speech->ok = false;
  // A failing engine makes vcInitTts return 0, and the played count stays at the three sounds from
  // before.
  EXPECT_EQ(vcInitTts(), 0);
  vcTtsSpeak("word");
  EXPECT_EQ(t.sound->played.size(), 3u);
  t.speech->ok = true;
  t.sound->hasDevice = false;
  vcTtsSpeak("word");
  EXPECT_EQ(t.sound->played.size(), 3u);
  vcCloseTts();
}

TEST(Speech, CloseLeavesOtherSoundsAlone) {
  auto& t = testServices();
  t.sound->holdPlaying = true;
  lexor::Pcm word;
  word.data.assign(100, 128);
  // vcCloseTts is expected to stop only its own speech, so a sound played directly through
  // soundOut keeps playing.
  lexor::soundOut().play(word);  // a recorded word, not speech
  vcCloseTts();
  EXPECT_TRUE(t.sound->playing);
}

TEST(System, FindWindowAndKind) {
  auto& t = testServices();
  t.processes->running << QStringLiteral("随风词窗口");
  EXPECT_NE(vcFindWindow("\xCB\xE6\xB7\xE7\xB4\xCA\xB4\xB0\xBF\xDA"), 0);  // "随风词窗口" in GBK
  EXPECT_EQ(vcFindWindow("Other"), 0);
  EXPECT_EQ(vcFindWindow(""), 0);
  EXPECT_NE(vcNtOr95(), 2);
}

TEST(System, HttpPageOpensPagesAndLocalFiles) {
  TempCwd cwd;
  QDir().mkpath(QStringLiteral("Doc"));
  lexor::test::writeBytes(QStringLiteral("Doc/Lexor2003Help.htm"), "<html/>");
  auto& t = testServices();
  struct Case {
    std::string target;
    QString opened;
  } cases[] = {
      {"http://www.example.org/a?b=1", QStringLiteral("http://www.example.org/a?b=1")},
      {"  www.example.org ", QStringLiteral("http://www.example.org")},
      {"mailto:help@example.org", QStringLiteral("mailto:help@example.org")},
      {cwd.path().toStdString() + "\\doc\\lexor2003help.htm#SelectDateHelp",
       cwd.path() + QStringLiteral("/Doc/Lexor2003Help.htm#SelectDateHelp")},
      {"doc\\LEXOR2003HELP.HTM", cwd.path() + QStringLiteral("/Doc/Lexor2003Help.htm")},
  };
  for (const auto& c : cases) {
    t.opener->opened.clear();
    EXPECT_NE(vcHttpPage(c.target), 0) << c.target;
    EXPECT_EQ(t.opener->opened, QStringList{c.opened}) << c.target;
  }
  t.opener->opened.clear();
  EXPECT_EQ(vcHttpPage("  "), 0);
  EXPECT_TRUE(t.opener->opened.isEmpty());
  // When the opener reports failure, vcHttpPage returns 0.
  t.opener->result = false;
  EXPECT_EQ(vcHttpPage("http://x.org"), 0);
}

TEST(System, DoEventsRunsWaitingEvents) {
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  // DoEvents runs the zero-delay timer already queued, so the flag is set by the time it returns.
  DoEvents();
  EXPECT_TRUE(ran);
}
