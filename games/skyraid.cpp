/*
 * Implements the falling-word game. Each fall tick moves every row down one step, counts a word
 * reaching the ground row as escaped (costing a life) and releases the next word at the top. Each
 * shot tick raises the missile toward its target row and empties that row on arrival. Input
 * arrives as typed text, an A/S/D/F key or a mouse pick. In the meaning style a match only selects
 * the word and deals four meanings, and the right key then hits it. Outcome values tell the window
 * when a game is lost or finished; the finish is reported once per game.
 */
#include "games/skyraid.h"

#include "common/numbers.h"
#include "engine/vcapi/vc_base_frame.h"
#include "engine/vcapi/vc_sound.h"
#include "platform/codepage.h"
#include "suitekit/rangepanel.h"

#include <algorithm>
#include <cctype>

namespace lexgame {
namespace {
// Columns: think-meaning with the mouse, with keys, typing, spelling.
constexpr int kSpeeds[5][4] = {
    {6500, 7000, 4000, 7000}, {4500, 5000, 3200, 5000}, {3500, 3200, 1800, 2500},
    {2000, 2500, 1300, 1600}, {1500, 2000, 1000, 1300},
};
}  // namespace

// The item is clamped to 0..4, and the mouse column applies only to the meaning style. Item 2 in
// typing gives 1800, which the window uses as the fall timer's interval in milliseconds.
int fallInterval(int item, RaidStyle style, bool byMouse) {
  item = std::clamp(item, 0, 4);
  int column = 0;
  switch (style) {
    case RaidStyle::ThinkMeaning: column = byMouse ? 0 : 1; break;
    case RaidStyle::Typing: column = 2; break;
    case RaidStyle::Spelling: column = 3; break;
  }
  return kSpeeds[item][column];
}

SkyRaid::SkyRaid(int studyWordCount, WordText english, WordText meaning)
    : StudyWordCount(std::max(0, studyWordCount)), m_english(std::move(english)), m_meaning(std::move(meaning)) {
  // Lives are 40 per cent of the words, rounded down: 25 words give 10 lives. Fewer than 3 words
  // give none, so the first escape loses.
  InitialLives = LivesLeft = StudyWordCount * 40 / 100;
  SetSpeed(2);
}

void SkyRaid::setStyle(RaidStyle style) {
  if (running) return;
  m_style = style;
  // The mouse mode is dropped here because setByMouse accepts it only for the meaning style.
  if (style != RaidStyle::ThinkMeaning) m_byMouse = false;
}

void SkyRaid::setByMouse(bool on) {
  if (running) return;
  m_byMouse = on && m_style == RaidStyle::ThinkMeaning;
}

void SkyRaid::SetSpeed(int item) {
  if (running) return;
  m_speedItem = std::clamp(item, 0, 4);
  // FallInterval comes from the current style and mouse mode, so the style must be set first.
  // setStyle does not recompute it.
  FallInterval = fallInterval(m_speedItem, m_style, m_byMouse);
}

int SkyRaid::progress() const {
  // Hits plus escapes as a share of the words: 7 + 3 of 40 gives 25. No words gives 0.
  return StudyWordCount > 0 ? (HitCount + EscapedCount) * 100 / StudyWordCount : 0;
}

// nextUnit scaled by 7000 and truncated toward zero gives the word's left edge in twips.
int SkyRaid::RandomLeft() { return int(lexkit::nextUnit() * 7000); }

void SkyRaid::start() {
  NextWord = 0;
  HitCount = EscapedCount = 0;
  WordsLeft = StudyWordCount;
  ReleasedCount = 0;
  AwaitingChoice = 0;
  SelectedRow = -1;
  ExerciseScore = 0;
  // Lives return to InitialLives each game; m_boardShown is cleared below so this game can report
  // its finish.
  LivesLeft = InitialLives;
  lifeBar = 100;
  meaningsShown = false;
  hitWordCaption.clear();
  for (Row& r : rows) r = Row{};
  // A missile of the previous game must not wipe a row of this one.
  missileFlying = false;
  ShotStarted = 0;
  missileTop = kMissileBase;
  TargetRow = -1;
  m_boardShown = false;
  running = true;
  paused = false;
}

void SkyRaid::clearSelection() {
  hitWordCaption.clear();
  SelectedRow = -1;
  AwaitingChoice = 0;
  meaningsShown = false;
}

SkyRaid::Outcome SkyRaid::tick() {
  if (!running || paused) return Outcome::None;
  // Rows are copied from the bottom up, so each row takes the one above before that one is
  // overwritten. SelectedRow and TargetRow follow their word down. The ground row now holds what
  // was row 10, so a word escapes as soon as it lands there.
  for (int r = kGroundRow; r >= 1; --r) {
    rows[std::size_t(r)] = rows[std::size_t(r - 1)];
    if (rows[std::size_t(r)].state == 1) SelectedRow = r;
    if (rows[std::size_t(r)].state == 3) TargetRow = r;
  }
  Row& ground = rows[kGroundRow];
  // Row 0 has moved down; it is emptied also when the game ends here, so no
  // word stands twice in the sky.
  if (ground.word != -1) {
    // A selected word that lands drops its pending choice of meaning.
    if (ground.state == 1) clearSelection();
    ++EscapedCount;
    if (WordEscaped() == Outcome::Lost) {
      rows[0] = Row{};
      EndRaid();
      return Outcome::Lost;
    }
    if (const Outcome o = checkFinished(); o != Outcome::None) {
      rows[0] = Row{};
      EndRaid();
      return o;
    }
  }
  rows[0] = Row{};
  // With no words left, nothing is released, and the remaining words keep falling until the sky is
  // empty.
  if (WordsLeft < 1) return Outcome::None;
  // Numbers the word about to be released: with 20 words and 20 left it becomes 1.
  ReleasedCount = StudyWordCount - WordsLeft + 1;
  --WordsLeft;
  Row& top = rows[0];
  top.state = 2;
  top.word = NextWord++;
  // In spelling, the meaning falls and the player types the English; in the other styles the
  // English falls.
  top.caption = m_style == RaidStyle::Spelling ? m_meaning(top.word) : m_english(top.word);
  top.left = RandomLeft();
  return Outcome::None;
}

SkyRaid::Outcome SkyRaid::WordEscaped() {
  Row& ground = rows[kGroundRow];
  // The landed word is cleared before the lives check, so it is not counted again.
  ground.caption.clear();
  // The landed word is accounted for; it can no longer be shot.
  ground.word = -1;
  ground.state = 0;
  // With no lives left, this landing loses the game; otherwise one life is used.
  if (LivesLeft <= 0) {
    lifeBar = 0;
    missileFlying = false;
    return Outcome::Lost;
  }
  --LivesLeft;
  // The bar shows LivesLeft as a share of InitialLives, e.g. 3 of 10 gives 30. After the last life
  // it shows 2 rather than 0, since the game goes on until the next escape.
  lifeBar = LivesLeft == 0 ? 2 : LivesLeft * 100 / std::max(1, InitialLives);
  corvex::vcMissSound();
  return Outcome::None;
}

SkyRaid::Outcome SkyRaid::checkFinished() {
  // The game finishes only when every word is hit or escaped and no finish was reported yet. The
  // score is hits per cent of words: 18 of 20 gives 90.
  if (HitCount + EscapedCount != StudyWordCount || m_boardShown) return Outcome::None;
  m_boardShown = true;
  ExerciseScore = StudyWordCount > 0 ? HitCount * 100 / StudyWordCount : 0;
  missileFlying = false;
  return Outcome::Finished;
}

void SkyRaid::fire(int row) {
  // A missile still on its way to an earlier hit turns to this one: the
  // earlier word goes now, caption and all, or it would hang in the sky.
  if (missileFlying && TargetRow >= 0 && TargetRow != row) rows[std::size_t(TargetRow)] = Row{};
  TargetRow = row;
  missileLeft = rows[std::size_t(row)].left + 480;
  missileTop = kMissileBase;
  ShotStarted = 0;
  missileFlying = true;
  corvex::vcFireSound();
}

void SkyRaid::HitRow(int row) {
  Row& r = rows[std::size_t(row)];
  // The word is set to -1 at once so it can match and score only once; the row stays, in state 3,
  // until the missile lands and empties it.
  if (m_style == RaidStyle::ThinkMeaning) {
    r.word = -1;
    r.state = 3;
    meaningsShown = false;
    ++HitCount;
    fire(row);
    SelectedRow = -1;
    hitWordCaption.clear();
    return;
  }
  // In typing, the caption switches to the meaning, which stays visible while the missile flies.
  if (m_style == RaidStyle::Typing) r.caption = m_meaning(r.word);
  r.word = -1;
  r.state = 3;
  ++HitCount;
  fire(row);
}

SkyRaid::Outcome SkyRaid::shotTick() {
  if (!missileFlying) return Outcome::None;
  // The first tick of a flight marks it started and puts the missile at the launcher; the window
  // shows the launcher picture until then.
  if (ShotStarted == 0) {
    ShotStarted = 1;
    missileTop = kMissileBase;
  }
  const Row& target = rows[std::size_t(std::clamp(TargetRow, 0, kGroundRow))];
  // The target is the bottom of the target row in window twips: for row 0 that is 180 + 60 + 480 =
  // 720. The missile rises 400 per tick from 5130 until it is no lower than that.
  const int targetBottom = kSkyTop + kRowTops[std::size_t(std::clamp(TargetRow, 0, kGroundRow))] + kRowHeight;
  missileLeft = target.left + 480;
  if (targetBottom < missileTop) {
    missileTop -= kMissileStep;
    return Outcome::None;
  }
  missileFlying = false;
  ShotStarted = 0;
  missileTop = kMissileBase;
  // On arrival the target row is emptied, then the finish check runs, since the last word may have
  // just been hit.
  if (TargetRow >= 0) rows[std::size_t(TargetRow)] = Row{};
  if (const Outcome o = checkFinished(); o != Outcome::None) {
    EndRaid();
    return o;
  }
  return Outcome::None;
}

SkyRaid::Outcome SkyRaid::typeWord(const std::string& typedText) {
  // Typing is ignored while paused, while a meaning is awaited, and in the mouse-only meaning
  // mode.
  if (!running || paused || AwaitingChoice == 1 || (m_style == RaidStyle::ThinkMeaning && m_byMouse))
    return Outcome::None;
  meaningsShown = false;
  std::size_t lead = 0;
  while (lead < typedText.size() && typedText[lead] == ' ') ++lead;
  // Leading spaces are dropped; trailing ones are kept and must match.
  const std::string typed = typedText.substr(lead);
  int found = -1;
  // Rows are searched from the top, stopping at the first match, so of two equal words the higher
  // one is hit. The ground row is not searched.
  for (int r = 0; r < kGroundRow && found < 0; ++r) {
    const Row& row = rows[std::size_t(r)];
    if (row.word == -1) continue;
    if (m_style == RaidStyle::Spelling) {
      if (corvex::vcStrcmp(typed, m_english(row.word)) == 0) found = r;
    } else if (!row.caption.empty() && corvex::vcStrcmp(typed, row.caption) == 0) {
      found = r;
    }
  }
  if (found < 0) return Outcome::None;
  if (m_style != RaidStyle::ThinkMeaning) {
    HitRow(found);
    // The board follows when the missile lands.
    if (HitCount + EscapedCount == StudyWordCount) running = false;
    return Outcome::None;
  }
  // In the meaning style a typed match only selects the row and deals four meanings; the hit waits
  // for the right key.
  hitWordCaption = typed;
  AwaitingChoice = 1;
  rows[std::size_t(found)].state = 1;
  SelectedRow = found;
  dealMeanings(found);
  return Outcome::None;
}

bool SkyRaid::pickRow(int row, int xTwips) {
  // Only the mouse-only meaning mode picks by mouse.
  if (!running || paused || m_style != RaidStyle::ThinkMeaning || !m_byMouse) return false;
  if (row < 0 || row >= kSkyRows) return false;
  Row& r = rows[std::size_t(row)];
  // A press counts only within the caption's width, at kCharWidthTwips per character counted by
  // gbkCharCount: 6 characters take presses up to 720 twips.
  if (r.word == -1 || xTwips > kCharWidthTwips * int(lexor::gbkCharCount(r.caption))) return false;
  // A word selected earlier in another row goes back to falling.
  if (SelectedRow >= 0 && SelectedRow != row && rows[std::size_t(SelectedRow)].state == 1)
    rows[std::size_t(SelectedRow)].state = 2;
  AwaitingChoice = 1;
  r.state = 1;
  hitWordCaption = m_english(r.word);
  SelectedRow = row;
  dealMeanings(row);
  return true;
}

void SkyRaid::dealMeanings(int row) {
  const int selected = rows[std::size_t(row)].word;
  // The right answer goes to a random box 0..3; the clamp keeps a draw of 4 in range.
  CorrectChoice = std::min(3, int(lexkit::nextUnit() * 4));
  for (int b = 0; b < 4; ++b) {
    if (b == CorrectChoice) {
      ChoiceWords[std::size_t(b)] = selected;
      continue;
    }
    int x = 0;
    // Each other box draws until it gets a word that is neither the selected one nor in an earlier
    // box, so a game needs at least four words for this to end.
    for (;;) {
      x = std::min(StudyWordCount - 1, int(lexkit::nextUnit() * StudyWordCount));
      bool taken = x == selected;
      for (int j = 0; j < b && !taken; ++j) taken = ChoiceWords[std::size_t(j)] == x;
      if (!taken) break;
    }
    ChoiceWords[std::size_t(b)] = x;
  }
  meaningsShown = true;
}

void SkyRaid::WrongChoice() {
  // A wrong key sends the word back to falling and drops the selection, so it must be typed or
  // picked again.
  if (SelectedRow >= 0) rows[std::size_t(SelectedRow)].state = 2;
  clearSelection();
}

bool SkyRaid::keyPress(char key, Outcome& outcome) {
  outcome = Outcome::None;
  if (AwaitingChoice != 1) return false;
  static constexpr char kKeys[] = {'a', 's', 'd', 'f'};
  // Keys match case-insensitively against a, s, d, f in box order. Any other key is still taken,
  // and does nothing, while a choice is awaited.
  const char k = char(std::tolower(static_cast<unsigned char>(key)));
  const auto* at = std::find(std::begin(kKeys), std::end(kKeys), k);
  if (at == std::end(kKeys)) return true;
  if (int(at - std::begin(kKeys)) == CorrectChoice) {
    AwaitingChoice = 0;
    HitRow(SelectedRow);
    // On the last word, running turns off here; the finish board follows when the missile lands.
    if (HitCount + EscapedCount == StudyWordCount) running = false;
  } else {
    WrongChoice();
  }
  return true;
}

void SkyRaid::stop(std::vector<std::int32_t>& studyWords) {
  // The first StudyWordCount words are reshuffled so the next game releases them in a new order.
  // The rows stay as they are until start clears them.
  const std::size_t n = std::min<std::size_t>(studyWords.size(), std::size_t(StudyWordCount));
  ktcomm::vcRandomIntArray(std::span<std::int32_t>(studyWords.data(), n));
  running = false;
  paused = false;
  clearSelection();
}

void SkyRaid::EndRaid() {
  AwaitingChoice = 0;
  running = false;
  paused = false;
  clearSelection();
}

void SkyRaid::togglePause() {
  // Only a running game pauses or resumes.
  if (!running) return;
  paused = !paused;
}

}  // namespace lexgame
