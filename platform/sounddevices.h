#pragma once
// The real sound services: sound out through QAudioSink, the microphone
// through QAudioSource. Without a device they are the null services, the case
// the suite knows as "no sound card".
#include "platform/services.h"

#include <memory>

namespace lexor {

std::shared_ptr<ISoundOut> makeSystemSoundOut();
std::shared_ptr<IMicrophone> makeSystemMicrophone();

// Puts the real sound out and microphone into services(). Programs call it at
// start-up, after the application object exists.
void installSystemSound();

}  // namespace lexor
