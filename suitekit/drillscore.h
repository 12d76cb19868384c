#pragma once
// The scoring scheme of the scored drills: every word of the range is asked
// once per pass; later passes ask only the words not yet answered right; the
// score starts at 100 and loses, at the end of each pass, the number of that
// pass times the words still wrong times 100 / words (truncated, never below
// 0). When a pass ends with every word right the drill is over.
#include <cstdint>
#include <vector>

namespace lexkit {

class DrillScore {
 public:
  // Score 100, no word right yet, pass 1, before the first word. An empty
  // range is over at the first next().
  explicit DrillScore(int wordCount);

  struct Step {
    bool finished = false;  // every word right: close the drill, show the board
    bool passEnded = false;  // a pass ended and the next one starts with this word
  };
  // Moves to the next word to ask (offset()), ending the pass when none is left.
  Step next();

  void markRight();  // the word at offset() is not asked again
  void markWrong();

  int wordCount() const { return int(m_right.size()); }
  int offset() const { return m_offset; }  // offset in the range of the word asked
  int pass() const { return m_pass; }
  int score() const { return m_score; }  // the ExerciseScore
  // The words still to be answered, counted down as words are asked
  // (RangeWordsLeft); the count caption shows wordsLeft() + 1.
  int wordsLeft() const { return m_wordsLeft; }
  bool isRight(int offset) const { return m_right.at(std::size_t(offset)) != 0; }
  double pointsPerWord() const { return m_pointsPerWord; }

 private:
  int firstWrongFrom(int start) const;

  std::vector<std::int32_t> m_right;  // PassRight
  int m_offset = -1;
  int m_pass = 1;
  int m_score = 100;
  int m_wordsLeft = 0;
  double m_pointsPerWord = 0;
};

}  // namespace lexkit
