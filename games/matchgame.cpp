/*
 * Implements the memory game's rules and its per-book records. Free functions format times, judge
 * a finished game against the stored record, and read or write the record of each grade under the
 * application key and the book's section. MatchGame keeps the board in parallel per-slot arrays.
 * start shuffles the words and deals pairs into random free slots; click opens cards or begins the
 * pause after a match. revealTick, driven by the pause timer, takes the pair off after
 * kRevealTicks ticks and reports the end of a running game. While that pause is pending, start and
 * click do nothing.
 */
#include "games/matchgame.h"

#include "common/numbers.h"
#include "platform/services.h"
#include "suitekit/rangepanel.h"

#include <algorithm>
#include <cmath>

namespace lexgame {
namespace {
const QString kApp = QStringLiteral("lexor2003");

// Reads a stored setting as a whole number, rounding to the nearest value with ties to even under
// the default rounding mode, so "2.5" gives 2 and "3.5" gives 4. Text that is not a number gives
// 0.
int numberOf(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? int(std::nearbyint(v)) : 0;
}
}  // namespace

// Integer division and remainder split the total: 61 gives 1 and 1, 125 gives 2 and 5.
QString ValueToTime(int seconds) { return QStringLiteral("%1分%2秒").arg(seconds / 60).arg(seconds % 60); }

QString recordLine(int grade, const MatchRecord& record) {
  static const char* kNames[] = {"3*4", "4*5", "5*6"};
  // The grade is clamped before indexing the name table, so grade 7 shows the 5*6 name and grade
  // -1 the 3*4 one.
  return QStringLiteral("本书游戏记录（%1):  时间：").arg(QLatin1String(kNames[std::clamp(grade, 0, 2)])) +
         ValueToTime(record.time) + QStringLiteral(" 点击次数：%1次   记录保持者：").arg(record.clicks) + record.holder;
}

// Time decides first, and equal seconds are not faster. With a record of 150 s, a game of 100 s
// and 160 clicks gives 320 > 300, so TooManyClicks; with 150 clicks, 300 is not above 300, so
// Broken.
RecordVerdict judgeRecord(int gameSeconds, int clickCount, const MatchRecord& record) {
  if (gameSeconds >= record.time) return RecordVerdict::NotFaster;
  // clicks / seconds > 1.5, without dividing by a game of no whole second.
  if (2.0 * clickCount > 3.0 * gameSeconds) return RecordVerdict::TooManyClicks;
  return RecordVerdict::Broken;
}

QString verdictMessage(RecordVerdict verdict) {
  switch (verdict) {
    case RecordVerdict::NotFaster: return QStringLiteral("遗憾，您没有打破记录，加把劲！");
    case RecordVerdict::TooManyClicks: return QStringLiteral("遗憾，虽然您在时间上打破了记录，可是点击次数太多，不算！");
    // Broken leaves the switch and reaches the congratulation below.
    case RecordVerdict::Broken: break;
  }
  return QStringLiteral("祝贺您打破了记录！");
}

MatchRecord readRecord(const QString& book, int grade) {
  // The clamped grade's key prefix builds the three setting names, e.g. "SmallRecTime" for grade
  // 0. The defaults are passed as text, so they go through numberOf like stored values.
  const MatchGrade& g = kGrades[std::size_t(std::clamp(grade, 0, 2))];
  const QString prefix = QLatin1String(g.key);
  auto& s = lexor::settings();
  MatchRecord r;
  r.time = numberOf(s.get(kApp, book, prefix + QStringLiteral("RecTime"), QString::number(g.defaultTime)));
  r.clicks = numberOf(s.get(kApp, book, prefix + QStringLiteral("RecClicks"), QString::number(g.defaultClicks)));
  r.holder = s.get(kApp, book, prefix + QStringLiteral("RecUser"), QString::fromUtf8(kDefaultHolder));
  return r;
}

bool writeRecord(const QString& book, int grade, const MatchRecord& record) {
  const QString prefix = QLatin1String(kGrades[std::size_t(std::clamp(grade, 0, 2))].key);
  auto& s = lexor::settings();
  // The writes run in order and && stops at the first failure, which returns false with the
  // earlier values already written.
  return s.set(kApp, book, prefix + QStringLiteral("RecTime"), QString::number(record.time)) &&
         s.set(kApp, book, prefix + QStringLiteral("RecClicks"), QString::number(record.clicks)) &&
         s.set(kApp, book, prefix + QStringLiteral("RecUser"), record.holder);
}

bool MatchGame::gradeOffered(int grade, int studyWordCount) {
  // With 12 words, grades 0 and 1 (minimum 0 and 10) are offered but not grade 2 (minimum 15).
  return grade >= 0 && grade < 3 && studyWordCount >= kGrades[std::size_t(grade)].minimumWords;
}

// Ten or more words start on the middle grid, which gradeOffered also accepts for that count.
int MatchGame::initialGrade(int studyWordCount) { return studyWordCount < 10 ? 0 : 1; }

MatchGame::MatchGame(int studyWordCount) : StudyWordCount(studyWordCount) {
  m_grade = initialGrade(studyWordCount);
  clearSlots();
}

// -1 in CardWord, CardPartner and OpenCard means no card, and 0 in CardRemoved means still on the
// board. m_pendingPartner is not touched, so a pending pause outlives the reset.
void MatchGame::clearSlots() {
  CardWord.fill(-1);
  CardIsWord.fill(0);
  CardPartner.fill(-1);
  CardRemoved.fill(0);
  OpenCard = -1;
  RemovedCount = 0;
  RevealTicks = 0;
}

void MatchGame::setGrade(int grade) {
  // A running game keeps its grade, and a grade not offered for the word count is refused. A
  // changed grade means a board of another shape, so the slots are cleared.
  if (running || !gradeOffered(grade, StudyWordCount)) return;
  m_grade = grade;
  clearSlots();
}

bool MatchGame::inPlay(int slot) const {
  const MatchGrade& g = kGrades[std::size_t(m_grade)];
  // Slots form 6 rows of 5 columns. A slot plays when its column is below the grade's columns and
  // it is not past the last playing slot. For grade 0 (3 x 4) that last slot is 5*3+2 = 17, so
  // slots 0-2, 5-7, 10-12 and 15-17 play.
  return slot >= 0 && slot < kSlots && slot % kSlotColumns < g.columns &&
         slot <= kSlotColumns * (g.rows - 1) + g.columns - 1;
}

int MatchGame::lastSlotInPlay() const {
  const MatchGrade& g = kGrades[std::size_t(m_grade)];
  return kSlotColumns * (g.rows - 1) + g.columns - 1;
}

int MatchGame::FindFreeSlot(int r) const {
  const int columns = kGrades[std::size_t(m_grade)].columns;
  int count = 0;
  for (int s = 0; s < kSlots; ++s) {
    // Counts empty slots in slot order, skipping columns beyond the grade's. r is 1-based, so r =
    // 1 gives the first such slot; -1 means fewer than r were found.
    if (CardWord[std::size_t(s)] != -1 || s % kSlotColumns >= columns) continue;
    if (++count == r) return s;
  }
  return -1;
}

void MatchGame::start(std::vector<std::int32_t>& studyWords) {
  if (pausing()) return;  // the pair of a stopped game is still being taken off
  ClickCount = 0;
  GameSeconds = 0;
  // Only the first StudyWordCount words are shuffled, never more than the vector holds; a negative
  // count shuffles none.
  const std::size_t n = std::min<std::size_t>(studyWords.size(), std::size_t(std::max(0, StudyWordCount)));
  ktcomm::vcRandomIntArray(std::span<std::int32_t>(studyWords.data(), n));
  running = true;
  clearSlots();
  const int c = cards();
  auto draw = [](int freeCount) {
    // Single precision, halves to the even neighbour, 0 counts as 1.
    const float product = float(freeCount) * float(lexkit::nextUnit());
    const int r = int(std::nearbyint(product));
    return r == 0 ? 1 : r;
  };
  // Pair i uses word place i. For 12 cards the word card of pair 0 picks among 12 free slots and
  // its meaning among 11; pair 1 then picks among 10 and 9. CardIsWord is -1 on the word card and
  // 0 on the meaning card, and each card's partner points to the other.
  for (int i = 0; i < c / 2; ++i) {
    const int wordSlot = FindFreeSlot(draw(c - 2 * i));
    CardWord[std::size_t(wordSlot)] = i;
    CardIsWord[std::size_t(wordSlot)] = -1;
    const int meaningSlot = FindFreeSlot(draw(c - 2 * i - 1));
    CardWord[std::size_t(meaningSlot)] = i;
    CardIsWord[std::size_t(meaningSlot)] = 0;
    CardPartner[std::size_t(wordSlot)] = meaningSlot;
    CardPartner[std::size_t(meaningSlot)] = wordSlot;
  }
}

void MatchGame::stop() {
  // The board and any pending pause are left as they are; only the counters and the running flag
  // change.
  ClickCount = 0;
  GameSeconds = 0;
  running = false;
}

MatchGame::Click MatchGame::click(int k, int& previousOpen) {
  previousOpen = -1;
  // Clicks during a pause or off the grade's grid are Ignored and not counted. Any other click
  // counts, even one on a removed or empty slot.
  if (!running || pausing() || k < 0 || k >= kSlots || !inPlay(k)) return Click::Ignored;
  ++ClickCount;
  if (CardRemoved[std::size_t(k)] != 0 || CardWord[std::size_t(k)] == -1) return Click::Counted;
  // A card that is not the open card's partner becomes the open card, and the old one is returned
  // to be turned down. Clicking the open card again also lands here, with previousOpen equal to k.
  // Only the open card's partner makes a match and starts the pause.
  if (OpenCard < 0 || CardPartner[std::size_t(OpenCard)] != k) {
    previousOpen = OpenCard;
    OpenCard = k;
    return Click::Opened;
  }
  m_pendingPartner = k;
  RevealTicks = 0;
  return Click::Matched;
}

bool MatchGame::revealTick(bool& gameOver) {
  gameOver = false;
  if (!pausing()) return false;
  // Ticks 1 to 4 only count; on the fifth, both the clicked partner and the open card are removed
  // and RemovedCount grows by two.
  if (++RevealTicks < kRevealTicks) return false;
  RevealTicks = 0;
  const int k = m_pendingPartner;
  m_pendingPartner = -1;
  CardRemoved[std::size_t(k)] = -1;
  if (OpenCard >= 0) CardRemoved[std::size_t(OpenCard)] = -1;
  OpenCard = -1;
  RemovedCount += 2;
  // If the player stopped the game during the pause, running is already false, so no gameOver and
  // no record test follow.
  if (RemovedCount >= cards() && running) {
    running = false;
    gameOver = true;
  }
  return true;
}

bool MatchGame::faceUp(int slot) const {
  if (slot < 0 || slot >= kSlots || CardRemoved[std::size_t(slot)] != 0 || CardWord[std::size_t(slot)] == -1)
    return false;
  // A card shows its face only while it is the open card or the partner clicked during the pause.
  return slot == OpenCard || slot == m_pendingPartner;
}

}  // namespace lexgame
