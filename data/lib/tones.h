#pragma once
// The effect sounds of the drills and games, generated as short tones and
// noise bursts (8-bit unsigned mono, 11025 samples per second).
#include "platform/services.h"

#include <string>
#include <vector>

namespace databuild {

struct EffectSound {
  std::string fileName;  // as the engine asks for it: "right.wav", "Wrong.wav", ...
  lexor::Pcm pcm;
};

// right, Wrong, fire, Explode, Miss and Order, in that order.
std::vector<EffectSound> effectSounds();

}  // namespace databuild
