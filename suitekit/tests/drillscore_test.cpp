// The scoring scheme, played through as a drill does: answers per pass.
#include "suitekit/drillscore.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using lexkit::DrillScore;

namespace {

struct Played {
  int score = -1;
  int passes = 0;       // passes asked
  int asked = 0;        // words asked in all
  bool finished = false;
};

// Plays a drill of n words; wrongInPass[p] holds the offsets answered wrong in
// pass p + 1 (a word not listed is answered right).
Played play(int n, const std::vector<std::set<int>>& wrongInPass) {
  // The loop stops after 1000 answers, so a drill that never finishes fails the test instead of
  // hanging; passes beyond wrongInPass are answered all right.
  DrillScore s(n);
  Played r;
  DrillScore::Step step = s.next();
  while (!step.finished && r.asked < 1000) {
    ++r.asked;
    // pass() counts from 1, so pass 1 reads wrongInPass[0].
    const std::size_t pass = std::size_t(s.pass() - 1);
    const bool wrong = pass < wrongInPass.size() && wrongInPass[pass].count(s.offset());
    if (wrong) s.markWrong();
    else s.markRight();
    step = s.next();
  }
  r.finished = step.finished;
  r.score = s.score();
  // After the last pass, pass() has moved one past it, hence the minus one.
  r.passes = s.pass() - 1;
  return r;
}

// The cases fit a cost, for each wrong answer, of the points per word (100 / words) times the pass
// number, truncated and never below 0. For example, 10 words with 3 wrong in pass 1 and 1 wrong in
// pass 2 give 100 - 30 - 20 = 50, and 7 words with one wrong give 85.
TEST(DrillScore, ScoreTable) {
  struct Case {
    const char* name;
    int words;
    std::vector<std::set<int>> wrong;
    int score, passes, asked;
  } cases[] = {
      {"10 words, 3 then 1 wrong", 10, {{1, 4, 7}, {4}}, 50, 3, 14},
      {"7 words, 1 wrong", 7, {{6}}, 85, 2, 8},
      {"all right", 12, {}, 100, 1, 12},
      {"3 words, one word wrong twice", 3, {{0}, {0}}, 0, 3, 5},
      {"4 words, one wrong in every pass, score stays at 0", 4, {{0}, {0}, {0}, {0}, {0}}, 0, 6, 9},
      {"1 word wrong once", 1, {{0}}, 0, 2, 2},
  };
  for (const Case& c : cases) {
    const Played r = play(c.words, c.wrong);
    EXPECT_TRUE(r.finished) << c.name;
    EXPECT_EQ(r.score, c.score) << c.name;
    EXPECT_EQ(r.passes, c.passes) << c.name;
    EXPECT_EQ(r.asked, c.asked) << c.name;
  }
}

TEST(DrillScore, PassesAskOnlyTheWordsNotYetRightAndCountDown) {
  DrillScore s(5);
  std::vector<int> offsets, left;
  std::vector<bool> passEnds;
  DrillScore::Step step = s.next();
  while (!step.finished) {
    offsets.push_back(s.offset());
    left.push_back(s.wordsLeft() + 1);  // the count caption
    passEnds.push_back(step.passEnded);
    // Offsets 1 and 3 are wrong in pass 1 only, so pass 2 asks just those two and the caption
    // counts 2, 1 again.
    if (s.pass() == 1 && (s.offset() == 1 || s.offset() == 3)) s.markWrong();
    else s.markRight();
    step = s.next();
  }
  EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3, 4, 1, 3}));
  EXPECT_EQ(left, (std::vector<int>{5, 4, 3, 2, 1, 2, 1}));
  EXPECT_EQ(passEnds, (std::vector<bool>{false, false, false, false, false, true, false}));
  EXPECT_EQ(s.score(), 60);  // 100 - 1 x 2 x 20
}

TEST(DrillScore, EmptyRangeIsOverAtOnceWithoutDividingByZero) {
  DrillScore s(0);
  // An empty drill must not divide 100 by zero words, and it finishes at once with the full score.
  EXPECT_EQ(s.pointsPerWord(), 0.0);
  EXPECT_TRUE(s.next().finished);
  EXPECT_EQ(s.score(), 100);
}

}  // namespace
