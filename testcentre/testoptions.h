#pragma once
// The question options of the main window: how many questions a test asks
// and from which words, worked out from the range mode, the chosen count and
// the range panel's words.
#include "testcentre/testtypes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

namespace lextest {

inline constexpr char kMsgSampleTooBig[] = "可供测验的单词不够。请将  “题目数量”  选少一点。";
inline constexpr char kMsgTooFewQuestions[] = "最少要有8个单词才能测验";
inline constexpr char kAllQuestions[] = "全部";

// Where the questions come from.
enum RangeMode : int {
  kWholeRange = 0,   // every word of the range
  kRangeSample = 1,  // a sample of the range
  kBookSample = 2,   // a sample of the whole content
};

// The entries of the count list, "120" being the one chosen at first.
QStringList questionCountEntries();
inline constexpr int kDefaultCountEntry = 4;
// The entry shown after switching to the whole-content sample, which has no
// "all": "80".
inline constexpr int kBookSampleFallbackEntry = 2;

// The words and count of a test, or why none can start.
struct TestPlan {
  std::vector<std::int32_t> TestWords;
  int TestQuestionCount = 0;
  std::vector<std::int32_t> RangeWords;  // the range asked from (empty for a whole-content sample)
  QString refusal;  // empty when the test may start
};

// studyWords: the panel's range (its first studyWordCount entries), in the
// panel's order. A sample, of the range or of the whole content, is drawn at
// random with the program's random service, so two checks ask different words.
TestPlan planTest(int rangeMode, const QString& countText, std::span<const std::int32_t> studyWords,
                  int studyWordCount, int bookWordCount);

}  // namespace lextest
