#pragma once
// Per-process state of one family of engine functions (see state.h).
namespace corvex {
struct SoundState {};
}  // namespace corvex
