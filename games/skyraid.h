#pragma once
// The falling-word shooting game as a state machine: twelve rows of sky,
// one word released per fall tick, words shot down by typing them (or by
// picking them and choosing their meaning among four), a missile that flies
// up to the hit row, lives, and the score. The window drives it with its two
// timers and the player's input, and draws from its state.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lexgame {

inline constexpr int kSkyRows = 12;
inline constexpr int kGroundRow = 11;
// Row tops in the sky, in twips; every row is 480 twips high.
inline constexpr std::array<int, kSkyRows> kRowTops = {60, 510, 960, 1410, 1890, 2340,
                                                       2820, 3270, 3750, 4200, 4650, 5130};
inline constexpr int kRowHeight = 480;
inline constexpr int kSkyTop = 180;          // the sky's Top in the window
inline constexpr int kMissileBase = 5130;    // the launcher's Top in the window
inline constexpr int kMissileStep = 400;     // per shot tick
inline constexpr int kCharWidthTwips = 120;  // the mouse hit test's width of a character

enum class RaidStyle { ThinkMeaning = 0, Typing = 1, Spelling = 2 };

// FallInterval of a speed item (0 very slow .. 4 very fast) for a style.
int fallInterval(int item, RaidStyle style, bool byMouse);

class SkyRaid {
 public:
  struct Row {
    int state = 0;  // 0 empty, 1 selected, 2 falling, 3 hit
    int word = -1;  // place in StudyWords
    std::string caption;
    int left = 0;  // twips
  };
  // A word's English text and meaning (code page 936) by its place in StudyWords.
  using WordText = std::function<std::string(int place)>;

  SkyRaid(int studyWordCount, WordText english, WordText meaning);

  // What a step asks the window to do.
  enum class Outcome {
    None,
    Lost,      // stop both timers, show the lose window, then the game is idle
    Finished,  // stop both timers, show the score board (once), then idle
  };

  // ---- idle: style, input mode and speed ----
  void setStyle(RaidStyle style);
  void setByMouse(bool on);
  void SetSpeed(int item);
  RaidStyle style() const { return m_style; }
  bool byMouse() const { return m_byMouse; }
  int speedItem() const { return m_speedItem; }
  int FallInterval = 3200;

  // ---- a game ----
  void start();
  Outcome tick();      // Timer1: the fall
  Outcome shotTick();  // TimerShot: the missile's flight
  // Enter in the text box: the typed text (code page 936).
  Outcome typeWord(const std::string& typed);
  // A key while a word waits for its meaning; true when the key was taken
  // (every key is, while a choice is awaited).
  bool keyPress(char key, Outcome& outcome);
  // A mouse press on a row label at x twips from its left edge.
  bool pickRow(int row, int xTwips);
  // Stopping by the player: the words are put into a new random order.
  void stop(std::vector<std::int32_t>& studyWords);
  void EndRaid();
  void togglePause();

  // ---- state ----
  std::array<Row, kSkyRows> rows;
  int StudyWordCount = 0;
  int NextWord = 0, WordsLeft = 0;
  int HitCount = 0, EscapedCount = 0;
  int InitialLives = 0, LivesLeft = 0;
  int lifeBar = 100;     // per cent
  int ReleasedCount = 0;  // pnGoOutWords
  int AwaitingChoice = 0;
  int SelectedRow = -1;
  int CorrectChoice = 0;
  std::array<int, 4> ChoiceWords{-1, -1, -1, -1};
  bool meaningsShown = false;  // the four boxes show ChoiceWords
  std::string hitWordCaption;  // frmHitWord
  int TargetRow = -1;
  bool missileFlying = false;
  int ShotStarted = 0;
  int missileTop = kMissileBase;  // twips, in the window
  int missileLeft = 0;            // twips, relative to the sky's left
  bool running = false, paused = false;
  int ExerciseScore = 0;

  int progress() const;  // per cent of the words accounted for

 private:
  Outcome WordEscaped();
  Outcome checkFinished();
  void HitRow(int row);
  void WrongChoice();
  void dealMeanings(int row);
  void clearSelection();
  void fire(int row);
  int RandomLeft();

  WordText m_english, m_meaning;
  RaidStyle m_style = RaidStyle::ThinkMeaning;
  bool m_byMouse = false;
  int m_speedItem = 2;
  bool m_boardShown = false;
};

}  // namespace lexgame
