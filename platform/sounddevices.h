#pragma once
// The real sound services: sound out through QAudioSink, the microphone
// through QAudioSource, both in the sound module (modules.h), which is
// loaded and asked for the default device on first use (a listening sound
// server answers whether there is sound without it). Without a device, or
// without the module, they behave as the null services, the case the suite
// knows as "no sound card".
#include "platform/services.h"

#include <QByteArray>
#include <memory>

namespace lexor {

std::shared_ptr<ISoundOut> makeSystemSoundOut();
std::shared_ptr<IMicrophone> makeSystemMicrophone();

// Whether a sound server listens at the socket path: a connection to it is
// accepted (or it is listening with a full queue). A socket left behind by a
// server that is gone refuses the connection.
bool soundServerListening(const QByteArray& socketPath);

// The sound server's socket the sound module's client would use by default:
// <runtime folder>/pulse/native. Empty when the client is sent elsewhere
// (PULSE_SERVER) or there is no runtime folder.
QByteArray defaultSoundServerSocket();

// Puts the real sound out and microphone into services(). Programs call it at
// start-up, after the application object exists.
void installSystemSound();

}  // namespace lexor
