// The timed-browsing cycle driven by a fake word timer (milliseconds advanced
// by the test) and a fake speech service whose sounds end when the test says.
#include "main/review/browselogic.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/pagelogic.h"
#include "main/shell/lexorglobals.h"

#include <gtest/gtest.h>

namespace lexmain::test {
namespace {

constexpr int kToday = 45000;

class FakeBrowseHost final : public BrowseHost {
 public:
  void startTimer() override {
    running = true;
    elapsed = 0;
  }
  void stopTimer() override { running = false; }
  void setTimerInterval(int ms) override { interval = ms; }
  void speak(const QString& word) override { spoken << word; }
  QString wordAt(int pos) override { return QStringLiteral("w%1").arg(pos); }
  void wordShown() override { shown << machine->shownWord(); }
  void showMeaning() override { ++meanings; }
  void saveNoteIfEdited() override { ++noteChecks; }
  bool askRestart() override {
    ++asked;
    panelsWhenAsked = panels;
    return restartAnswer;
  }
  void closeWindow() override {
    ++closed;
    machine->close();
  }
  void pageMarked(int pages) override { marked.push_back(pages); }
  // What the status panels 1 and 2 read: written only when the window is told.
  void statusChanged() override { panels = {machine->statusText(1), machine->statusText(2)}; }
  int today() override { return kToday; }

  // The clock: the timer fires every `interval` ms while it runs; a start
  // begins its countdown afresh.
  void advance(int ms) {
    for (int t = 0; t < ms; ++t) {
      if (!running) continue;
      if (++elapsed >= interval) {
        elapsed = 0;
        machine->tick();
      }
    }
  }

  BrowseMachine* machine = nullptr;
  bool running = false;
  int interval = 0;
  int elapsed = 0;
  QStringList spoken;
  QStringList shown;
  int meanings = 0;
  int noteChecks = 0;
  int asked = 0;
  QStringList panels;
  QStringList panelsWhenAsked;
  bool restartAnswer = false;
  int closed = 0;
  std::vector<int> marked;
};

class BrowseLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    auto& g = globals();
    // A book of 21 words at library positions 1000 + k; tags all degree 0.
    for (int k = 0; k < 21; ++k) g.BookIndex.push_back(1000 + k);
    g.WordTags.assign(corvex::kTagHeaderLongs + 21, 0);
    g.PageTags.assign(3, PageRecord{});
    for (auto& p : g.PageTags) p[9] = 1;
  }
  void TearDown() override { resetGlobals(); }

  BrowseMachine& start(BrowseMachine::Source source, int words, int first, BrowseSettings s = quiet()) {
    m = std::make_unique<BrowseMachine>(host, source, words, first, s);
    host.machine = m.get();
    m->open();
    return *m;
  }
  static BrowseSettings quiet() {
    BrowseSettings s;
    s.noSound = true;
    return s;
  }
  int degreeOf(int word) const {
    return corvex::vcGetPriority(globals().WordTags[corvex::kTagHeaderLongs + static_cast<std::size_t>(word)]);
  }

  FakeBrowseHost host;
  std::unique_ptr<BrowseMachine> m;
};

TEST_F(BrowseLogicTest, ARunShowsItsWordsEveryThreeTicksThenAsksAndNoCloses) {
  globals().WordList = {5, 3, 9};
  BrowseMachine& b = start(BrowseMachine::Source::List, 3, 0);
  EXPECT_EQ(host.interval, 1333);
  EXPECT_EQ(b.statusText(3), QStringLiteral("浏览速度：4 秒/词"));
  EXPECT_EQ(b.statusText(4), QStringLiteral("朗读次数：1 次"));
  host.advance(1332);
  EXPECT_TRUE(host.shown.isEmpty());
  host.advance(1);  // the first tick steps from phase 2 into 3
  EXPECT_EQ(host.shown, (QStringList{"w1005"}));
  EXPECT_EQ(b.statusText(1), QStringLiteral("已浏览  1 词"));
  EXPECT_EQ(b.statusText(2), QStringLiteral("还有  2 词"));
  host.advance(3 * 1333 - 1);
  EXPECT_EQ(host.shown.size(), 1);
  host.advance(1);
  host.advance(3 * 1333);
  EXPECT_EQ(host.shown, (QStringList{"w1005", "w1003", "w1009"}));
  EXPECT_EQ(b.recentWords(), (std::array<std::int32_t, 5>{-1, -1, 1005, 1003, 1009}));
  EXPECT_EQ(host.asked, 0);
  host.advance(3 * 1333);
  EXPECT_EQ(host.asked, 1);
  // While the question is asked the panels still count the run just ended.
  EXPECT_EQ(host.panelsWhenAsked, (QStringList{"已浏览  3 词", "还有  0 词"}));
  EXPECT_EQ(host.closed, 1);
  EXPECT_FALSE(b.isOpen());
  EXPECT_FALSE(host.running);
  EXPECT_EQ(host.shown.size(), 3);
  // The note of each word left was checked, not at the first switch; once more at closing.
  EXPECT_EQ(host.noteChecks, 3 + 1);
  // List order never touches the page tags.
  for (const auto& p : globals().PageTags) EXPECT_EQ(pageState(p), 1);
}

TEST_F(BrowseLogicTest, YesOrTheAutoLoopRestartsWithTheFirstWordOnTheNextTick) {
  for (const bool autoLoop : {false, true}) {
    host = FakeBrowseHost{};
    globals().WordList = {2, 4};
    BrowseSettings s = quiet();
    s.autoLoop = autoLoop;
    host.restartAnswer = true;
    BrowseMachine& b = start(BrowseMachine::Source::List, 2, 0, s);
    host.advance(1333 + 2 * 3 * 1333);  // two words, then the end of the run
    EXPECT_EQ(host.asked, autoLoop ? 0 : 1);
    EXPECT_EQ(b.runIndex(), -1);
    EXPECT_EQ(b.shownCount(), 0);
    // Degree keys between the restart and the next word change nothing.
    b.setDegree(4);
    EXPECT_EQ(degreeOf(4), 0);
    host.advance(1333);
    EXPECT_EQ(host.shown, (QStringList{"w1002", "w1004", "w1002"})) << autoLoop;
    EXPECT_TRUE(b.isOpen());
  }
}

TEST_F(BrowseLogicTest, BookOrderMarksOnlyUnlearnedPagesAtTheirFirstWord) {
  auto& g = globals();
  g.PageTags[1][9] = 2;  // learned already
  g.NewLearnedPages = 4;
  BrowseMachine& b = start(BrowseMachine::Source::BookOrder, 14, 7);
  host.advance(1333);
  EXPECT_EQ(host.shown, (QStringList{"w1007"}));
  EXPECT_EQ(pageState(g.PageTags[1]), 2);
  EXPECT_TRUE(host.marked.empty());
  host.advance(7 * 3 * 1333);
  EXPECT_EQ(host.shown.last(), QStringLiteral("w1014"));
  EXPECT_EQ(pageState(g.PageTags[2]), 3);
  EXPECT_EQ(corvex::vcGetPageLearnDate(toPageTag(g.PageTags[2])), kToday);
  EXPECT_EQ(host.marked, (std::vector<int>{5}));
  EXPECT_EQ(g.NewLearnedPages, 5);
  EXPECT_EQ(pageState(g.PageTags[0]), 1);
  // Stepping back onto the first word of that page finds it marked already.
  host.advance(1);
  EXPECT_TRUE(b.previous());
  EXPECT_EQ(host.shown.last(), QStringLiteral("w1013"));
  b.next();
  EXPECT_EQ(host.shown.last(), QStringLiteral("w1014"));
  EXPECT_EQ(host.marked.size(), 1u);
}

TEST_F(BrowseLogicTest, SpeedStepsStopAtTheirBoundsAndAdjustTheTimerStepByStep) {
  BrowseMachine& b = start(BrowseMachine::Source::BookOrder, 7, 0);
  b.slower();
  EXPECT_EQ(b.statusText(3), QStringLiteral("浏览速度：4.5 秒/词"));
  EXPECT_EQ(host.interval, 1500);  // 1333 + 166.67, rounded
  b.faster();
  b.faster();
  EXPECT_EQ(b.statusText(3), QStringLiteral("浏览速度：3.5 秒/词"));
  EXPECT_EQ(host.interval, 1500 - 166 - 166);
  for (int i = 0; i < 10; ++i) b.faster();
  EXPECT_EQ(b.browseInterval(), 1500);
  const int fastest = host.interval;
  b.faster();
  EXPECT_EQ(host.interval, fastest);
  for (int i = 0; i < 100; ++i) b.slower();
  EXPECT_EQ(b.browseInterval(), 30000);
  EXPECT_EQ(b.statusText(3), QStringLiteral("浏览速度：30 秒/词"));
  // A stored speed outside the bounds is brought back into them.
  BrowseSettings wild = quiet();
  wild.browseInterval = 0;
  BrowseMachine zero(host, BrowseMachine::Source::List, 1, 0, wild);
  EXPECT_EQ(zero.browseInterval(), 1500);
  EXPECT_EQ(zero.timerInterval(), 500);
}

TEST_F(BrowseLogicTest, ReadTimesCycleAndEachWordIsSpokenThatOftenWhileTheTimerWaits) {
  EXPECT_EQ(nextReadTimes(8), 1);
  EXPECT_EQ(nextReadTimes(3), 4);
  BrowseSettings s;
  s.readTimes = 3;
  globals().WordList = {1, 2};
  BrowseMachine& b = start(BrowseMachine::Source::List, 2, 0, s);
  host.advance(1333);
  EXPECT_EQ(host.spoken, (QStringList{"w1001"}));
  EXPECT_FALSE(host.running);
  host.advance(20000);  // nothing moves while the word is spoken
  EXPECT_EQ(host.shown.size(), 1);
  b.speechDone();
  b.speechDone();
  EXPECT_EQ(host.spoken.size(), 3);
  EXPECT_FALSE(host.running);
  b.speechDone();
  EXPECT_TRUE(host.running);
  host.advance(3 * 1333);
  EXPECT_EQ(host.shown, (QStringList{"w1001", "w1002"}));
  // PgDn during a speech skips the remaining repetitions; the next word comes with the next tick.
  b.next();
  EXPECT_EQ(host.shown.size(), 2);
  b.speechDone();
  EXPECT_EQ(host.spoken.size(), 4);
  host.advance(1333);
  EXPECT_EQ(host.asked, 1);
  b.setReadTimes(9);
  EXPECT_EQ(b.readTimes(), 8);
}

TEST_F(BrowseLogicTest, WithoutSoundEveryWordLastsExactlyThreeTicks) {
  BrowseMachine& b = start(BrowseMachine::Source::BookOrder, 5, 0);
  host.advance(1333);
  for (int word = 2; word <= 4; ++word) {
    host.advance(3 * 1333 - 1);
    EXPECT_EQ(host.shown.size(), word - 1);
    host.advance(1);
    EXPECT_EQ(host.shown.size(), word);
    EXPECT_TRUE(host.running);
  }
  EXPECT_TRUE(host.spoken.isEmpty());
  EXPECT_TRUE(b.isOpen());
}

TEST_F(BrowseLogicTest, EscapeDuringSpeechClosesAndNeverPlaysTheRestOrRestartsTheTimer) {
  BrowseSettings s;
  s.readTimes = 4;
  BrowseMachine& b = start(BrowseMachine::Source::BookOrder, 7, 0, s);
  b.startStep();  // the start timer's second
  EXPECT_EQ(host.spoken, (QStringList{"w1000"}));
  b.close();
  EXPECT_FALSE(b.isOpen());
  EXPECT_EQ(host.noteChecks, 1);
  b.speechDone();  // the sound that was playing ends after the close
  EXPECT_EQ(host.spoken.size(), 1);
  EXPECT_FALSE(host.running);
  b.tick();
  b.next();
  b.startStep();
  host.advance(100000);
  EXPECT_EQ(host.shown.size(), 1);
  EXPECT_EQ(host.spoken.size(), 1);
  b.close();
  EXPECT_EQ(host.noteChecks, 1);
}

TEST_F(BrowseLogicTest, PauseHoldsAcrossACardDropAndSteppingWhilePaused) {
  BrowseMachine& b = start(BrowseMachine::Source::BookOrder, 7, 0);
  host.advance(1333);
  b.togglePause();
  EXPECT_TRUE(b.paused());
  EXPECT_FALSE(host.running);
  b.beginCardAction();
  b.endCardAction();
  EXPECT_FALSE(host.running);
  EXPECT_TRUE(b.paused());
  b.next();
  EXPECT_EQ(host.shown.size(), 2);
  EXPECT_FALSE(host.running);
  // Without a pause the card drop halts the timer only while it is handled.
  b.togglePause();
  EXPECT_TRUE(host.running);
  b.beginCardAction();
  EXPECT_FALSE(host.running);
  b.endCardAction();
  EXPECT_TRUE(host.running);
}

TEST_F(BrowseLogicTest, PauseDuringSpeechKeepsTheTimerStoppedAfterIt) {
  BrowseSettings s;
  BrowseMachine& b = start(BrowseMachine::Source::BookOrder, 7, 0, s);
  host.advance(1333);
  ASSERT_TRUE(b.speaking());
  b.togglePause();
  b.speechDone();
  EXPECT_FALSE(host.running);
  b.togglePause();
  EXPECT_TRUE(host.running);
}

TEST_F(BrowseLogicTest, DegreesChangeOnlyOnAShownWordAndStayWithinZeroToFive) {
  BrowseMachine& b = start(BrowseMachine::Source::BookOrder, 7, 0);
  b.raiseDegree();
  b.setDegree(3);
  EXPECT_EQ(degreeOf(0), 0);
  host.advance(1333);
  b.lowerDegree();
  EXPECT_EQ(b.curDegree(), 0);
  b.setDegree(2);
  b.raiseDegree();
  EXPECT_EQ(degreeOf(0), 3);
  b.setDegree(5);
  b.raiseDegree();
  EXPECT_EQ(degreeOf(0), 5);
  b.setDegree(7);
  EXPECT_EQ(degreeOf(0), 5);
}

TEST_F(BrowseLogicTest, PreviousNeedsAWordBeforeAndCountsOneWordFewer) {
  BrowseMachine& b = start(BrowseMachine::Source::BookOrder, 7, 0);
  host.advance(1333);
  EXPECT_FALSE(b.previous());
  EXPECT_EQ(host.shown.size(), 1);
  host.advance(3 * 1333);
  host.advance(3 * 1333);
  EXPECT_EQ(b.statusText(1), QStringLiteral("已浏览  3 词"));
  EXPECT_TRUE(b.previous());
  EXPECT_EQ(host.shown.last(), QStringLiteral("w1001"));
  EXPECT_EQ(b.statusText(1), QStringLiteral("已浏览  2 词"));
  EXPECT_EQ(b.statusText(2), QStringLiteral("还有  5 词"));
}

TEST_F(BrowseLogicTest, TheDelayFlagDrawsTheMeaningOnTheSecondTickAfterTheWord) {
  BrowseMachine& b = start(BrowseMachine::Source::BookOrder, 7, 0);
  b.setDelay(true);
  host.advance(1333);
  EXPECT_EQ(host.meanings, 0);
  host.advance(1333);
  EXPECT_EQ(host.meanings, 0);
  host.advance(1333);
  EXPECT_EQ(host.meanings, 1);
  b.setDelay(false);  // releasing the button shows it at once
  EXPECT_EQ(host.meanings, 2);
}

}  // namespace
}  // namespace lexmain::test
