#pragma once
// The memory game as a state machine: pairs of cards (a word and its
// meaning) dealt face down on a grid of 3 x 4, 4 x 5 or 5 x 6, one card open
// at a time, a matched pair taken off after a half-second pause, clicks and
// seconds counted, and the per-book record of each grid size. The window
// drives it with its clicks and two timers and draws the cards from its state.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace lexgame {

inline constexpr int kSlots = 30;        // 6 rows of 5 columns
inline constexpr int kSlotColumns = 5;
inline constexpr int kRevealTicks = 5;  // of 100 ms: the pause after a match

struct MatchGrade {
  int columns, rows;
  const char* caption;  // "3 * 4"
  const char* key;      // record key prefix
  int minimumWords;
  int defaultTime, defaultClicks;
};
inline constexpr std::array<MatchGrade, 3> kGrades{{
    {3, 4, "3 * 4", "Small", 0, 150, 23},
    {4, 5, "4 * 5", "Mid", 10, 300, 38},
    {5, 6, "5 * 6", "Large", 15, 400, 60},
}};

struct MatchRecord {
  int time = 0;    // seconds
  int clicks = 0;  // shown only
  QString holder;
};

// 150 -> "2分30秒".
QString ValueToTime(int seconds);
// The record line of a grade.
QString recordLine(int grade, const MatchRecord& record);

enum class RecordVerdict { NotFaster, TooManyClicks, Broken };
// The record test after a finished game (the clicks of the record are never compared).
RecordVerdict judgeRecord(int gameSeconds, int clickCount, const MatchRecord& record);
QString verdictMessage(RecordVerdict verdict);

// The record of a grade for a content: application "lexor2003", section
// `book`; missing keys give the defaults, values that are not numbers 0.
MatchRecord readRecord(const QString& book, int grade);
bool writeRecord(const QString& book, int grade, const MatchRecord& record);
// Shown before anyone holds the record of a grade.
inline constexpr char kDefaultHolder[] = "澄心记";

class MatchGame {
 public:
  // The grade offered for a word count: the options shown, and the grade
  // selected when the window opens.
  static bool gradeOffered(int grade, int studyWordCount);
  static int initialGrade(int studyWordCount);

  explicit MatchGame(int studyWordCount);

  void setGrade(int grade);  // idle only; clears the board
  int grade() const { return m_grade; }
  int cards() const { return kGrades[std::size_t(m_grade)].columns * kGrades[std::size_t(m_grade)].rows; }
  bool inPlay(int slot) const;
  int lastSlotInPlay() const;

  // Permutes the words (the first StudyWordCount of them) and deals c/2 pairs.
  void start(std::vector<std::int32_t>& studyWords);
  // The player stops a running game: no record test follows.
  void stop();

  enum class Click { Ignored, Counted, Opened, Matched };
  // A click on slot k. Opened: previousOpen (or -1) turned face down.
  Click click(int k, int& previousOpen);
  // A tick of the pause timer; true when the pause is over and the pair was
  // taken off. gameOver then says whether that was the last pair of a game
  // still running (the record test follows).
  bool revealTick(bool& gameOver);
  void secondTick() { if (running) ++GameSeconds; }

  bool faceUp(int slot) const;
  bool pausing() const { return m_pendingPartner >= 0; }

  std::array<int, kSlots> CardWord{};
  std::array<int, kSlots> CardIsWord{};
  std::array<int, kSlots> CardPartner{};
  std::array<int, kSlots> CardRemoved{};
  int OpenCard = -1;
  int RemovedCount = 0;
  int RevealTicks = 0;
  int ClickCount = 0;
  int GameSeconds = 0;
  bool running = false;
  int StudyWordCount = 0;

 private:
  void clearSlots();
  int FindFreeSlot(int r) const;

  int m_grade = 1;
  int m_pendingPartner = -1;  // the card clicked to make a match, during the pause
};

}  // namespace lexgame
