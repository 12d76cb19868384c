#pragma once
// The hourglass for the length of a long step: set when made, taken back
// when restored or destroyed. Without a window application it does nothing,
// so the same code runs in command-line tools and tests.
namespace lexor {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor() { restore(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  void restore();

 private:
  bool m_on = false;
};

}  // namespace lexor
