#pragma once
// The real sound services: sound out through QAudioSink, the microphone
// through QAudioSource, both in the sound module (modules.h), which is
// loaded and asked for the default device on first use. Without a device, or
// without the module, they behave as the null services, the case the suite
// knows as "no sound card".
#include "platform/services.h"

#include <memory>

namespace lexor {

std::shared_ptr<ISoundOut> makeSystemSoundOut();
std::shared_ptr<IMicrophone> makeSystemMicrophone();

// Puts the real sound out and microphone into services(). Programs call it at
// start-up, after the application object exists.
void installSystemSound();

}  // namespace lexor
