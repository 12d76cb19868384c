/*
 * Checks that the pronunciation commands are registered under their three keys, and that the
 * WaveForm and RecordForm dialogs have their timers running by the time they are exec'd. Each
 * queued handler answers one dialog in exec order, reads its timer and returns 0 to close it.
 */
#include "main/drills/pronunciationcommands.h"

#include "main/drills/recordform.h"
#include "main/drills/waveform.h"
#include "main/shell/areacommands.h"
#include "pronunciationfixture.h"

#include <QTimer>

namespace lexmain::test {
namespace {

using lexor::test::testServices;

class PronunciationCommandsTest : public PronunciationTest {
 protected:
  void TearDown() override {
    clearAreaCommands();
    PronunciationTest::TearDown();
  }
};

TEST_F(PronunciationCommandsTest, CommandsOpenTheToolsRunning) {
  makeVoicedBook(3);
  registerPronunciationCommands();
  for (const char* key : {"WaveForm", "RecordForm", "RecordOpForm"}) EXPECT_TRUE(hasAreaCommand(key)) << key;
  bool waveStarts = false, tapeRuns = false;
  // timerBegin must already be active when exec starts.
  testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
    // The first tick shows the first word.
    waveStarts = static_cast<WaveForm&>(d).timerBegin->isActive();
    return 0;
  });
  testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
    tapeRuns = static_cast<RecordForm&>(d).TimerBrowse->isActive();
    return 0;
  });
  ASSERT_TRUE(runAreaCommand("WaveForm"));
  ASSERT_TRUE(runAreaCommand("RecordForm"));
  EXPECT_EQ(testServices().dialogs->execed, (QStringList{"WaveForm", "RecordForm"}));
  EXPECT_TRUE(waveStarts);
  EXPECT_TRUE(tapeRuns);
}

}  // namespace
}  // namespace lexmain::test
