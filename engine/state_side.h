#pragma once
// Per-process state of the side family (see state.h): the hot-key and drag
// data of the flasher.
#include <cstdint>

namespace corvex {

struct SideState {
  // Hot keys. The flasher's desktop layer feeds key and mouse events of the
  // whole desktop into this one process, so nothing is shared between
  // processes.
  bool hooksInstalled = false;
  bool dragging = false;       // from vcFormMoving to the next left button up
  bool ctrlDown = false;       // as last seen by the keyboard hook
  bool altDown = false;
  std::uintptr_t flasherWindow = 0;  // receives the hot keys; 0 = none

  // Drag of the floating bar.
  std::uintptr_t dragWindow = 0;
  int dragDx = 0, dragDy = 0;  // cursor to top-left corner, 0 or negative
  int dragWidth = 0, dragHeight = 0;
};

}  // namespace corvex
