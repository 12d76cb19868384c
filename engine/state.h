#pragma once
// The engine's per-process state, kept in one object so tests can reset it.
// Each family of functions keeps its part in its own struct and header.
#include "engine/state_base.h"
#include "engine/state_collections.h"
#include "engine/state_text.h"
#include "engine/state_sound.h"
#include "engine/state_side.h"

namespace corvex {

struct EngineState {
  BaseState base;            // frame, flags, book library, index, tags, pages, dates
  CollectionsState collections;  // cards, notebooks, user books, roots
  TextState text;            // getters and drawing, print files, sentences
  SoundState sound;          // playback, effect sounds, export, recording
  SideState side;            // flasher bar and hooks, tasks, conversions
};

EngineState& engine();
// Closes everything and returns every flag to its initial value.
void resetEngine();

}  // namespace corvex
