#include "testcentre/testoptions.h"

#include "suitekit/rangepanel.h"

#include <algorithm>
#include <numeric>

namespace lextest {

QStringList questionCountEntries() {
  return {QStringLiteral("20"),  QStringLiteral("60"),  QStringLiteral("80"),  QStringLiteral("100"),
          QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("200"), QString::fromUtf8(kAllQuestions)};
}

TestPlan planTest(int rangeMode, const QString& countText, std::span<const std::int32_t> studyWords,
                  int studyWordCount, int bookWordCount) {
  TestPlan plan;
  const bool all = countText == QString::fromUtf8(kAllQuestions);
  bool numeric = false;
  const int asked = countText.trimmed().toInt(&numeric);
  studyWordCount = std::clamp(studyWordCount, 0, int(studyWords.size()));
  if (rangeMode == kBookSample) {
    const int words = std::max(bookWordCount, 0);
    plan.TestWords.resize(std::size_t(words));
    std::iota(plan.TestWords.begin(), plan.TestWords.end(), 0);
    // Not seeded again from the clock: two tests started within the same
    // second must not ask the same sample.
    lexkit::shuffleFirst(plan.TestWords, words);
    plan.TestQuestionCount = all || !numeric ? words : std::min(asked, words);
  } else if (rangeMode == kRangeSample && !all && numeric) {
    if (asked > studyWordCount) {
      plan.refusal = QString::fromUtf8(kMsgSampleTooBig);
      return plan;
    }
    plan.TestWords.assign(studyWords.begin(), studyWords.begin() + studyWordCount);
    // A random check: the asked words are drawn from the whole range, not
    // its first ones in the panel's order.
    lexkit::shuffleFirst(plan.TestWords, studyWordCount);
    plan.TestQuestionCount = asked;
  } else {
    plan.TestWords.assign(studyWords.begin(), studyWords.begin() + studyWordCount);
    plan.TestQuestionCount = studyWordCount;
  }
  if (rangeMode != kBookSample) plan.RangeWords.assign(studyWords.begin(), studyWords.begin() + studyWordCount);
  if (plan.TestQuestionCount < kMinimumQuestions) {
    plan.refusal = QString::fromUtf8(kMsgTooFewQuestions);
    plan.TestWords.clear();
    plan.RangeWords.clear();
    plan.TestQuestionCount = 0;
  }
  return plan;
}

}  // namespace lextest
