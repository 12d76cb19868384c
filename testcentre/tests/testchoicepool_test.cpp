// Where a test's wrong choices come from: the asked range, widened by the
// pages next to it when it is small, so that in a book in alphabetical order
// the right answer cannot be picked out by its first letter.
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_text_get.h"
#include "platform/testsupport/testservices.h"
#include "testcentre/testoptions.h"
#include "testcentre/testpaper.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <set>

namespace {

using corvex::fixtures::gbk;
using corvex::fixtures::ProgramFolder;
using corvex::fixtures::Word;

TEST(ChoicePool, TheRangeWidenedPageByPageWhenItHasTooFewWords) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> range;
    int bookWords;
    int first, last;  // the pool: word numbers first..last (all of them)
  } cases[] = {
      {"a group of 35 words", [] { std::vector<std::int32_t> r(35); std::iota(r.begin(), r.end(), 0); return r; }(),
       3000, 0, 34},
      {"10 words mid-book: two pages each side", {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}, 3000, 86, 123},
      {"10 words at the start: pages after it only", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 3000, 0, 30},
      {"no range: the whole content", {}, 40, 0, 39},
      {"a book smaller than a pool", {3, 4}, 20, 0, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lextest::TestSetup setup;
    setup.RangeWords = c.range;
    setup.BookWordCount = c.bookWords;
    setup.BookIndex.resize(std::size_t(c.bookWords));
    for (int i = 0; i < c.bookWords; ++i) setup.BookIndex[std::size_t(i)] = 190 * i;  // a position per word
    std::vector<std::int32_t> expected;
    for (int w = c.first; w <= c.last; ++w) expected.push_back(190 * w);
    EXPECT_EQ(lextest::choicePool(setup), expected);
  }
}

// A book of 3,000 words in alphabetical order whose first letters are spread
// as in an English dictionary; nouns, verbs and adjectives in turn.
struct OrderedBook : ::testing::Test {
  ProgramFolder prog;
  std::vector<std::int32_t> index;
  std::vector<char> initial;

  OrderedBook() { lexor::test::installTestServices(); }
  ~OrderedBook() override { corvex::vcCloseBookLib(); }

  void make() {
    // Share of dictionary headwords by first letter, in tenths of a percent.
    const std::pair<char, int> shares[] = {{'a', 60}, {'b', 60}, {'c', 95}, {'d', 60}, {'e', 42}, {'f', 45}, {'g', 35},
                                           {'h', 37}, {'i', 40}, {'j', 7},  {'k', 7},  {'l', 35}, {'m', 55}, {'n', 20},
                                           {'o', 25}, {'p', 80}, {'q', 5},  {'r', 55}, {'s', 110}, {'t', 52}, {'u', 20},
                                           {'v', 16}, {'w', 30}, {'x', 1},  {'y', 4},  {'z', 2}};
    const char* types[] = {"n.名词", "v.动词", "a.形容词"};
    std::vector<Word> words;
    for (auto [letter, share] : shares) {
      const int n = share * 3000 / 1042;
      for (int i = 0; i < n && words.size() < 3000; ++i) {
        std::string w(1, letter);
        for (int k = i; k > 0 || w.size() < 4; k /= 26) w += char('a' + k % 26);
        // Each word its own sense: words that share one are no choices for each other.
        words.push_back({w, "", gbk(types[words.size() % 3] + std::to_string(words.size())), {}});
        initial.push_back(letter);
      }
    }
    while (words.size() < 3000) {
      words.push_back({"zz" + std::to_string(words.size()), "", gbk("n.名词" + std::to_string(words.size())), {}});
      initial.push_back('z');
    }
    index = prog.makeBook("1b0", words);
    ASSERT_EQ(index.size(), 3000u);
    ASSERT_GT(corvex::vcOpenBookLib("1b0"), 0);
  }
};

TEST_F(OrderedBook, ChoicesOfGroupOneCannotBeToldByTheirFirstLetter) {
  make();
  std::map<std::int32_t, char> letterAt;
  for (std::size_t i = 0; i < index.size(); ++i) letterAt[index[i]] = initial[i];
  // Group 1 of the range panel: its first 35 words, every one of them asked
  // in each test, meaning shown and English words to choose from.
  std::vector<std::int32_t> group(35);
  std::iota(group.begin(), group.end(), 0);
  int questions = 0, lonelyInitial = 0;
  while (questions < 200) {
    const lextest::TestPlan plan = lextest::planTest(lextest::kWholeRange, QStringLiteral("全部"), group, 35, 3000);
    ASSERT_TRUE(plan.refusal.isEmpty());
    lextest::TestSetup setup;
    setup.TestWords = plan.TestWords;
    setup.TestQuestionCount = plan.TestQuestionCount;
    setup.RangeWords = plan.RangeWords;
    setup.AskByMeaning = 1;
    setup.BookIndex = index;
    setup.BookWordCount = 3000;
    lextest::TestPaper paper(setup);
    paper.begin();
    for (;;) {
      for (int q = 0; q < lextest::kQuestionsPerPage && questions < 200; ++q) {
        if (paper.questionInSlot(q) < 0) continue;
        ++questions;
        const int right = paper.rightSlot(q);
        const char mine = letterAt.at(paper.choice(q * 4 + right));
        int sameInitial = 0;
        for (int k = 0; k < 4; ++k) {
          const std::int32_t c = paper.choice(q * 4 + k);
          ASSERT_NE(c, -1);
          if (k != right && letterAt.at(c) == mine) ++sameInitial;
          if (k != right) EXPECT_EQ(corvex::vcGetWordTypeFromBook(c), corvex::vcGetWordTypeFromBook(paper.choice(q * 4 + right)));
        }
        if (sameInitial == 0) ++lonelyInitial;
      }
      if (paper.onLastPage() || questions >= 200) break;
      paper.next();
    }
  }
  EXPECT_LT(lonelyInitial * 100, 35 * questions) << lonelyInitial << " of " << questions
                                                 << " right answers alone with their first letter";
}

}  // namespace
