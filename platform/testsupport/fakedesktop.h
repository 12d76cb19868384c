#pragma once
// A desktop double: a fake work area that docked struts really reduce, the
// window states a program asked for, and hot keys injected by the test.
#include "platform/desktop.h"

#include <map>

namespace lexor::test {

class FakeDesktop final : public IDesktop {
 public:
  bool canDock() const override { return x11; }
  QString reason() const override { return x11 ? QString() : noX11Reason(); }
  // The saved area less what the struts of all windows take.
  WorkArea workArea() override;
  QSize screenSize() override { return screen; }
  void setDockType(std::uintptr_t window, bool dock) override { docks[window] = dock; }
  bool setStrut(std::uintptr_t window, const std::vector<std::uint32_t>& strut) override {
    struts[window] = strut;
    return true;
  }
  void clearStrut(std::uintptr_t window) override { struts.erase(window); }
  void setAbove(std::uintptr_t window, bool on) override { above[window] = on; }
  void setSkipTaskbar(std::uintptr_t window) override { skipTaskbar[window] = true; }
  QStringList grabHotKeys(std::function<void(const HotKeyEvent&)> onKey) override {
    m_onKey = std::move(onKey);
    grabbed = true;
    return heldByOthers;
  }
  void releaseHotKeys() override {
    m_onKey = nullptr;
    grabbed = false;
  }

  // Sends a key press and release as the X server would report them.
  void press(int virtualKey, bool ctrl = false, bool alt = false);

  bool x11 = true;
  QSize screen{1024, 768};
  WorkArea area{0, 0, 1024, 740};  // without any strut
  std::map<std::uintptr_t, bool> docks;
  std::map<std::uintptr_t, std::vector<std::uint32_t>> struts;
  std::map<std::uintptr_t, bool> above;
  std::map<std::uintptr_t, bool> skipTaskbar;
  QStringList heldByOthers;
  bool grabbed = false;

 private:
  std::function<void(const HotKeyEvent&)> m_onKey;
};

}  // namespace lexor::test
