// The memory game's state machine: grades, dealing, clicks, the pause after a
// match, and the record decisions and texts.
#include "games/matchgame.h"

#include "platform/services.h"
#include "platform/testsupport/testservices.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

using lexgame::MatchGame;
using lexgame::MatchRecord;
using lexgame::RecordVerdict;
using Click = lexgame::MatchGame::Click;

namespace {

// Turns a UTF-8 literal into a QString, so the Chinese texts below compare directly with the
// QString results of the game functions.
QString u(const char* s) { return QString::fromUtf8(s); }

// Returns n consecutive ids from 100 upwards, e.g. words(3) gives {100, 101, 102}.
std::vector<std::int32_t> words(int n) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 100);
  return v;
}

// Runs the pause after a match to its end.
bool finishPause(MatchGame& g) {
  // over is passed by reference and updated on every tick, so the value returned is the one left
  // by the last of the kRevealTicks calls.
  bool over = false;
  for (int i = 0; i < lexgame::kRevealTicks; ++i) g.revealTick(over);
  return over;
}

// The cases show the rules. Grade 0 is always offered, grade 1 from 10 words, grade 2 from 15. A
// new game selects grade 1 when it is offered and 0 otherwise, so even 15 words start at grade 1.
TEST(MatchGame, GradesOfferedByWordCount) {
  struct Case {
    int words;
    bool mid, large;
    int selected;
  } cases[] = {{6, false, false, 0}, {9, false, false, 0}, {10, true, false, 1}, {14, true, false, 1}, {15, true, true, 1}};
  for (const Case& c : cases) {
    EXPECT_TRUE(MatchGame::gradeOffered(0, c.words));
    EXPECT_EQ(MatchGame::gradeOffered(1, c.words), c.mid) << c.words;
    EXPECT_EQ(MatchGame::gradeOffered(2, c.words), c.large) << c.words;
    EXPECT_EQ(MatchGame(c.words).grade(), c.selected) << c.words;
  }
  // For grades 0, 1 and 2 the last slot in play is 17, 23 and 29, and the count of in-play slots
  // always equals cards().
  MatchGame g(15);
  const int lastSlots[] = {17, 23, 29};
  for (int grade = 0; grade < 3; ++grade) {
    g.setGrade(grade);
    EXPECT_EQ(g.lastSlotInPlay(), lastSlots[grade]);
    int inPlay = 0;
    for (int s = 0; s < lexgame::kSlots; ++s) inPlay += g.inPlay(s);
    EXPECT_EQ(inPlay, g.cards());
  }
}

// Over 300 seeds per grade: slots out of play hold -1. Every pair index below cards()/2 sits in
// exactly two slots, and those two slots name each other as partners. Exactly one of the two is
// the word card.
TEST(MatchGame, DealingInvariantsOverManySeeds) {
  for (int grade = 0; grade < 3; ++grade) {
    for (int seed = 0; seed < 300; ++seed) {
      // Seeding the shared generator makes each deal repeatable, so a failing seed can be rerun.
      lexor::rng().seed(std::uint32_t(seed));
      auto list = words(20);
      MatchGame g(20);
      g.setGrade(grade);
      g.start(list);
      const int c = g.cards();
      std::map<int, std::vector<int>> slotsOfPair;
      for (int s = 0; s < lexgame::kSlots; ++s) {
        if (!g.inPlay(s)) {
          EXPECT_EQ(g.CardWord[std::size_t(s)], -1) << "slot " << s << " seed " << seed;
          continue;
        }
        ASSERT_NE(g.CardWord[std::size_t(s)], -1) << "slot " << s << " seed " << seed;
        slotsOfPair[g.CardWord[std::size_t(s)]].push_back(s);
      }
      // One entry per pair, so for example 12 cards give 6 distinct pair indexes.
      ASSERT_EQ(int(slotsOfPair.size()), c / 2);
      for (const auto& [pair, where] : slotsOfPair) {
        ASSERT_EQ(where.size(), 2u);
        EXPECT_LT(pair, c / 2);
        EXPECT_EQ(g.CardPartner[std::size_t(where[0])], where[1]);
        EXPECT_EQ(g.CardPartner[std::size_t(where[1])], where[0]);
        EXPECT_NE(g.CardIsWord[std::size_t(where[0])], g.CardIsWord[std::size_t(where[1])]);
      }
      // start may reorder the list it is given. Comparing sets checks that no id is lost or
      // duplicated.
      const auto all = words(20);
      EXPECT_EQ(std::set<int>(list.begin(), list.end()), std::set<int>(all.begin(), all.end()));
    }
  }
}

TEST(MatchGame, ClickRules) {
  lexor::rng().seed(7);
  auto list = words(6);
  MatchGame g(6);
  int previous = 0;
  // Before start every click is ignored and none is counted.
  EXPECT_EQ(g.click(0, previous), Click::Ignored);  // no game yet
  g.start(list);
  // other is the lowest slot after 0 that is not a's partner, so opening it after a gives a
  // mismatch.
  const int a = 0, partner = g.CardPartner[0];
  int other = 1;
  while (other == partner) ++other;
  EXPECT_EQ(g.click(a, previous), Click::Opened);
  // -1 here because no card was open before this click.
  EXPECT_EQ(previous, -1);
  EXPECT_EQ(g.click(a, previous), Click::Opened);  // the open card again: counted, stays open
  EXPECT_EQ(g.OpenCard, a);
  EXPECT_EQ(g.ClickCount, 2);
  // Opening a second card closes the first: previous reports a, and a turns face down.
  EXPECT_EQ(g.click(other, previous), Click::Opened);  // one card open at a time
  EXPECT_EQ(previous, a);
  EXPECT_FALSE(g.faceUp(a));
  EXPECT_TRUE(g.faceUp(other));
  EXPECT_EQ(g.click(a, previous), Click::Opened);
  // a followed by its partner gives a match, and both stay face up through the pause.
  EXPECT_EQ(g.click(partner, previous), Click::Matched);
  EXPECT_TRUE(g.faceUp(a));
  EXPECT_TRUE(g.faceUp(partner));
  EXPECT_EQ(g.click(other, previous), Click::Ignored);  // during the pause
  EXPECT_EQ(g.ClickCount, 5);
  bool over = false;
  // In this game the pause lasts five ticks: the first four return false and the fifth ends it.
  // That tick removes the pair and clears OpenCard. over stays false because cards remain.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(g.revealTick(over));
  EXPECT_TRUE(g.revealTick(over));
  EXPECT_FALSE(over);
  EXPECT_EQ(g.RemovedCount, 2);
  EXPECT_EQ(g.OpenCard, -1);
  EXPECT_EQ(g.click(a, previous), Click::Counted);  // a removed card counts and does nothing
  EXPECT_EQ(g.ClickCount, 6);
}

TEST(MatchGame, ClearingTheBoardEndsTheGameOnceAndAStoppedGameMakesNoRecordTest) {
  for (bool stopDuringLastPause : {false, true}) {
    lexor::rng().seed(3);
    auto list = words(6);
    MatchGame g(6);
    g.start(list);
    bool over = false;
    for (int s = 0; s < lexgame::kSlots; ++s) {
      // Slots out of play, and slots whose pair has already gone, are skipped, so each of the six
      // pairs is clicked once.
      if (!g.inPlay(s) || g.CardRemoved[std::size_t(s)]) continue;
      int previous;
      g.click(s, previous);
      g.click(g.CardPartner[std::size_t(s)], previous);
      // At 10 removed the sixth and last pair has just matched, so stop() falls inside the final
      // pause.
      if (stopDuringLastPause && g.RemovedCount == 10) g.stop();
      over = finishPause(g);
    }
    // Removal still finishes after stop, but the game is not reported over, so no record follows.
    EXPECT_EQ(g.RemovedCount, 12);
    EXPECT_EQ(over, !stopDuringLastPause);
    EXPECT_FALSE(g.running);
  }
}

TEST(MatchGame, RecordDecisionsAndTexts) {
  const MatchRecord small{150, 23, u("甲")};
  // Against a record of 150 s and 23 clicks, 20 s with 30 clicks breaks it and 31 clicks is
  // refused. An equal time is not faster. Zero seconds is refused for clicks.
  EXPECT_EQ(lexgame::judgeRecord(20, 30, small), RecordVerdict::Broken);
  EXPECT_EQ(lexgame::judgeRecord(20, 31, small), RecordVerdict::TooManyClicks);
  EXPECT_EQ(lexgame::judgeRecord(150, 10, small), RecordVerdict::NotFaster);
  EXPECT_EQ(lexgame::judgeRecord(0, 12, small), RecordVerdict::TooManyClicks);  // no division by zero
  EXPECT_EQ(lexgame::verdictMessage(RecordVerdict::TooManyClicks),
            u("遗憾，虽然您在时间上打破了记录，可是点击次数太多，不算！"));

  const struct {
    int seconds;
    const char* text;
  } times[] = {{150, "2分30秒"}, {59, "0分59秒"}, {60, "1分0秒"}, {400, "6分40秒"}};
  for (const auto& t : times) EXPECT_EQ(lexgame::ValueToTime(t.seconds), u(t.text));

  // Grade 0 is labelled as the 3*4 board and grade 2 as the 5*6 board.
  EXPECT_EQ(lexgame::recordLine(0, {20, 30, u("tom")}),
            u("本书游戏记录（3*4):  时间：0分20秒 点击次数：30次   记录保持者：tom"));
  EXPECT_EQ(lexgame::recordLine(2, {400, 60, u("x")}),
            u("本书游戏记录（5*6):  时间：6分40秒 点击次数：60次   记录保持者：x"));

  // Defaults, a stored record per book, a value that is no number.
  EXPECT_EQ(lexgame::readRecord(u("1b0"), 1).time, 300);
  EXPECT_EQ(lexgame::readRecord(u("1b0"), 2).clicks, 60);
  ASSERT_TRUE(lexgame::writeRecord(u("1b0"), 0, {20, 30, u("tom")}));
  // Written under "1b0" and read under "1B0": the book key ignores letter case.
  EXPECT_EQ(lexgame::readRecord(u("1B0"), 0).holder, u("tom"));
  // Another book is untouched by that write and keeps the grade 0 default of 150 s.
  EXPECT_EQ(lexgame::readRecord(u("note2"), 0).time, 150);
  // A stored value that is no number reads back as 0.
  lexor::settings().set(u("lexor2003"), u("1b0"), u("MidRecTime"), u("abc"));
  EXPECT_EQ(lexgame::readRecord(u("1b0"), 1).time, 0);
}

}  // namespace
