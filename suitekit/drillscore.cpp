/*
 * Tracks a scored drill: a right flag for each word, the offset being asked, the pass and the
 * score. The caller alternates next() with markRight() or markWrong(). When no wrong word is left
 * after the offset, next() ends the pass, applies the deduction and starts again at the first
 * wrong word.
 */
#include "suitekit/drillscore.h"

#include <algorithm>

namespace lexkit {

// Example: 20 words give 5.0 points per word.
DrillScore::DrillScore(int wordCount)
    : m_right(std::size_t(std::max(wordCount, 0)), 0),
      m_wordsLeft(std::max(wordCount, 0)),
      m_pointsPerWord(wordCount > 0 ? 100.0 / wordCount : 0.0) {}

int DrillScore::firstWrongFrom(int start) const {
  for (int i = std::max(start, 0); i < wordCount(); ++i)
    if (m_right[std::size_t(i)] == 0) return i;
  return -1;
}

DrillScore::Step DrillScore::next() {
  Step step;
  // m_offset starts at -1, so the first call searches from word 0.
  const int found = firstWrongFrom(m_offset + 1);
  if (found >= 0) {
    m_offset = found;
    --m_wordsLeft;
    return step;
  }
  // The pass is over: the pass just finished times the words still wrong.
  ++m_pass;
  m_wordsLeft = int(std::count(m_right.begin(), m_right.end(), 0));
  // Example with 20 words: pass 1 ends with 3 wrong, m_pass becomes 2, deduction 1 × 3 × 5.0 = 15,
  // score 85; pass 2 ends with 1 wrong, deduction 2 × 1 × 5.0 = 10, score 75.
  const int deduction = (m_pass - 1) * m_wordsLeft;
  const double left = double(m_score) - deduction * m_pointsPerWord;
  // With 30 words, one wrong after pass 1 gives 100 − 3.33 = 96.67, which becomes 96.
  m_score = std::max(static_cast<int>(left), 0);  // toward zero, then no lower than 0
  if (m_wordsLeft == 0) {
    step.finished = true;
    return step;
  }
  step.passEnded = true;
  // The first wrong word, chosen just below, counts as asked for the new pass.
  --m_wordsLeft;
  m_offset = firstWrongFrom(0);
  return step;
}

void DrillScore::markRight() {
  // An offset outside the range, such as -1 before the first next(), is ignored.
  if (m_offset >= 0 && m_offset < wordCount()) m_right[std::size_t(m_offset)] = 1;
}

void DrillScore::markWrong() {
  if (m_offset >= 0 && m_offset < wordCount()) m_right[std::size_t(m_offset)] = 0;
}

}  // namespace lexkit
