// The test paper without its window: pages, question records, and the four
// choices of a question drawn with scripted random numbers over small books.
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_text_get.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"
#include "testcentre/testpaper.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <gtest/gtest.h>

namespace {

using corvex::fixtures::gbk;
using corvex::fixtures::ProgramFolder;
using corvex::fixtures::Word;
using lextest::buildChoices;
using lextest::QuestionChoices;

// Numbers in [0, 1) from a script, then from a seeded generator.
class ScriptedRandom final : public lexor::IRandom {
 public:
  // Only the fallback generator is reseeded, so a seed set by the code under test leaves the
  // queued draws unchanged.
  void seed(std::uint32_t s) override { m_rest.seed(s); }
  std::uint32_t below(std::uint32_t bound) override {
    // Once the script runs out, draws come from the generator modulo bound; a zero bound gives 0
    // instead of dividing by zero.
    if (script.empty()) return bound ? std::uint32_t(m_rest() % bound) : 0;
    const double r = script.front();
    script.pop_front();
    // Truncation turns a queued value into an index: pick(5, 10) queues 0.55, and below(10)
    // returns 5.
    return std::uint32_t(r * bound);
  }
  // Draws that give word i of an n-word content, or right slot i of 4.
  void pick(int i, int n, int times = 1) { script.insert(script.end(), std::size_t(times), (i + 0.5) / n); }
  // slot(3) queues 0.875, which a draw below 4 turns into 3.
  void slot(int s) { pick(s, 4); }
  // Public so a test can queue draws and afterwards check that every one was consumed.
  std::deque<double> script;

 private:
  std::mt19937 m_rest{7};
};

struct Paper : ::testing::Test {
  ProgramFolder prog;
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
  std::vector<std::int32_t> index;

  // Installed before any draw, so each below() made by buildChoices in this test reads this
  // object's script.
  Paper() { lexor::services().random = random; }
  // book() leaves the library open; closing it here keeps the next test from finding it still
  // open.
  ~Paper() override { corvex::vcCloseBookLib(); }

  // A book "1b0" whose word i has meanings[i] (UTF-8) and spellings[i]
  // ("word<i>" past their end), opened.
  void book(const std::vector<const char*>& meanings, const std::vector<const char*>& spellings = {}) {
    std::vector<Word> words;
    for (std::size_t i = 0; i < meanings.size(); ++i)
      words.push_back({i < spellings.size() ? spellings[i] : "word" + std::to_string(i), "w3:d", gbk(meanings[i]), {}});
    index = prog.makeBook("1b0", words);
    ASSERT_EQ(index.size(), meanings.size());
    ASSERT_GT(corvex::vcOpenBookLib("1b0"), 0);
  }
  // The whole content serves as the range, so every other word of the book is a possible
  // distractor.
  QuestionChoices choicesFor(int word) { return buildChoices(index[std::size_t(word)], index, int(index.size())); }
  std::int32_t pos(int word) const { return index[std::size_t(word)]; }
};

TEST(TestPages, FourQuestionsAPageAndOneMoreForTheRest) {
  // Pages are questions divided by four, rounded up: 5 questions need 2 pages, 120 fill exactly
  // 30.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {12, 3}, {13, 4}, {120, 30}};
  for (auto [questions, pages] : cases) EXPECT_EQ(lextest::testPageCount(questions), pages) << questions;
}

TEST(TestPages, QuestionRecordsStartUnansweredWithTheAskedWordsPosition) {
  lextest::TestSetup setup;
  // The fourth entry, 5, lies past TestQuestionCount and past BookIndex; it never becomes a
  // record.
  setup.TestWords = {2, 0, 1, 5};
  setup.TestQuestionCount = 3;
  setup.BookIndex = {100, 200, 300};
  setup.BookWordCount = 3;
  const auto records = lextest::makeTestQuestions(setup);
  ASSERT_EQ(records.size(), 3u);
  const std::int32_t expected[] = {300, 100, 200};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(records[i].WordPos, expected[i]);
    EXPECT_EQ(records[i].ChosenPos, -1);
    EXPECT_EQ(records[i].IsRight, 0);
  }
}

TEST_F(Paper, FourDifferentChoicesWithTheAskedWordInItsSlotAndTheSamePartOfSpeech) {
  // Each word its own sense: a shared one would rule a word out.
  std::vector<std::string> texts;
  for (const char* type : {"n.名词", "v.动词", "a.形容词"})
    for (const char* n : {"一", "二", "三", "四", "五", "六", "七", "八"}) texts.push_back(std::string(type) + n);
  std::vector<const char*> meanings;
  // The pointers stay valid because texts is not changed after this loop.
  for (const std::string& t : texts) meanings.push_back(t.c_str());
  book(meanings);
  std::set<int> rightSlots;
  for (int word = 0; word < 24; ++word) {
    // Ten unscripted rounds for each of the 24 words give 240 builds, enough for the asked word to
    // reach all four slots.
    for (int round = 0; round < 10; ++round) {
      const QuestionChoices built = choicesFor(word);
      ASSERT_GE(built.RightSlot, 0);
      ASSERT_LT(built.RightSlot, 4);
      rightSlots.insert(built.RightSlot);
      EXPECT_EQ(built.choices[std::size_t(built.RightSlot)], pos(word));
      EXPECT_EQ(std::set<std::int32_t>(built.choices.begin(), built.choices.end()).size(), 4u) << "four different words";
      for (std::int32_t c : built.choices) {
        EXPECT_NE(c, -1);
        EXPECT_EQ(corvex::vcGetWordTypeFromBook(c), corvex::vcGetWordTypeFromBook(pos(word))) << "word " << word;
      }
    }
  }
  EXPECT_EQ(rightSlots.size(), 4u) << "the asked word lands in every slot";
}

TEST_F(Paper, WithoutAnotherWordOfItsTypeEachDistractorIsThe1201stCandidate) {
  book({"n.苹果", "v.走", "v.跑", "v.跳", "v.看", "v.听", "v.说", "v.读", "v.写", "v.想"});
  // Word 0 is the only noun, so no candidate matches its type; for each slot the first 1200
  // candidates are refused and the 1201st is taken anyway.
  random->slot(0);
  // Draws of the asked word are not counted as candidates.
  random->pick(1, 10, 600);
  // These five draws of the asked word sit between the two runs of 600 and are not counted, so
  // word 5 is still the 1201st candidate.
  random->pick(0, 10, 5);
  random->pick(1, 10, 600);
  random->pick(5, 10);
  // The count starts again for the next slot: 1200 draws of word 2 are refused, then word 6 is
  // taken.
  random->pick(2, 10, 1200);
  random->pick(6, 10);
  random->pick(3, 10, 1200);
  random->pick(7, 10);
  const QuestionChoices built = choicesFor(0);
  // An empty script shows that each queued draw was used.
  EXPECT_TRUE(random->script.empty());
  EXPECT_EQ(built.RightSlot, 0);
  EXPECT_EQ(built.choices, (std::array<std::int32_t, 4>{pos(0), pos(5), pos(6), pos(7)}));
}

TEST_F(Paper, AWordOfNoKnownTypeTakesTheFirstDifferentCandidate) {
  book({"可以", "n.书", "v.走", "a.好", "n.桌子", "v.跑"});
  // The asked word takes slot 2, so the accepted draws 3, 1 and 5 fill slots 0, 1 and 3 in that
  // order.
  random->slot(2);
  random->pick(0, 6);  // the asked word: drawn again
  random->pick(3, 6);
  random->pick(3, 6);  // already placed: drawn again
  random->pick(1, 6);
  random->pick(5, 6);
  const QuestionChoices built = choicesFor(0);
  EXPECT_TRUE(random->script.empty());
  EXPECT_EQ(built.choices, (std::array<std::int32_t, 4>{pos(3), pos(1), pos(0), pos(5)}));
}

TEST_F(Paper, AContentOfTwoWordsEndsWithTwoEmptyChoices) {
  book({"n.苹果", "n.香蕉"});
  for (int word = 0; word < 2; ++word) {
    for (int round = 0; round < 4; ++round) {
      const QuestionChoices built = choicesFor(word);
      EXPECT_EQ(built.choices[std::size_t(built.RightSlot)], pos(word));
      // With one other word in the content, exactly one slot gets it and the two remaining slots
      // stay -1.
      EXPECT_EQ(std::count(built.choices.begin(), built.choices.end(), pos(1 - word)), 1);
      EXPECT_EQ(std::count(built.choices.begin(), built.choices.end(), -1), 2);
    }
  }
}

TEST(ChoiceSenses, TheChineseTextsBetweenSeparatorsWithoutMarksOrRemarks) {
  const struct {
    const char* meaning;
    std::vector<QString> senses;
  } cases[] = {
      {"n. 垃圾，乱七八糟的东西，舢板", {"垃圾", "乱七八糟的东西", "舢板"}},
      {"n.废物;垃圾、胡说 v.丢弃", {"废物", "垃圾", "胡说", "丢弃"}},
      {"vt.&vi.跑(步)；（口）逃走, [律]诉讼", {"跑", "逃走", "诉讼"}},
      {"n.苹果 (例)He ate an apple.他吃苹果", {"苹果"}},
      {"n. 书，书，书本", {"书", "书本"}},
      {"n. (plural) things", {}},
      {"", {}},
  };
  // Meanings are converted to GBK, as the book stores them. Part-of-speech marks, bracketed
  // remarks and example text are dropped, a repeated sense is kept once, and an English-only
  // meaning gives no sense.
  for (const auto& c : cases) EXPECT_EQ(lextest::chineseSenses(gbk(c.meaning)), c.senses) << c.meaning;
}

TEST_F(Paper, NoDistractorSharesASenseWithTheAnswerOrIsTheSameWord) {
  book({"n. 垃圾，乱七八糟的东西，舢板", "n. 废物，垃圾，胡说", "n.旧货（口）垃圾", "n.帆船", "n.水手", "n.港口",
        "n.垃圾堆"},
       {"junk", "rubbish", "trash", "sail", "sailor", "port", "dump"});
  random->slot(3);
  random->pick(1, 7);  // shares 垃圾
  random->pick(2, 7);  // shares 垃圾 after a remark in brackets
  random->pick(3, 7);
  // Word 1, drawn again after word 3 has been placed, is still refused because it shares a sense
  // with the answer.
  random->pick(1, 7);
  random->pick(6, 7);  // 垃圾堆 is another sense
  random->pick(4, 7);
  const QuestionChoices built = choicesFor(0);
  EXPECT_TRUE(random->script.empty());
  EXPECT_EQ(built.choices, (std::array<std::int32_t, 4>{pos(3), pos(6), pos(4), pos(0)}));
}

TEST_F(Paper, TheAskedWordSpeltAgainIsNoDistractor) {
  book({"n.垃圾", "n.中国帆船", "n.帆船", "n.水手", "n.港口"}, {"junk", "Junk", "sail", "sailor", "port"});
  for (int round = 0; round < 20; ++round) {
    const QuestionChoices built = choicesFor(0);
    // With Junk refused, words 2 to 4 exactly fill the three distractor slots, so no choice is
    // left empty.
    EXPECT_EQ(std::count(built.choices.begin(), built.choices.end(), pos(1)), 0) << "round " << round;
    EXPECT_EQ(std::count(built.choices.begin(), built.choices.end(), -1), 0) << "round " << round;
  }
}

TEST_F(Paper, WhenOnlyWordsOfTheSameSenseAreLeftTheChoiceStaysEmpty) {
  book({"n.垃圾", "n.废物，垃圾", "n.帆船"});
  random->slot(0);
  // Word 1 shares 垃圾 and is drawn once more than the redraw limit allows. Slot 1 then gets word 2,
  // the only word with no shared sense, and slots 2 and 3 stay empty.
  random->pick(1, 3, 1 + lextest::kRedrawLimit);
  const QuestionChoices built = choicesFor(0);
  EXPECT_EQ(built.choices, (std::array<std::int32_t, 4>{pos(0), pos(2), -1, -1}));
}

TEST_F(Paper, EndlessRedrawsFallBackToTheFirstFreeWordOfTheContent) {
  book({"n.苹果", "n.香蕉", "n.梨"});
  random->slot(0);
  // After the limit, slot 1 takes word 0, the first free word. Slot 2 gets word 2, and with the
  // content used up slot 3 stays -1.
  random->pick(1, 3, 1 + lextest::kRedrawLimit);  // nothing but the asked word
  const QuestionChoices built = choicesFor(1);
  EXPECT_EQ(built.choices, (std::array<std::int32_t, 4>{pos(1), pos(0), pos(2), -1}));
}

}  // namespace
