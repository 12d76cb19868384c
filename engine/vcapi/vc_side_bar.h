#pragma once
// The flasher's bar: colour schemes, bar height, the drawers of the bar and the
// hot-key and drag logic.
//
// The hot keys work whichever program has the keyboard: the desktop layer of
// the flasher catches them (global key grabs) and feeds every key event to
// KeyboardFunc, and every mouse event while a drag runs to MouseFunc. Both are
// pure state machines over the engine state: they return what the flasher
// window must do (key-down messages, hide, show, move) and never touch a window
// themselves.
#include <QColor>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace corvex {

// ---- colour schemes ---------------------------------------------------------
// 23 schemes, index 0 to 22. A value is 00BBGGRR, or 0x80000000 plus a system
// colour index (1 the desktop, 15 the button face). An index outside 0 to 22
// is clamped to the nearest valid one.
inline constexpr int kFingerSchemeCount = 23;
std::uint32_t vcGetFingerBackColor(int index);
std::uint32_t vcGetFingerForeColor(int index);
// The QColor a scheme value stands for; system colours follow the palette.
QColor fingerColor(std::uint32_t value);

// ---- drawing on the bar -----------------------------------------------------
// All drawers use the painter's current font and pen and draw with (x, y) as
// the top-left corner of the text. right = x + text width, bottom = y + text
// height.

// Height of "ABClp我们" in the painter's font, plus 6.
int vcGetToutouBarHeight(QPainter& dc);
// The word at a library position (capitals while the browse capitals flag is
// set). 1 after drawing; 0 for an empty word, right and bottom untouched.
int vcDispToutouWord(std::int32_t pos, QPainter& dc, int x, int y, int& right, int& bottom);
// "/", two blanks, the phonetic symbols and "/" ("//" without phonetics). 1.
int vcDispToutouPron(std::int32_t pos, QPainter& dc, int x, int y, int& right, int& bottom);
// The explanation, drawn only when drawFlag is nonzero but measured always.
// 1; 0 for an empty explanation, right and bottom untouched.
int vcDispToutouExplain(std::int32_t pos, QPainter& dc, int x, int y, int& right, int& bottom,
                        int drawFlag);
// The bar's title; width = text width + 15, height = text height + 8.
void vcDrawToutouTitle(QPainter& dc, int x, int y, int& width, int& height);
// The title text (code page 936).
std::string toutouTitleText();

// ---- hot keys and drag ------------------------------------------------------
// An opaque id of the flasher window (its WId); 0 = none.
using HookWindow = std::uintptr_t;

// Key codes of the hot keys, as the flasher window receives them.
namespace vk {
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Pause = 19;
inline constexpr int Left = 37;
inline constexpr int Right = 39;
inline constexpr int F2 = 113;
inline constexpr int F3 = 114;
inline constexpr int F11 = 122;
}  // namespace vk
// Key codes above from Qt::Key values and back; 0 for any other key.
int virtualKeyFromQtKey(int qtKey);
int qtKeyFromVirtualKey(int virtualKey);

// Hook code of a key only looked at, not taken from the queue: ignored.
inline constexpr int kHookCodeNoRemove = 3;
// Mouse messages the drag looks at.
inline constexpr int kMouseMove = 0x200;
inline constexpr int kLeftButtonUp = 0x202;

struct HookAction {
  enum Kind { KeyDown, Hide, Show };
  Kind kind = KeyDown;
  int key = 0;  // the key of a KeyDown
  bool operator==(const HookAction&) const = default;
};

struct KeyHookResult {
  HookWindow window = 0;            // where the actions go
  std::vector<HookAction> actions;  // in order
  bool passOn = true;               // the key also reaches the focused program
};

struct WindowMove {
  HookWindow window = 0;
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowMove&) const = default;
};

// Nonzero flag: start watching keys and mouse; returns a nonzero handle.
// 0: stop watching; returns 0. While not watching, the hooks do nothing.
int vcInstallFilter(int flag);
// The window that receives the hot keys (0 = none); returns it.
HookWindow vcSetMainWnd(HookWindow window);
// Starts a drag of window: offsets from the cursor to its top-left corner
// (0 or negative) and its size.
void vcFormMoving(HookWindow window, int dx, int dy, int width, int height);
// One key event: virtualKey (low 16 bits used), down or up, and whether the
// flasher window is visible now.
KeyHookResult KeyboardFunc(int code, int virtualKey, bool down, bool flasherVisible);
// One mouse event at screen position (x, y): the move to make, if any.
std::optional<WindowMove> MouseFunc(int code, int message, int x, int y);

}  // namespace corvex
