/*
 * Keeps one function-local static FlasherState for the process; resetFlasher overwrites it with a
 * default-constructed one.
 */
#include "flasherstate.h"

namespace tidelex {

namespace {
FlasherState& slot() {
  static FlasherState s;
  return s;
}
}  // namespace

FlasherState& flasher() { return slot(); }
void resetFlasher() { slot() = FlasherState{}; }

}  // namespace tidelex
