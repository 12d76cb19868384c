// Hot keys and drag of the flasher bar.
#include "engine/state.h"
#include "engine/vcapi/vc_side_bar.h"

#include <gtest/gtest.h>

using namespace corvex;

namespace {

// Nonzero window handle registered as the flasher window. Cases that register 0 instead expect no
// actions, and every result must echo the registered handle in its window field.
constexpr HookWindow kFlasher = 0x4711;

// One keyboard event for KeyboardFunc. When code is kHookCodeNoRemove the key is only peeked at:
// it gives no action and does not count as a held Control.
struct Key {
  int vk;
  bool down;
  int code = 0;
};

// Each case runs on a freshly reset engine with the filter installed. The keys are fed in order
// and the result of the last one is compared.
struct KeyCase {
  const char* name;
  HookWindow window;  // registered with vcSetMainWnd
  bool visible;       // the flasher window when the keys arrive
  std::vector<Key> keys;
  // Actions of the last key of the sequence.
  std::vector<HookAction> expected;
};

// Builds the KeyDown action the hook asks to send on to the flasher, for example F2 after a hide
// or F3 after a show.
HookAction send(int key) { return {HookAction::KeyDown, key}; }
const HookAction kHide{HookAction::Hide, 0};
const HookAction kShow{HookAction::Show, 0};

class HotKeys : public ::testing::Test {
 protected:
  // Starts each test from resetEngine(), so a filter, drag or held modifier left by an earlier
  // test cannot change the outcome.
  void SetUp() override { resetEngine(); }
};

TEST_F(HotKeys, KeySequencesGiveTheirActions) {
  // Earlier keys in a sequence matter only through what they leave held. The "f11 after ctrl went
  // up" case shows that a Control up clears the held Control before F11 arrives.
  const KeyCase cases[] = {
      {"ctrl+f11 hides a visible bar", kFlasher, true, {{vk::Control, true}, {vk::F11, true}},
       {kHide, send(vk::F2)}},
      {"ctrl+f11 shows a hidden bar", kFlasher, false, {{vk::Control, true}, {vk::F11, true}},
       {kShow, send(vk::F3)}},
      {"f11 without ctrl", kFlasher, true, {{vk::F11, true}}, {}},
      {"f11 after ctrl went up", kFlasher, true, {{vk::Control, true}, {vk::Control, false}, {vk::F11, true}}, {}},
      {"ctrl+f11 on key up", kFlasher, true, {{vk::Control, true}, {vk::F11, false}}, {}},
      {"ctrl+alt+left", kFlasher, true, {{vk::Control, true}, {vk::Alt, true}, {vk::Left, true}},
       {send(vk::Left)}},
      {"ctrl+alt+right", kFlasher, true, {{vk::Control, true}, {vk::Alt, true}, {vk::Right, true}},
       {send(vk::Right)}},
      {"alt+left alone", kFlasher, true, {{vk::Alt, true}, {vk::Left, true}}, {}},
      {"ctrl+left alone", kFlasher, true, {{vk::Control, true}, {vk::Left, true}}, {}},
      {"ctrl+alt+other key", kFlasher, true, {{vk::Control, true}, {vk::Alt, true}, {65, true}}, {}},
      {"pause down", kFlasher, true, {{vk::Pause, true}}, {send(vk::Pause)}},
      {"pause up", kFlasher, true, {{vk::Pause, false}}, {}},
      {"pause only peeked at", kFlasher, true, {{vk::Pause, true, kHookCodeNoRemove}}, {}},
      {"ctrl peeked at is not taken as down", kFlasher, true,
       {{vk::Control, true, kHookCodeNoRemove}, {vk::F11, true}}, {}},
      {"pause without flasher window", 0, true, {{vk::Pause, true}}, {}},
      {"ctrl+f11 without flasher window", 0, true, {{vk::Control, true}, {vk::F11, true}}, {}},
      {"ctrl+alt+left without flasher window", 0, true,
       {{vk::Control, true}, {vk::Alt, true}, {vk::Left, true}}, {}},
      {"high bits of the key argument ignored", kFlasher, true, {{0x10000 | vk::Pause, true}}, {send(vk::Pause)}},
  };
  for (const KeyCase& c : cases) {
    // The fixture's SetUp runs once per test, not once per case, so the engine is reset here.
    // Without this, a Control held at the end of one case would still be held at the start of the
    // next.
    resetEngine();
    vcSetMainWnd(c.window);
    // A nonzero argument installs the filter, as -1 does here. Without the filter the hook gives
    // no actions at all, as the next tests show.
    ASSERT_NE(vcInstallFilter(-1), 0);
    KeyHookResult r;
    for (const Key& k : c.keys) {
      // Only the visible flag passed with F11 chooses between Hide with F2 and Show with F3.
      r = KeyboardFunc(k.code, k.vk, k.down, c.visible);
      EXPECT_TRUE(r.passOn) << c.name;  // the focused program always gets the key too
    }
    // r holds only the result of the last key, so the actions of earlier keys are not checked
    // here.
    EXPECT_EQ(r.actions, c.expected) << c.name;
    EXPECT_EQ(r.window, c.window) << c.name;
  }
}

// Control goes down once and never up, so it stays held for both presses. The F11 release between
// the presses must give no actions.
TEST_F(HotKeys, CtrlF11TwiceHidesThenShows) {
  vcSetMainWnd(kFlasher);
  vcInstallFilter(1);
  bool visible = true;
  KeyboardFunc(0, vk::Control, true, visible);
  // The first pass starts with the bar visible and expects Hide with F2. The second pass starts
  // hidden and expects Show with F3.
  for (const auto& [expectVisible, sent] : {std::pair{false, vk::F2}, std::pair{true, vk::F3}}) {
    const KeyHookResult down = KeyboardFunc(0, vk::F11, true, visible);
    ASSERT_EQ(down.actions.size(), 2u);
    EXPECT_EQ(down.actions[0].kind, expectVisible ? HookAction::Show : HookAction::Hide);
    EXPECT_EQ(down.actions[1], send(sent));
    visible = expectVisible;  // the desktop layer carried out the hide or show
    EXPECT_TRUE(KeyboardFunc(0, vk::F11, false, visible).actions.empty());
  }
}

// vcInstallFilter(0) returns 0 and removes the filter. After that, neither Pause nor a drag
// started by vcFormMoving produces anything.
TEST_F(HotKeys, NothingHappensWhileNotInstalledOrAfterRemoval) {
  vcSetMainWnd(kFlasher);
  EXPECT_TRUE(KeyboardFunc(0, vk::Pause, true, true).actions.empty());
  vcInstallFilter(1);
  EXPECT_EQ(KeyboardFunc(0, vk::Pause, true, true).actions.size(), 1u);
  EXPECT_EQ(vcInstallFilter(0), 0);
  EXPECT_TRUE(KeyboardFunc(0, vk::Pause, true, true).actions.empty());
  vcFormMoving(kFlasher, -10, -5, 300, 40);
  // MouseFunc returns an optional window move, so false here means no move was produced.
  EXPECT_FALSE(MouseFunc(0, kMouseMove, 200, 100));
}

// vcFormMoving stores an offset of (-10, -5) and a size of 300x40. Each mouse move then places the
// bar at the mouse position plus that offset: (200, 100) gives (190, 95), and (10, 3) gives (0,
// -2).
TEST_F(HotKeys, DragMovesTheBarUntilTheLeftButtonGoesUp) {
  vcInstallFilter(1);
  // With no drag started, even an installed filter moves nothing.
  EXPECT_FALSE(MouseFunc(0, kMouseMove, 200, 100)) << "no drag started";
  vcFormMoving(kFlasher, -10, -5, 300, 40);
  struct Step {
    int message, x, y;
    std::optional<WindowMove> move;
  } steps[] = {
      {kMouseMove, 200, 100, WindowMove{kFlasher, 190, 95, 300, 40}},
      {kMouseMove, 10, 3, WindowMove{kFlasher, 0, -2, 300, 40}},
      {0x201 /* left button down */, 50, 50, std::nullopt},
      {kLeftButtonUp, 60, 60, std::nullopt},
      {kMouseMove, 200, 100, std::nullopt},
  };
  // A left button down neither moves the bar nor ends the drag. The left button up ends it, so the
  // move after it gives nothing.
  for (const Step& s : steps) EXPECT_EQ(MouseFunc(0, s.message, s.x, s.y), s.move) << s.message << " " << s.x;
}

TEST_F(HotKeys, QtKeysMapToTheHotKeyCodes) {
  // Each hot key must map to a nonzero Qt key and back to itself. Key A is not a hot key and maps
  // back to 0.
  for (int v : {vk::Control, vk::Alt, vk::Pause, vk::Left, vk::Right, vk::F2, vk::F3, vk::F11}) {
    const int qt = qtKeyFromVirtualKey(v);
    EXPECT_NE(qt, 0) << v;
    EXPECT_EQ(virtualKeyFromQtKey(qt), v);
  }
  EXPECT_EQ(virtualKeyFromQtKey(Qt::Key_A), 0);
}

}  // namespace
