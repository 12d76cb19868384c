#pragma once
// The question of a learning or review window closed with work not saved
// ("保存一切操作结果?"): 是 saves, 否 throws the work away, and Esc or the
// question's own close box (取消) takes the closing back, so that no key
// meant to dismiss the question loses a session's learn dates and degrees.
#include <functional>

namespace lexmain {

inline constexpr char kMsgSaveAll[] = "保存一切操作结果?";

enum class CloseAnswer { Save, Discard, Stay };
CloseAnswer askSaveOnClose();

// Asks it for a window closing with unsaved work: 是 runs save; Esc takes
// the closing back (false) when the window may stay, else saves, since
// nothing but 否 throws work away. True when the window goes.
bool settleUnsavedWork(bool mayStay, const std::function<void()>& save);

}  // namespace lexmain
