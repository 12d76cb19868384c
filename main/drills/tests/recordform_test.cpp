/*
 * Tests the tape window, which reads each word of the range aloud one or more times at a set pace
 * per word. The first test checks the interval helpers against a table. The rest drive RecordForm
 * on a simulated clock: TapeTest routes the form's scheduled steps and the sound service's wait
 * into one integer clock, `now`. runUntil replays timer ticks and scheduled steps in time order,
 * and noteWord logs the time whenever WordsDone changes. Tests then compare the times of readings
 * and of word changes with expected lists.
 */
#include "main/drills/recordform.h"

#include "main/drills/tapeinterval.h"
#include "main/learning/pageformwidgets.h"
#include "pronunciationfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <climits>
#include <map>

namespace lexmain::test {
namespace {

using lexor::test::testServices;

TEST(TapeInterval, TextsAndBounds) {
  struct Case {
    int ms;
    QString text;
    int up, down, period;
  };
  // Up adds 500 ms, capped at 30000, and down takes 500 off. The timer period is a third of the
  // interval, truncated, so 500 gives 166. The text drops a leading zero, as in ".5".
  const Case cases[] = {
      {4000, "4 秒/词", 4500, 3500, 1333}, {4500, "4.5 秒/词", 5000, 4000, 1500},
      {500, ".5 秒/词", 1000, 500, 166},   {30000, "30 秒/词", 30000, 29500, 10000},
      {1500, "1.5 秒/词", 2000, 1000, 500},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(intervalText(c.ms), c.text) << c.ms;
    EXPECT_EQ(intervalUp(c.ms), c.up) << c.ms;
    EXPECT_EQ(intervalDown(c.ms), c.down) << c.ms;
    EXPECT_EQ(tapeTimerPeriod(c.ms), c.period) << c.ms;
  }
  // Empty or non-numeric text falls back to 4000. Spaces are trimmed and a fraction is cut, so
  // "2500.4" gives 2500. Zero and negatives rise to 500, and "1e12" comes out as 30000.
  for (auto [text, ms] : std::vector<std::pair<QString, int>>{
           {"", 4000}, {"abc", 4000}, {" 6000 ", 6000}, {"2500.4", 2500}, {"0", 500}, {"-7", 500}, {"1e12", 30000}})
    EXPECT_EQ(intervalFromSetting(text), ms) << text.toStdString();
}

// A clock of its own: the window's ticks come at its period, the steps it
// schedules at their time, and a voice takes `voiceMs` to play.
class TapeTest : public PronunciationTest {
 protected:
  void start(int intervalMs, int readTimes, int voiceMs = 800) {
    SaveUserSettingForTest("RecordInterval", QString::number(intervalMs));
    // The setting holds one less than the number of readings, which is why a stored 1 selects
    // combo index 1 for two readings.
    SaveUserSettingForTest("RecordReadTimes", QString::number(readTimes - 1));
    form = std::make_unique<RecordForm>();
    form->show();
    // Delayed steps of the form land in `due` at now + ms instead of on a real timer, so only
    // runUntil runs them.
    form->schedule = [this](int ms, std::function<void()> fn) { due.emplace(now + ms, std::move(fn)); };
    // Each reading records its start time, then advances the clock by voiceMs through a nested
    // runUntil. Ticks and steps due during the voice therefore fire while the sound is still
    // "playing".
    testServices().sound->whileWaiting = [this, voiceMs] {
      readings.push_back(now);
      if (onReading) onReading(int(readings.size()));
      runUntil(now + voiceMs);
    };
  }
  static void SaveUserSettingForTest(const QString& key, const QString& value) {
    lexor::settings().set("lexor2003", globals().UserDir, key, value);
  }
  void runUntil(int t) {
    for (;;) {
      // A stopped timer forgets its pending tick. Once restarted, its first tick comes one full
      // interval after the current time.
      if (!form->TimerBrowse->isActive()) nextTick = -1;
      else if (nextTick < 0) nextTick = now + form->TimerBrowse->interval();
      const int tick = nextTick >= 0 ? nextTick : INT_MAX;
      const int job = due.empty() ? INT_MAX : due.begin()->first;
      const int at = std::min(tick, job);
      if (at > t) break;
      now = at;
      // On a tie, the scheduled step runs before the tick.
      if (job <= tick) {
        auto fn = std::move(due.begin()->second);
        due.erase(due.begin());
        fn();
      } else {
        nextTick += form->TimerBrowse->interval();
        form->TimerBrowse_Timer();
      }
      noteWord();
    }
    // Nested runs can leave now past t; otherwise the clock still reaches t even if nothing was
    // due.
    now = std::max(now, t);
  }
  void noteWord() {
    if (form->WordsDone != lastWords) wordTimes.push_back(now);
    lastWords = form->WordsDone;
  }

  std::unique_ptr<RecordForm> form;
  std::multimap<int, std::function<void()>> due;
  int now = 0, nextTick = -1, lastWords = 0;
  std::vector<int> readings, wordTimes;
  std::function<void(int reading)> onReading;
};

TEST_F(TapeTest, TheNextWordComesAtTheFirstTickAfterTheReadingAndTheInterval) {
  struct Case {
    int interval, readTimes, voice;
    std::vector<int> words, readings;
  };
  const Case cases[] = {
      // Reading shorter than the interval: a word every 3 ticks of 1000 ms.
      {3000, 1, 800, {1000, 4000, 7000}, {1000, 4000, 7000}},
      // Three readings with two half-second gaps take 3400 ms: the fourth
      // tick after the word finds it still read, the fifth moves on.
      {3000, 3, 800, {1000, 5000, 9000}, {1000, 2300, 3600, 5000, 6300, 7600, 9000, 10300, 11600}},
      // A reading that ends just after a tick waits for the next one.
      {1500, 1, 1100, {500, 2000, 3500}, {500, 2000, 3500}},
      {1500, 1, 1600, {500, 2500, 4500}, {500, 2500, 4500}},
  };
  for (const auto& c : cases) {
    makeVoicedBook(3);
    // Every case rebuilds the book, so all clock and log state is cleared. The libraries are
    // closed at the end of each pass, before the next makeVoicedBook reopens them.
    now = 0, nextTick = -1, lastWords = 0;
    readings.clear(), wordTimes.clear(), due.clear();
    start(c.interval, c.readTimes, c.voice);
    // The run stops one millisecond short of the advance that would follow the last word. For the
    // first case that is 7000 + 3000 - 1 = 9999, so the end message must not have appeared yet.
    runUntil(c.words.back() + c.interval - 1);
    EXPECT_EQ(wordTimes, c.words) << c.interval << " " << c.readTimes;
    EXPECT_EQ(readings, c.readings) << c.interval << " " << c.readTimes;
    EXPECT_EQ(form->pnCanSpeak->text(), kCanSpeak);
    EXPECT_TRUE(messagesShown().isEmpty());
    // The next advance after the last word ends the run.
    runUntil(now + c.interval + c.interval);
    EXPECT_EQ(messagesShown(), QStringList{kTapeEnd});
    EXPECT_FALSE(form->isVisible());
    testServices().messages->shown.clear();
    form.reset();
    corvex::vcClosePron();
    corvex::vcCloseBookLib();
  }
}

TEST_F(TapeTest, PauseDuringTheSecondReadingEndsItThere) {
  makeVoicedBook(3);
  start(3000, 3);
  onReading = [this](int n) {
    if (n == 2) form->btPause_Click();
  };
  runUntil(20000);
  EXPECT_EQ(readings, (std::vector<int>{1000, 2300}));
  EXPECT_EQ(wordTimes, std::vector<int>{1000});
  EXPECT_FALSE(form->TimerBrowse->isActive());
  EXPECT_EQ(form->btPause->text(), "&A 继续");
  EXPECT_EQ(form->pnCanSpeak->text(), kCanSpeak);
  EXPECT_TRUE(form->btReturn->isEnabled());
  // Going on: the clock runs again from now.
  form->btPause_Click();
  EXPECT_EQ(form->btPause->text(), "&A 暂停");
  runUntil(25000);
  // One tick had passed before the pause; two more bring the next word.
  EXPECT_EQ(wordTimes, (std::vector<int>{1000, 22000}));
}

TEST_F(TapeTest, NextStopsTheReadingWhilePageDownLetsItFinish) {
  struct Case {
    const char* name;
    std::function<void(RecordForm&)> press;
    std::vector<int> readings, words;
  };
  const Case cases[] = {
      // Next during the first reading: it ends after that reading (1800), the
      // next word comes with the first tick after it.
      {"next", [](RecordForm& f) { f.btNext_Click(); }, {1000, 2000, 3300, 4600}, {1000, 2000}},
      // Page Down: all three readings (to 4400), then the next tick.
      {"page down", [](RecordForm& f) { f.PageDown(); }, {1000, 2300, 3600, 5000}, {1000, 5000}},
  };
  for (const auto& c : cases) {
    makeVoicedBook(3);
    now = 0, nextTick = -1, lastWords = 0;
    readings.clear(), wordTimes.clear(), due.clear();
    start(3000, 3);
    // Capturing c by reference is fine here because onReading is cleared before the loop moves to
    // the next case.
    onReading = [&](int n) {
      if (n == 1) c.press(*form);
    };
    runUntil(5000);
    onReading = nullptr;
    EXPECT_EQ(readings, c.readings) << c.name;
    EXPECT_EQ(wordTimes, c.words) << c.name;
    form.reset();
    corvex::vcClosePron();
    corvex::vcCloseBookLib();
  }
}

TEST_F(TapeTest, EscapeDuringAReadingClosesAndLeavesNothingRunning) {
  makeVoicedBook(3);
  start(3000, 3);
  onReading = [this](int n) {
    if (n == 1) {
      EXPECT_FALSE(form->btReturn->isEnabled());
      key(form.get(), Qt::Key_Escape);
    }
  };
  runUntil(30000);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(readings, std::vector<int>{1000});
  EXPECT_EQ(wordTimes, std::vector<int>{1000});
  EXPECT_FALSE(form->TimerBrowse->isActive());
  EXPECT_TRUE(due.empty());
  EXPECT_EQ(form->Running, 0);
  // Closing with Escape still leaves the interval stored as it was chosen.
  EXPECT_EQ(lexor::settings().get("lexor2003", globals().UserDir, "RecordInterval"), "3000");
}

TEST_F(TapeTest, AnEmptyRangeEndsAtTheFirstTick) {
  makeVoicedBook(3);
  // With no words in range, the first tick ends the run at 1000 ms, a third of 3000, before
  // anything is read.
  globals().RangeWordCount = 0;
  start(3000, 1);
  runUntil(1000);
  EXPECT_EQ(messagesShown(), QStringList{kTapeEnd});
  EXPECT_TRUE(readings.empty());
}

TEST_F(TapeTest, LoadingShowsThePaceAndTheChoicesAreStored) {
  makeVoicedBook(5);
  start(4000, 2);
  // 4000 / 3 = 1333, and the combo shows index 1 for two readings.
  EXPECT_EQ(form->TimerBrowse->interval(), 1333);
  EXPECT_EQ(form->teInterval->text(), "4 秒/词");
  EXPECT_EQ(form->lbPercentage->text(), "还有  5 词");
  EXPECT_EQ(form->cbReadTimes->currentIndex(), 1);
  // Each press adds 500: 4000 + 8 × 500 = 8000, which gives a period of 8000 / 3 = 2666.
  for (int i = 0; i < 8; ++i) form->IntervalUp();
  EXPECT_EQ(form->IntervalMs, 8000);
  EXPECT_EQ(form->TimerBrowse->interval(), 2666);
  EXPECT_EQ(form->teInterval->text(), "8 秒/词");
  emit form->cbReadTimes->activated(4);
  EXPECT_EQ(lexor::settings().get("lexor2003", globals().UserDir, "RecordReadTimes"), "4");
  // The first tick at 2666 brings the first word, leaving 4 of 5 words.
  runUntil(2666);
  EXPECT_EQ(form->lbPercentage->text(), "还有  4 词");
  EXPECT_EQ(form->pnBrowseDegree->text(), "陌生程度: 0");
  form->reject();
  // Rejecting the window stores the interval changed by the up presses.
  EXPECT_EQ(lexor::settings().get("lexor2003", globals().UserDir, "RecordInterval"), "8000");
}

}  // namespace
}  // namespace lexmain::test
