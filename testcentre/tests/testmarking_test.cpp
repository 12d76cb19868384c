// Marking without a window: the score on whole numbers, the caption texts,
// the "only wrong answers" rearrangement, the page count, and the wrong
// words going to note12 in one save with the tested notebook made current again.
#include "common/dictionary.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "platform/files.h"
#include "testcentre/testmarking.h"

#include <QElapsedTimer>

#include <QFile>
#include <gtest/gtest.h>

namespace {

using lextest::TestQuestion;

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(TestMarking, ScoreIsTheWholePartOfThePercentage) {
  struct Case {
    int right, total, score;
  };
  const Case cases[] = {
      {7, 10, 70}, {3, 9, 33}, {1, 8, 12}, {2, 3, 66}, {8, 8, 100}, {0, 8, 0},
      // A floating product gives one less for these (0.29 * 100 = 28.999...).
      {29, 100, 29}, {57, 100, 57}, {58, 100, 58}, {29, 50, 58}, {58, 200, 29}, {87, 150, 58},
      {0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lextest::testScore(c.right, c.total), c.score) << c.right << " of " << c.total;
  // No whole-number percentage is ever one short, whatever the test's size.
  for (int total = 1; total <= 600; ++total) {
    for (int score = 0; score <= 100; ++score) {
      if (score * total % 100 != 0) continue;
      ASSERT_EQ(lextest::testScore(score * total / 100, total), score) << total;
    }
  }
}

TEST(TestMarking, CaptionsCarryTheBlankForTheSign) {
  EXPECT_EQ(lextest::totalText(10), u("共  10 题"));
  EXPECT_EQ(lextest::rightText(7), u("答对  7 题"));
  EXPECT_EQ(lextest::rightText(0), u("答对  0 题"));
  EXPECT_EQ(lextest::scoreText(70), u("分 数 : 70"));
  EXPECT_EQ(lextest::scoreText(100), u("分 数 : 100"));
}

TEST(TestMarking, PagesOfTenRows) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {8, 1}, {10, 1}, {11, 2}, {20, 2}, {25, 3}};
  for (auto [listed, pages] : cases) EXPECT_EQ(lextest::resultPageCount(listed), pages) << listed;
}

TEST(TestMarking, OnlyWrongMovesTheWrongOnesToTheFrontInTheirOrder) {
  std::vector<TestQuestion> qs;
  for (int i = 0; i < 8; ++i) qs.push_back({100 + i, (i == 1 || i == 4 || i == 6) ? 0 : 1, 200 + i});
  qs[4].ChosenPos = -1;  // unanswered counts as wrong
  EXPECT_EQ(lextest::keepOnlyWrong(qs), 3);
  const std::vector<int> words = {101, 104, 106, -1, -1, -1, -1, -1};
  const std::vector<int> chosen = {201, -1, 206, -1, -1, -1, -1, -1};
  for (std::size_t i = 0; i < qs.size(); ++i) {
    EXPECT_EQ(qs[i].WordPos, words[i]) << i;
    EXPECT_EQ(qs[i].ChosenPos, chosen[i]) << i;
  }
  EXPECT_EQ(qs[0].IsRight, 0);

  std::vector<TestQuestion> allRight(8, TestQuestion{5, 1, 5});
  EXPECT_EQ(lextest::keepOnlyWrong(allRight), 0);
  for (const TestQuestion& q : allRight) EXPECT_EQ(q.WordPos, -1);
}

// The words of a notebook in the user folder, read back through the engine.
std::vector<std::string> notebookWords(std::string_view name) {
  const int before = corvex::vcGetReviewNoteBookFlag();
  corvex::vcSetReviewNoteBookFlag(-1);
  std::vector<std::string> words;
  const int n = corvex::vcOpenBookIdxAndReturnNum(name);
  std::vector<std::int32_t> index(static_cast<std::size_t>(std::max(n, 0)));
  if (n > 0 && corvex::vcReadBookIndex(index) == 0 && corvex::vcOpenBookLib(name) > 0) {
    for (std::int32_t p : index) {
      std::string w;
      corvex::vcGetEnglishWordFromBook(p, w);
      words.push_back(w);
    }
  }
  corvex::vcCloseBookIdx();
  corvex::vcSetReviewNoteBookFlag(before);
  return words;
}

TEST(TestMarking, WrongWordsOfANotebookTestGoToNote12AndTheNotebookStaysCurrent) {
  corvex::fixtures::ProgramFolder prog;
  prog.makeBook("1b0", corvex::fixtures::numberedWords(8));
  ASSERT_EQ(corvex::vcCreateNoteBook(), 0);
  ASSERT_EQ(corvex::vcConvertBookToNote("1b0", 3), 8);
  corvex::vcSetReviewNoteBookFlag(-1);
  const int n = corvex::vcOpenBookIdxAndReturnNum("note3");
  ASSERT_EQ(n, 8);
  std::vector<std::int32_t> index(8);
  ASSERT_EQ(corvex::vcReadBookIndex(index), 0);
  corvex::vcCloseBookIdx();
  ASSERT_GT(corvex::vcOpenBookLib("note3"), 0);

  std::vector<TestQuestion> qs;
  for (int i = 0; i < 8; ++i) qs.push_back({index[static_cast<std::size_t>(i)], i == 2 || i == 5 ? 0 : 1, -1});
  ktcomm::DictObject noDictionary;
  EXPECT_TRUE(lextest::appendWrongWords(qs, noDictionary, u("note3"), -1).empty());
  EXPECT_EQ(notebookWords("note12"), (std::vector<std::string>{"word0002", "word0005"}));

  // The next notebook call lands on the tested notebook, not on note12.
  ASSERT_EQ(corvex::vcAppendNoteBook(noDictionary, "extra", "n.x").result, 0);
  EXPECT_EQ(notebookWords("note3").size(), 9u);
  EXPECT_EQ(notebookWords("note12").size(), 2u);
  corvex::vcCloseBookLib();
}

TEST(TestMarking, AWholeBooksWrongWordsGoToNote12InOneSave) {
  constexpr int kWords = 3849;
  corvex::fixtures::ProgramFolder prog;
  const auto pos = prog.makeBook("1b0", corvex::fixtures::numberedWords(kWords));
  ASSERT_EQ(corvex::vcCreateNoteBook(), 0);
  corvex::vcSetReviewNoteBookFlag(0);
  ASSERT_GT(corvex::vcOpenBookLib("1b0"), 0);
  std::vector<TestQuestion> qs;
  for (std::int32_t p : pos) qs.push_back({p, 0, -1});
  ktcomm::DictObject noDictionary;

  // A save that fails part way keeps none of the words: they were one save,
  // not one save per word of which the first ones would have gone through.
  lexor::AtomicFile::setFailAfterBytesForTesting(20000);
  EXPECT_FALSE(lextest::appendWrongWords(qs, noDictionary, u("1b0"), 0).empty());
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_TRUE(notebookWords("note12").empty());

  std::vector<std::pair<int, int>> heard;
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(lextest::appendWrongWords(qs, noDictionary, u("1b0"), 0,
                                        [&](int done, int total) { heard.emplace_back(done, total); })
                  .empty());
  EXPECT_LT(t.elapsed(), 5000) << "a word at a time took 17 s";
  const auto words = notebookWords("note12");
  ASSERT_EQ(words.size(), std::size_t(kWords));
  EXPECT_EQ(words.front(), "word0000");
  EXPECT_EQ(words.back(), "word3848");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().first, heard.back().second) << "the bar ends full";
  EXPECT_GT(heard.size(), 2u) << "the bar moves along the way";
  corvex::vcCloseBookLib();
}

TEST(TestMarking, AFailedAppendIsReportedOnce) {
  corvex::fixtures::ProgramFolder prog;
  const auto pos = prog.makeBook("1b0", corvex::fixtures::numberedWords(8));
  corvex::vcSetReviewNoteBookFlag(0);
  ASSERT_GT(corvex::vcOpenBookLib("1b0"), 0);
  // A damaged note12 library (empty, not even its '$'): the engine says so,
  // once for all the words. (A missing one is made as a new user gets it.)
  {
    QFile damaged(QStringLiteral("note12.lib"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  }
  std::vector<TestQuestion> qs;
  for (int i = 0; i < 8; ++i) qs.push_back({pos[static_cast<std::size_t>(i)], i < 3 ? 0 : 1, -1});
  ktcomm::DictObject noDictionary;
  const auto messages = lextest::appendWrongWords(qs, noDictionary, u("1b0"), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, u("笔记本词库打不开."));
  corvex::vcCloseBookLib();
}

}  // namespace
