#pragma once
// The key table of the review window without a window: what a key does given
// the page, the current row and the modes. The window carries the outcome out.
#include <QStringList>
#include <array>

namespace lexmain {

struct ReviewKeyState {
  int curPage = 0;
  int maxPage = 0;  // the scroll bar's maximum
  int curRow = 0;
  int lastRow = 0;  // -1 on an empty page
  bool recall = false;
  bool canMark = false;  // a user notebook, not the wrong words
  int detailKind = 1;
  std::array<bool, 9> tabUsable{};  // tab k enabled and visible
};

struct ReviewKeyAction {
  enum Kind { Nothing, ShowPage, MoveRow, Raise, Lower, Mark, SetDegree, Speak, DetailTab };
  Kind kind = Nothing;
  int value = 0;               // page, row, degree or tab
  bool toggleMeaning = false;  // recall mode: the current meaning toggles first
  bool consumed = false;       // the focused control never sees the key
};

// Virtual-key codes: 13 Enter, 32 Space, 33-36 PageUp PageDown End Home,
// 37-40 Left Up Right Down, 46 Delete, 48-53 the digits 0-5 of the main keyboard.
ReviewKeyAction reviewKeyAction(int vk, const ReviewKeyState& s);

// The next detail tab after `kind` among 0-5 (wrapping to the start); -1 when none.
int nextDetailTab(int kind, const std::array<bool, 9>& usable);

// One step up or down, held within 0-5.
inline int stepDegree(int d, bool up) { return up ? (d < 5 ? d + 1 : d) : (d > 0 ? d - 1 : d); }

// Toolbar keys the meaning-recall mode disables (and enables again).
const QStringList& recallDisabledKeys();

}  // namespace lexmain
