// Which keys the shooting game's score board takes: only those typed half a
// second after it was exposed, by their time stamps, with held keys counted
// from their first press.
#include "games/boardgate.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using lexgame::BoardKeyGate;

enum class Kind { Seen, Press, Release, Expose };
struct Step {
  Kind kind;
  std::uint64_t stamp;   // the event's time stamp (window system clock)
  std::int64_t at;       // when it is handled (monotonic ms); for Expose, the exposure
  bool taken = false;    // the verdict of a key step
};
struct Case {
  const char* what;
  std::vector<Step> steps;
};

constexpr std::uint64_t kWrap = 0x100000000ull;

TEST(BoardKeyGate, Table) {
  const Case cases[] = {
      {"no key before the board is on the screen", {{Kind::Press, 900, 900}, {Kind::Release, 950, 950}}},
      {"typed before the exposure, handled after it",
       {{Kind::Seen, 500, 500}, {Kind::Expose, 0, 1000}, {Kind::Press, 900, 1700}, {Kind::Release, 920, 1710}}},
      {"typed in the first half second after the exposure, wherever handled",
       {{Kind::Seen, 500, 500},
        {Kind::Expose, 0, 1000},
        {Kind::Press, 1300, 1600},
        {Kind::Release, 1350, 1610},
        {Kind::Press, 1499, 2400},
        {Kind::Release, 1520, 2410},
        {Kind::Press, 1500, 1500, true}}},
      {"an Enter held down from before: its repeats and its release are not taken, the next press is",
       {{Kind::Press, 800, 800},
        {Kind::Expose, 0, 1000},
        {Kind::Release, 1700, 1700},
        {Kind::Press, 1700, 1700},  // the window system's repeat: release and press at one time
        {Kind::Release, 1740, 1740},
        {Kind::Press, 1741, 1741},  // within a millisecond: still a repeat
        {Kind::Release, 1800, 1800},
        {Kind::Press, 2000, 2000, true},
        {Kind::Release, 2100, 2100, true}}},
      {"repeats reported as presses alone",
       {{Kind::Press, 800, 800}, {Kind::Expose, 0, 1000}, {Kind::Press, 1700, 1700}, {Kind::Press, 1740, 1740}}},
      {"one event delivered twice (to a control and its window) gets one verdict",
       {{Kind::Seen, 10, 10},
        {Kind::Expose, 0, 1000},
        {Kind::Press, 1600, 1600, true},
        {Kind::Press, 1600, 1600, true},
        {Kind::Release, 1650, 1650, true},
        {Kind::Release, 1650, 1650, true}}},
      {"the window system's clock counts from elsewhere",
       {{Kind::Seen, 10, 5000010},
        {Kind::Expose, 0, 5001000},
        {Kind::Press, 900, 5001700},    // typed at 5000900 here
        {Kind::Release, 950, 5001710},
        {Kind::Press, 1600, 5001720, true}}},
      {"an event handled late does not spoil the relation of the clocks",
       {{Kind::Seen, 500, 500},
        {Kind::Seen, 600, 1400},
        {Kind::Expose, 0, 1000},
        {Kind::Press, 1100, 1900},      // typed at 1100, not at 1900
        {Kind::Release, 1150, 1950}}},
      {"the 32-bit clock wraps",
       {{Kind::Seen, kWrap - 256, 2000},  // 256 ms before the wrap is 2000 here
        {Kind::Expose, 0, 3000},
        {Kind::Press, 768, 3024},         // 3024 here: too soon
        {Kind::Release, 800, 3056},
        {Kind::Press, 1300, 3556, true}}},
      {"events without a time stamp count when they are handled",
       {{Kind::Expose, 0, 1000}, {Kind::Press, 0, 1400}, {Kind::Release, 0, 1450}, {Kind::Press, 0, 1600, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardKeyGate gate;
    int n = 0;
    for (const Step& s : c.steps) {
      ++n;
      const int key = 0x01000004;  // Return
      switch (s.kind) {
        case Kind::Seen: gate.seen(s.stamp, s.at); break;
        case Kind::Expose: gate.setExposed(s.at); break;
        case Kind::Press:
        case Kind::Release:
          EXPECT_EQ(gate.key(key, s.kind == Kind::Press, s.stamp, s.at), s.taken) << "step " << n;
          break;
      }
    }
  }
}

}  // namespace
