// The record popup and the follow-reading button hand their range to the
// pronunciation tools through the area commands; the tools themselves are
// tested in the drills area.
#include "main/learning/pagetoolbar.h"
#include "main/learning/recordexport.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "pagetoolbarhost.h"
#include "platform/testsupport/testservices.h"
#include "worddetailfixture.h"

#include <QAction>
#include <QMenu>

namespace lexmain::test {
namespace {

using lexor::test::testServices;

class RecordMenuTest : public LearnTest {
 protected:
  void SetUp() override {
    LearnTest::SetUp();
    // A 20-word book: page 2 holds words 14 to 19, the "14+6" in the expected log lines.
    loadNumberedBook(20);
    for (const char* key : {"WaveForm", "RecordForm", "RecordOpForm"})
      registerAreaCommand(key, [this, key] {
        const auto& g = globals();
        // One line for each run: tool key, word-list source, first word position, word count and
        // RecordToCd.
        ran << QStringLiteral("%1 %2 %3+%4 cd=%5")
                   .arg(key, g.WordListSource)
                   .arg(g.PageFirstPos)
                   .arg(g.RangeWordCount)
                   .arg(g.RecordToCd);
      });
  }
  void TearDown() override {
    clearAreaCommands();
    LearnTest::TearDown();
  }
  FakePageHost host;
  QStringList ran;
};

TEST_F(RecordMenuTest, CommandsRunTheirToolAfterTheRangeOrSayWhyNot) {
  struct Case {
    const char* name;
    std::function<void()> run;
    int audio, files;
    QString message;  // empty: the tool ran
    QString tool;
  };
  // Contrast needs both a sound device and sound files, tape needs the device, mp3 needs the
  // files, and CD runs with no device. Each run switches the source from "Review" to "NewWords".
  // RecordToCd stays -1 for contrast and tape and is set to 1 for CD and 0 for mp3.
  const Case cases[] = {
      {"contrast", [this] { Toolbar1_ButtonClick(host, "Contrast"); }, 1, 1, {}, "WaveForm NewWords 14+6 cd=-1"},
      {"contrast without sounds", [this] { Toolbar1_ButtonClick(host, "Contrast"); }, 1, 0,
       "跟读对比必须使用真人的单词发音。您的声卡驱动程序不对或没有放光盘，不能跟读对比。", {}},
      {"contrast without a device", [this] { Toolbar1_ButtonClick(host, "Contrast"); }, 0, 1,
       "跟读对比必须使用真人的单词发音。您的声卡驱动程序不对或没有放光盘，不能跟读对比。", {}},
      {"tape", [this] { muRecordTape_click(host); }, 1, 1, {}, "RecordForm NewWords 14+6 cd=-1"},
      {"tape without a device", [this] { muRecordTape_click(host); }, 0, 1, kNoTapeSound, {}},
      {"cd", [this] { muRecordCD_click(host); }, 0, 1, {}, "RecordOpForm NewWords 14+6 cd=1"},
      {"mp3", [this] { muRecordMp3_click(host); }, 0, 1, {}, "RecordOpForm NewWords 14+6 cd=0"},
      {"mp3 without sounds", [this] { muRecordMp3_click(host); }, 1, 0, kNoSoundFiles, {}},
  };
  // Every field a case could change is reset first, so each case runs alone.
  for (const auto& c : cases) {
    auto& g = globals();
    g.AudioReady = c.audio;
    g.SoundFilesReady = c.files;
    g.CurPage = 2;
    g.WordListSource = "Review";
    g.RecordToCd = -1;
    host.rangePages = 0;  // the last page: words 14 to 19
    host.calls.clear();
    ran.clear();
    testServices().messages->shown.clear();
    c.run();
    EXPECT_EQ(testServices().messages->texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message})
        << c.name;
    EXPECT_EQ(ran, c.tool.isEmpty() ? QStringList{} : QStringList{c.tool}) << c.name;
    // No range is asked for when the tool cannot run.
    EXPECT_EQ(host.calls.size(), c.tool.isEmpty() ? 0 : 1) << c.name;
  }
}

// The host cancels the range request, so none of the three actions reaches its tool.
TEST_F(RecordMenuTest, ACancelledRangeOpensNothing) {
  globals().AudioReady = globals().SoundFilesReady = 1;
  host.cancelRange = true;
  Toolbar1_ButtonClick(host, "Contrast");
  muRecordTape_click(host);
  muRecordCD_click(host);
  EXPECT_TRUE(ran.isEmpty());
}

// Each menu item and the Contrast key are enabled only while their tool command is registered;
// once the commands are cleared, a menu built afresh disables all three.
TEST_F(RecordMenuTest, ItemsFollowTheRegisteredTools) {
  std::unique_ptr<QMenu> menu(makeRecordMenu(host, nullptr));
  for (const char* item : {"muRecordTape", "muRecordCD", "muRecordMp3"})
    EXPECT_TRUE(menu->findChild<QAction*>(item)->isEnabled()) << item;
  EXPECT_TRUE(pageToolbarKeyAvailable("Contrast"));
  clearAreaCommands();
  menu.reset(makeRecordMenu(host, nullptr));
  for (const char* item : {"muRecordTape", "muRecordCD", "muRecordMp3"})
    EXPECT_FALSE(menu->findChild<QAction*>(item)->isEnabled()) << item;
  EXPECT_FALSE(pageToolbarKeyAvailable("Contrast"));
}

}  // namespace
}  // namespace lexmain::test
