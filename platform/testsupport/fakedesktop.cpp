/*
 * Computes a work area shrunk by struts, and replays injected hot keys as a press followed by a
 * release.
 */
#include "fakedesktop.h"

#include <algorithm>

namespace lexor::test {

WorkArea FakeDesktop::workArea() {
  WorkArea a = area;
  for (const auto& [w, s] : struts) {
    a.top = std::max(a.top, int(s[2]));
    a.bottom = std::min(a.bottom, screen.height() - int(s[3]));
  }
  return a;
}

void FakeDesktop::press(int virtualKey, bool ctrl, bool alt) {
  if (!m_onKey) return;
  // The copy keeps the release call valid if the callback releases the hot keys during the press.
  auto cb = m_onKey;
  cb({virtualKey, true, ctrl, alt});
  cb({virtualKey, false, ctrl, alt});
}

}  // namespace lexor::test
