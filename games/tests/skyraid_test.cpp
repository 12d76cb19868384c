// The shooting game's state machine: lives, scores, release timing, matching,
// the four meanings, keys while a choice is awaited, the mouse hit test and
// the one score board at the end.
#include "games/skyraid.h"

#include "platform/testsupport/testservices.h"

#include <gtest/gtest.h>

#include <set>

using lexgame::RaidStyle;
using lexgame::SkyRaid;
using Outcome = lexgame::SkyRaid::Outcome;

namespace {

std::string english(int place) { return "word" + std::to_string(place); }
std::string meaning(int place) { return "meaning" + std::to_string(place); }

SkyRaid game(int words, RaidStyle style = RaidStyle::Typing, bool byMouse = false) {
  SkyRaid g(words, english, meaning);
  g.setStyle(style);
  g.setByMouse(byMouse);
  return g;
}

int rowOf(const SkyRaid& g, int place) {
  for (int r = 0; r < lexgame::kSkyRows; ++r)
    if (g.rows[std::size_t(r)].word == place) return r;
  return -1;
}

// Flies the missile until it lands.
Outcome land(SkyRaid& g) {
  Outcome o = Outcome::None;
  for (int i = 0; i < 100 && g.missileFlying; ++i) o = g.shotTick();
  return o;
}

TEST(SkyRaid, LivesAndTheLifeBar) {
  struct Case {
    int words, lives;
  } cases[] = {{6, 2}, {10, 4}, {99, 39}};
  for (const Case& c : cases) EXPECT_EQ(game(c.words).InitialLives, c.lives) << c.words;

  // Six words: the first two landings leave the bar at 50 and 2, the third loses.
  SkyRaid g = game(6);
  g.start();
  std::vector<int> bars;
  Outcome o = Outcome::None;
  for (int t = 0; t < 40 && o == Outcome::None; ++t) {
    const int before = g.EscapedCount;
    o = g.tick();
    if (g.EscapedCount != before && o == Outcome::None) bars.push_back(g.lifeBar);
  }
  EXPECT_EQ(bars, (std::vector<int>{50, 2}));
  EXPECT_EQ(o, Outcome::Lost);
  EXPECT_EQ(g.EscapedCount, 3);
  EXPECT_EQ(g.lifeBar, 0);
  EXPECT_FALSE(g.running);
  // A game lost while words are still being released shows no word twice.
  SkyRaid busy = game(20);
  busy.start();
  while (busy.tick() != Outcome::Lost) ASSERT_LT(busy.EscapedCount, 20);
  ASSERT_GT(busy.WordsLeft, 0);
  std::set<int> shown;
  for (const auto& r : busy.rows)
    if (r.word >= 0) EXPECT_TRUE(shown.insert(r.word).second) << "word " << r.word << " stands twice";
}

TEST(SkyRaid, ReleaseTimingAndLanding) {
  SkyRaid g = game(6);
  g.start();
  g.tick();  // the first tick releases at once
  EXPECT_EQ(g.ReleasedCount, 1);
  EXPECT_EQ(g.rows[0].word, 0);
  EXPECT_GE(g.rows[0].left, 0);
  EXPECT_LT(g.rows[0].left, 7000);
  for (int t = 0; t < 5; ++t) g.tick();
  EXPECT_EQ(g.ReleasedCount, 6);
  g.tick();
  EXPECT_EQ(g.ReleasedCount, 6);
  EXPECT_EQ(g.WordsLeft, 0);
  // Word 0 was released at tick 1 and lands at its eleventh tick after that.
  for (int t = 0; t < 4; ++t) g.tick();
  EXPECT_EQ(rowOf(g, 0), 10);
  EXPECT_EQ(g.EscapedCount, 0);
  g.tick();
  EXPECT_EQ(g.EscapedCount, 1);
  EXPECT_EQ(rowOf(g, 0), -1);
}

TEST(SkyRaid, ScoresAndExactlyOneBoard) {
  struct Case {
    int shot;
    int score;
  } cases[] = {{6, 100}, {5, 83}};
  for (const Case& c : cases) {
    SkyRaid g = game(6);
    g.start();
    int boards = 0;
    for (int t = 0; t < 40 && g.running; ++t) {
      if (g.tick() == Outcome::Finished) ++boards;
      for (int place = 0; place < c.shot; ++place)
        if (rowOf(g, place) >= 0) {
          g.typeWord("word" + std::to_string(place));
          if (land(g) == Outcome::Finished) ++boards;
        }
    }
    for (int i = 0; i < 50; ++i)
      if (g.shotTick() == Outcome::Finished || g.tick() == Outcome::Finished) ++boards;
    EXPECT_EQ(boards, 1) << c.shot;
    EXPECT_EQ(g.ExerciseScore, c.score) << c.shot;
  }
}

TEST(SkyRaid, ALandingWhileTheLastMissileFliesOpensOneBoard) {
  // Five words shot down, the sixth lands while the fifth missile is still in
  // the air: the board opens once, and the missile does not open another.
  SkyRaid g = game(6);
  g.start();
  for (int t = 0; t < 6; ++t) g.tick();  // all six released, word 0 in row 5
  for (int place = 1; place < 5; ++place) {
    g.typeWord(english(place));
    land(g);
  }
  for (int t = 0; t < 5; ++t) g.tick();  // word 0 reaches row 10
  g.typeWord(english(5));
  ASSERT_TRUE(g.missileFlying);
  EXPECT_EQ(g.tick(), Outcome::Finished);
  EXPECT_FALSE(g.missileFlying);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(g.shotTick(), Outcome::None);
  EXPECT_EQ(g.ExerciseScore, 83);
}

TEST(SkyRaid, TypingMatchesCaseAndLeadingBlanksButNotTrailing) {
  SkyRaid g = game(6);
  g.start();
  g.tick();
  g.typeWord("word0 ");
  EXPECT_EQ(g.HitCount, 0);
  g.typeWord("  WORD0");
  EXPECT_EQ(g.HitCount, 1);
  EXPECT_EQ(g.rows[0].state, 3);
  EXPECT_EQ(g.rows[0].caption, meaning(0));  // the typing style shows the meaning
  EXPECT_TRUE(g.missileFlying);
  land(g);
  EXPECT_EQ(g.rows[0].word, -1);
  EXPECT_EQ(g.rows[0].caption, "");
}

TEST(SkyRaid, ASecondHitWhileTheMissileFliesTakesTheFirstWordsCaptionAlong) {
  for (RaidStyle style : {RaidStyle::ThinkMeaning, RaidStyle::Typing, RaidStyle::Spelling}) {
    SCOPED_TRACE(int(style));
    SkyRaid g = game(6, style);
    g.start();
    g.tick();
    g.tick();  // word 0 in row 1, word 1 in row 0
    auto hit = [&](int place) {
      const int before = g.HitCount;
      g.typeWord(english(place));
      Outcome o;
      if (style == RaidStyle::ThinkMeaning) g.keyPress("asdf"[g.CorrectChoice], o);
      ASSERT_EQ(g.HitCount, before + 1);
    };
    hit(0);
    ASSERT_TRUE(g.missileFlying);
    hit(1);  // the missile turns to word 1
    land(g);
    for (int r = 0; r < lexgame::kSkyRows; ++r) {
      const auto& row = g.rows[std::size_t(r)];
      EXPECT_EQ(row.caption, "") << "row " << r << " keeps a caption of a word that was shot";
      EXPECT_EQ(row.state, 0) << r;
    }
    EXPECT_EQ(g.tick(), Outcome::None);
    EXPECT_EQ(g.rows[0].caption, style == RaidStyle::Spelling ? meaning(2) : english(2));
  }
}

TEST(SkyRaid, SpellingComparesTheWordNotTheCaption) {
  SkyRaid g = game(6, RaidStyle::Spelling);
  g.start();
  g.tick();
  EXPECT_EQ(g.rows[0].caption, meaning(0));
  g.typeWord(meaning(0));
  EXPECT_EQ(g.HitCount, 0);
  g.typeWord(english(0));
  EXPECT_EQ(g.HitCount, 1);
  EXPECT_EQ(g.rows[0].caption, meaning(0));  // no change of caption
}

TEST(SkyRaid, TheFourMeaningsAreDistinctAndHoldTheWord) {
  for (int seed = 0; seed < 200; ++seed) {
    lexor::rng().seed(std::uint32_t(seed));
    SkyRaid g = game(6, RaidStyle::ThinkMeaning);
    g.start();
    g.tick();
    g.tick();
    g.typeWord(english(1));
    ASSERT_EQ(g.AwaitingChoice, 1);
    ASSERT_EQ(g.SelectedRow, 0);
    EXPECT_EQ(g.rows[0].state, 1);
    std::set<int> shown(g.ChoiceWords.begin(), g.ChoiceWords.end());
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(g.ChoiceWords[std::size_t(g.CorrectChoice)], 1);
    for (int w : g.ChoiceWords) EXPECT_TRUE(w >= 0 && w < 6);
  }
}

TEST(SkyRaid, KeysWhileAChoiceIsAwaited) {
  SkyRaid g = game(6, RaidStyle::ThinkMeaning);
  g.start();
  g.tick();
  g.tick();
  Outcome o;
  EXPECT_FALSE(g.keyPress('x', o));  // not awaiting: the key goes to the text box
  g.typeWord(english(0));
  ASSERT_EQ(g.AwaitingChoice, 1);
  const char letters[] = {'A', 'S', 'D', 'F'};
  // Any other key, Enter included, is swallowed and selects nothing.
  EXPECT_TRUE(g.keyPress('\r', o));
  EXPECT_TRUE(g.keyPress('q', o));
  EXPECT_EQ(g.typeWord(english(1)), Outcome::None);
  EXPECT_EQ(g.SelectedRow, 1);
  EXPECT_EQ(g.HitCount, 0);
  // A wrong letter returns the word to the fall.
  EXPECT_TRUE(g.keyPress(letters[(g.CorrectChoice + 1) % 4], o));
  EXPECT_EQ(g.AwaitingChoice, 0);
  EXPECT_EQ(g.rows[1].state, 2);
  EXPECT_EQ(g.SelectedRow, -1);
  EXPECT_FALSE(g.meaningsShown);
  // Picked again and answered right (small letters count too).
  g.typeWord(english(0));
  EXPECT_TRUE(g.keyPress(char(letters[g.CorrectChoice] + 32), o));
  EXPECT_EQ(g.HitCount, 1);
  EXPECT_EQ(g.rows[1].state, 3);
  EXPECT_TRUE(g.missileFlying);
  EXPECT_TRUE(g.hitWordCaption.empty());
}

TEST(SkyRaid, ASelectedWordThatLandsCostsALifeAndClearsTheMeanings) {
  SkyRaid g = game(10, RaidStyle::ThinkMeaning);
  g.start();
  g.tick();
  g.typeWord(english(0));
  ASSERT_TRUE(g.meaningsShown);
  for (int t = 0; t < 11; ++t) g.tick();
  EXPECT_EQ(g.EscapedCount, 1);
  EXPECT_EQ(g.LivesLeft, 3);
  EXPECT_FALSE(g.meaningsShown);
  EXPECT_EQ(g.AwaitingChoice, 0);
  EXPECT_EQ(g.SelectedRow, -1);
}

TEST(SkyRaid, MouseHitTest) {
  SkyRaid g = game(6, RaidStyle::ThinkMeaning, true);
  g.start();
  g.tick();
  g.tick();  // "word1" in row 0, "word0" in row 1: 5 characters, 600 twips
  EXPECT_FALSE(g.pickRow(1, 601));
  EXPECT_EQ(g.AwaitingChoice, 0);
  EXPECT_TRUE(g.pickRow(1, 600));
  EXPECT_EQ(g.hitWordCaption, english(0));
  // Another word: the first returns to falling.
  EXPECT_TRUE(g.pickRow(0, 10));
  EXPECT_EQ(g.rows[1].state, 2);
  EXPECT_EQ(g.rows[0].state, 1);
  EXPECT_EQ(g.SelectedRow, 0);
  EXPECT_FALSE(g.pickRow(5, 0));  // an empty row
  // Only with the mouse option.
  SkyRaid keys = game(6, RaidStyle::ThinkMeaning, false);
  keys.start();
  keys.tick();
  EXPECT_FALSE(keys.pickRow(0, 0));
}

TEST(SkyRaid, Speeds) {
  SkyRaid g = game(6, RaidStyle::ThinkMeaning);
  EXPECT_EQ(g.FallInterval, 3200);
  g.setStyle(RaidStyle::Typing);
  g.SetSpeed(4);
  EXPECT_EQ(g.FallInterval, 1000);
  g.setStyle(RaidStyle::Spelling);
  EXPECT_EQ(g.FallInterval, 1000);
  g.setStyle(RaidStyle::ThinkMeaning);
  g.setByMouse(true);
  g.SetSpeed(0);
  EXPECT_EQ(g.FallInterval, 6500);
  g.start();
  g.SetSpeed(4);  // not while a game runs
  EXPECT_EQ(g.FallInterval, 6500);
}

TEST(SkyRaid, StoppingShufflesAndAnEndedGameKeepsTheOrder) {
  std::vector<std::int32_t> words{10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  const auto before = words;
  SkyRaid g = game(10);
  g.start();
  g.tick();
  g.EndRaid();
  EXPECT_EQ(words, before);
  g.start();
  bool changed = false;
  for (int i = 0; i < 5 && !changed; ++i) {
    g.stop(words);
    changed = words != before;
  }
  EXPECT_TRUE(changed);
  EXPECT_EQ(std::set<int>(words.begin(), words.end()), std::set<int>(before.begin(), before.end()));
  EXPECT_FALSE(g.running);
}

}  // namespace
