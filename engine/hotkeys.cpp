// Hot keys and drag of the flasher bar, as state machines over the engine state.
#include "engine/state.h"
#include "engine/vcapi/vc_side_bar.h"

#include <Qt>

namespace corvex {

namespace {

SideState& side() { return engine().side; }

struct KeyPair {
  int virtualKey;
  int qtKey;
};
// Both lookups scan this table linearly and return 0 for a key it lacks.
constexpr KeyPair kKeys[] = {
    {vk::Control, Qt::Key_Control}, {vk::Alt, Qt::Key_Alt},   {vk::Pause, Qt::Key_Pause},
    {vk::Left, Qt::Key_Left},       {vk::Right, Qt::Key_Right}, {vk::F2, Qt::Key_F2},
    {vk::F3, Qt::Key_F3},           {vk::F11, Qt::Key_F11},
};

}  // namespace

int virtualKeyFromQtKey(int qtKey) {
  for (const KeyPair& k : kKeys)
    if (k.qtKey == qtKey) return k.virtualKey;
  return 0;
}

int qtKeyFromVirtualKey(int virtualKey) {
  for (const KeyPair& k : kKeys)
    if (k.virtualKey == virtualKey) return k.qtKey;
  return 0;
}

// Until this is set, KeyboardFunc and MouseFunc do nothing.
int vcInstallFilter(int flag) {
  side().m_hooksInstalled = flag != 0;
  return flag != 0 ? 1 : 0;
}

// The stored window is the target of key actions and is carried in every KeyHookResult.
HookWindow vcSetMainWnd(HookWindow window) {
  side().m_flasherWindow = window;
  return window;
}

// MouseFunc moves the window by these offsets on each mouse move until the left button goes up.
void vcFormMoving(HookWindow window, int dx, int dy, int width, int height) {
  SideState& s = side();
  s.m_dragWindow = window;
  s.m_dragDx = dx;
  s.m_dragDy = dy;
  s.m_dragWidth = width;
  s.m_dragHeight = height;
  s.m_dragging = true;
}

// Control and Alt only update the held state; other keys act only on key-down with a flasher
// window set. For example, Ctrl+F11 with the bar visible yields Hide and then F2, while
// Ctrl+Alt+Left or Right is passed on as that key.
KeyHookResult KeyboardFunc(int code, int virtualKey, bool down, bool flasherVisible) {
  SideState& s = side();
  KeyHookResult r;
  r.window = s.m_flasherWindow;
  // The window is filled in even when no actions follow.
  if (!s.m_hooksInstalled || code == kHookCodeNoRemove) return r;

  const int key = virtualKey & 0xFFFF;
  if (key == vk::Control) {
    s.m_ctrlDown = down;
    return r;
  }
  if (key == vk::Alt) {
    s.m_altDown = down;
    return r;
  }
  const bool target = down && s.m_flasherWindow != 0;
  if (key == vk::Pause && target) r.actions.push_back({HookAction::KeyDown, vk::Pause});
  if (key == vk::F11 && s.m_ctrlDown && target) {
    // Ctrl+F11 toggles the bar; the window learns which way through F2 / F3.
    if (flasherVisible) {
      r.actions.push_back({HookAction::Hide, 0});
      r.actions.push_back({HookAction::KeyDown, vk::F2});
    } else {
      r.actions.push_back({HookAction::Show, 0});
      r.actions.push_back({HookAction::KeyDown, vk::F3});
    }
  }
  if (s.m_ctrlDown && s.m_altDown && target && (key == vk::Left || key == vk::Right))
    r.actions.push_back({HookAction::KeyDown, key});
  return r;
}

// While a drag is active, the new position is the cursor plus the stored offset: a cursor at (500,
// 300) with offset (-20, -10) gives (480, 290).
std::optional<WindowMove> MouseFunc(int code, int message, int x, int y) {
  SideState& s = side();
  if (!s.m_hooksInstalled) return std::nullopt;
  if (message == kLeftButtonUp) {
    s.m_dragging = false;
    return std::nullopt;
  }
  if (message == kMouseMove && s.m_dragging && s.m_dragWindow != 0)
    return WindowMove{s.m_dragWindow, x + s.m_dragDx, y + s.m_dragDy, s.m_dragWidth, s.m_dragHeight};
  return std::nullopt;
}

}  // namespace corvex
