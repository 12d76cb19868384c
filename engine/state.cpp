/*
 * Holds the single lazily created EngineState; resetEngine destroys it and creates a fresh one.
 */
#include "engine/state.h"

namespace corvex {

namespace {
EngineState* g_state = nullptr;
}

EngineState& engine() {
  if (!g_state) g_state = new EngineState();
  return *g_state;
}

void resetEngine() {
  delete g_state;
  g_state = new EngineState();
}

}  // namespace corvex
