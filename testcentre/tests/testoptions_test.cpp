// How many questions a test asks and from which words.
#include "platform/testsupport/testservices.h"
#include "testcentre/testoptions.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <numeric>
#include <set>

namespace lextest {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The panel's shuffled range: word numbers 1000, 1001, ... reversed, so the
// test can tell "the first q of the range" from "the first q of the book".
std::vector<std::int32_t> range(int n) {
  std::vector<std::int32_t> w(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) w[std::size_t(i)] = 1000 + n - 1 - i;
  return w;
}

TEST(TestOptions, RangeModesAndCounts) {
  lexor::test::installTestServices();
  struct Case {
    const char* what;
    int mode;
    const char* count;
    int rangeWords;
    int bookWords;
    int asked;            // 0: refused
    const char* refusal;  // when refused
  } cases[] = {
      {"7 words of the range", kWholeRange, "120", 7, 500, 0, kMsgTooFewQuestions},
      {"8 words of the range", kWholeRange, "120", 8, 500, 8, nullptr},
      {"sample of 120 from 100", kRangeSample, "120", 100, 500, 0, kMsgSampleTooBig},
      {"sample of 100 from 100", kRangeSample, "100", 100, 500, 100, nullptr},
      {"sample of 20 from 100", kRangeSample, "20", 100, 500, 20, nullptr},
      {"all of the range as a sample", kRangeSample, "全部", 57, 500, 57, nullptr},
      {"a sample of 20 from 7", kRangeSample, "20", 7, 500, 0, kMsgSampleTooBig},
      {"200 of a 500-word book", kBookSample, "200", 3, 500, 200, nullptr},
      {"all of a 500-word book", kBookSample, "全部", 3, 500, 500, nullptr},
      {"200 of a 150-word book", kBookSample, "200", 3, 150, 150, nullptr},
      {"a 7-word book", kBookSample, "20", 3, 7, 0, kMsgTooFewQuestions},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::int32_t> study = range(c.rangeWords);
    const TestPlan plan = planTest(c.mode, u(c.count), study, c.rangeWords, c.bookWords);
    EXPECT_EQ(plan.TestQuestionCount, c.asked);
    EXPECT_EQ(plan.refusal, c.refusal ? u(c.refusal) : QString());
    if (c.asked == 0) continue;
    ASSERT_GE(int(plan.TestWords.size()), c.asked);
    const std::vector<std::int32_t> asked(plan.TestWords.begin(), plan.TestWords.begin() + c.asked);
    if (c.mode == kBookSample) {
      // Distinct word numbers of the whole content, whatever the range.
      const std::set<std::int32_t> distinct(asked.begin(), asked.end());
      EXPECT_EQ(int(distinct.size()), c.asked);
      EXPECT_GE(*distinct.begin(), 0);
      EXPECT_LT(*distinct.rbegin(), c.bookWords);
    } else if (c.mode == kWholeRange) {
      // Every word of the range, in the panel's order.
      EXPECT_EQ(asked, std::vector<std::int32_t>(study.begin(), study.begin() + c.asked));
    } else {
      // Distinct words of the range.
      const std::set<std::int32_t> distinct(asked.begin(), asked.end());
      EXPECT_EQ(int(distinct.size()), c.asked);
      EXPECT_GE(*distinct.begin(), 1000);
      EXPECT_LT(*distinct.rbegin(), 1000 + c.rangeWords);
    }
    // The wrong choices come from the range, never from a whole-content sample's range.
    EXPECT_EQ(plan.RangeWords, c.mode == kBookSample ? std::vector<std::int32_t>{} : study);
  }
}

TEST(TestOptions, TwoRandomChecksOfOneRangeAskDifferentSamples) {
  lexor::test::installTestServices();
  // The panel shuffles its range once when it is chosen; both checks get it as it stands.
  const std::vector<std::int32_t> study = range(100);
  const TestPlan first = planTest(kRangeSample, u("20"), study, 100, 500);
  const TestPlan second = planTest(kRangeSample, u("20"), study, 100, 500);
  const std::vector<std::int32_t> a(first.TestWords.begin(), first.TestWords.begin() + 20);
  const std::vector<std::int32_t> b(second.TestWords.begin(), second.TestWords.begin() + 20);
  EXPECT_NE(a, b);
  EXPECT_NE(a, std::vector<std::int32_t>(study.begin(), study.begin() + 20)) << "not the range's first words";
  const std::set<std::int32_t> sa(a.begin(), a.end()), sb(b.begin(), b.end());
  std::vector<std::int32_t> common;
  std::set_intersection(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(common));
  EXPECT_LT(common.size(), 15u) << "two samples share most of their words";
}

TEST(TestOptions, TheCountListAndItsDefault) {
  const QStringList entries = questionCountEntries();
  EXPECT_EQ(entries, (QStringList{u("20"), u("60"), u("80"), u("100"), u("120"), u("150"), u("200"), u("全部")}));
  EXPECT_EQ(entries[kDefaultCountEntry], u("120"));
  EXPECT_EQ(entries[kBookSampleFallbackEntry], u("80"));
}

}  // namespace
}  // namespace lextest
