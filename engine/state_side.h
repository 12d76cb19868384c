#pragma once
// Per-process state of the side family (see state.h): the hot-key and drag
// data of the flasher.
#include <cstdint>

namespace corvex {

struct SideState {
  // Hot keys. The flasher's desktop layer feeds key and mouse events of the
  // whole desktop into this one process, so nothing is shared between
  // processes.
  bool m_hooksInstalled = false;
  bool m_dragging = false;       // from vcFormMoving to the next left button up
  bool m_ctrlDown = false;       // as last seen by the keyboard hook
  bool m_altDown = false;
  std::uintptr_t m_flasherWindow = 0;  // receives the hot keys; 0 = none

  // Drag of the floating bar.
  std::uintptr_t m_dragWindow = 0;
  int m_dragDx = 0, m_dragDy = 0;  // cursor to top-left corner, 0 or negative
  int m_dragWidth = 0, m_dragHeight = 0;
};

}  // namespace corvex
