/*
 * Drives FlashCycle without real timers: RecordingView notes each request the cycle makes of the
 * window, and the test calls waitTick and wordTick itself. The fixture holds a five-word book in
 * memory with degrees w % 3, a group list over words 0..4 and Running at -1, so the tests can
 * check tick counts, words shown and the texts set.
 */
#include "flasher/cycle.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace tidelex {
namespace {

// Records what the cycle asks of the window; the test is the tick driver.
struct RecordingView final : ICycleView {
  void startWordTimer(int ms) override {
    wordTimer = true;
    interval = ms;
    ++starts;
  }
  void stopWordTimer() override { wordTimer = false; }
  void startWaitTimer() override { waitTimer = true; }
  void stopWaitTimer() override { waitTimer = false; }
  bool minimised() const override { return isMinimised; }
  void setWordProgress(const QString& t) override { progress << t; }
  void setWholeProgress(const QString& t) override { whole = t; }
  void setDegreeText(const QString& t) override { degree = t; }
  void setRangeTip(const QString& t) override { tip = t; }
  void drawDelayedExplanation() override { explainedAt << ticks; }
  void showNewWord() override { ++words; }
  bool wordTimer = false, waitTimer = false, isMinimised = false;
  int interval = 0, starts = 0, words = 0, ticks = 0;
  QStringList progress;
  QList<int> explainedAt;
  QString whole, degree, tip;
};

class Cycle : public ::testing::Test {
 public:
  void SetUp() override {
    // Word w's tag sits at index 100 + w and its library position is 500 + w.
    lists.WordTags.assign(100 + 5 + 1, 0);
    for (int w = 0; w < 5; ++w) {
      lists.WordTags[100 + w] = w % 3;
      lists.BookIndex.push_back(500 + w);
    }
    lists.BookWordCount = 5;
    lists.ListByGroup = 1;
    lists.EndWordNo = 4;
    lists.BuildListByRange(0);
    cycle.Running = -1;
  }
  void tick() {
    ++view.ticks;
    cycle.wordTick();
  }
  WordLists lists;
  RecordingView view;
  FlashCycle cycle{lists, view};
};

// The word timer starts on the tenth wait tick and counts one tick at once, taking the count from
// 20 to 21; nine word ticks more reach 30, where the first word is shown.
TEST_F(Cycle, StartDelayThenNineTicksToTheFirstWord) {
  cycle.begin();
  EXPECT_TRUE(view.waitTimer);
  for (int i = 0; i < 9; ++i) cycle.waitTick();
  EXPECT_FALSE(view.wordTimer);
  cycle.waitTick();  // the tenth: timer on, one tick at once (20 -> 21)
  EXPECT_TRUE(view.wordTimer);
  EXPECT_FALSE(view.waitTimer);
  EXPECT_EQ(view.interval, 66);
  EXPECT_EQ(cycle.TickCount, 21);
  EXPECT_EQ(view.words, 0);
  for (int i = 0; i < 8; ++i) tick();
  EXPECT_EQ(view.words, 0);
  tick();
  EXPECT_EQ(view.words, 1);
  EXPECT_EQ(view.whole, QStringLiteral("5"));
  EXPECT_EQ(view.degree, QStringLiteral("0"));
  EXPECT_EQ(view.tip, QStringLiteral("用户：, ,  第1组到第1组, 陌生程度 0-5, 共5词,当前是第1词"));
}

// With DelayMean -1 the explanation is drawn at tick 20 of the 30, and the progress rises 20% at a
// time; started at count 0, the cycle shows one word for every 30 ticks.
TEST_F(Cycle, ThirtyTicksAWordWithProgressAndTheDelayedExplanation) {
  cycle.DelayMean = -1;
  cycle.TickCount = 0;
  cycle.ShowingWords = 1;
  for (int i = 0; i < 30; ++i) tick();
  EXPECT_EQ(view.progress, (QStringList{"20%", "40%", "60%", "80%", "100%"}));
  EXPECT_EQ(view.explainedAt, QList<int>{20});
  EXPECT_EQ(view.words, 1);
  for (int i = 0; i < 30; ++i) tick();
  EXPECT_EQ(view.words, 2);
  cycle.DispDegree = 0;
  cycle.changeWordNow();
  EXPECT_EQ(view.degree, QString());
}

// All four pairs fit StayTime / 30 in whole milliseconds: 2000 / 30 gives 66, and 1500 / 30 gives
// 50.
TEST_F(Cycle, IntervalsOfTheStayTimes) {
  for (auto [stay, ms] : {std::pair{2000, 66}, {1000, 33}, {10000, 333}, {1500, 50}}) {
    cycle.StayTime = stay;
    EXPECT_EQ(cycle.interval(), ms);
  }
}

// The sixth change, after all five words, ends the pass: the timer is started again, the cursor
// goes back to -1 and the count to 21, so nine ticks reach 30 and show entry 0.
TEST_F(Cycle, PassEndRestartsTheTimerAndTheNextPassBeginsNineTicksLater) {
  cycle.startTimer();
  for (int i = 0; i < 5; ++i) cycle.changeWordNow();
  EXPECT_EQ(view.words, 5);
  const int starts = view.starts;
  cycle.changeWordNow();  // ends the pass: count 20, then 21
  EXPECT_EQ(view.starts, starts + 1);
  EXPECT_EQ(cycle.TickCount, 21);
  EXPECT_EQ(lists.ListCursor, -1);
  for (int i = 0; i < 9; ++i) tick();
  EXPECT_EQ(view.words, 6);
  EXPECT_EQ(lists.ListCursor, 0);
}

// Under the pause flag the step keys still show words while the timer stays off: next, next,
// previous makes three words shown and puts the cursor back at 0.
TEST_F(Cycle, HotKeysPauseHideShowAndStep) {
  cycle.startTimer();
  cycle.keyDown(19);  // Pause
  EXPECT_EQ(cycle.Paused, -1);
  EXPECT_FALSE(view.wordTimer);
  cycle.keyDown(39);  // next word while paused: shown, timer stays off
  EXPECT_EQ(view.words, 1);
  EXPECT_FALSE(view.wordTimer);
  cycle.keyDown(39);
  cycle.keyDown(37);  // previous
  EXPECT_EQ(lists.ListCursor, 0);
  EXPECT_EQ(view.words, 3);
  cycle.keyDown(37);  // at the first word: nothing
  EXPECT_EQ(view.words, 3);
  // Ctrl+F11 twice while paused: flashing runs again, the flag stays.
  cycle.keyDown(113);
  cycle.keyDown(114);
  EXPECT_TRUE(view.wordTimer);
  EXPECT_EQ(cycle.Paused, -1);
  cycle.keyDown(19);  // only clears the flag
  EXPECT_EQ(cycle.Paused, 0);
  EXPECT_TRUE(view.wordTimer);
  cycle.keyDown(19);
  EXPECT_FALSE(view.wordTimer);
}

// The unary plus turns each lambda into a plain function pointer, so all three share one type.
// Assigning a fresh RecordingView keeps the cycle's reference to view valid, and a count of 29
// means that one tick would otherwise change the word.
TEST_F(Cycle, NothingHappensWithoutAListWhileMinimisedOrAfterUnload) {
  for (auto setup : {+[](Cycle* c) { c->lists.ListCount = 0; }, +[](Cycle* c) { c->view.isMinimised = true; },
                     +[](Cycle* c) { c->cycle.Running = 0; }}) {
    SetUp();
    view = RecordingView{};
    setup(this);
    cycle.TickCount = 29;
    cycle.keyDown(39);
    tick();
    EXPECT_EQ(view.words, 0);
    EXPECT_EQ(cycle.TickCount, 29);
  }
}

}  // namespace
}  // namespace tidelex
