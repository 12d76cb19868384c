// Microphone recording into lexormic.wav and playing it back.
#include "engine/sound_internal.h"
#include "engine/state.h"
#include "engine/vcapi/vc_sound.h"
#include "engine/wave_writer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/soundformat.h"

#include <QFile>

namespace corvex {
namespace {

const QString kRecordingFile = QStringLiteral("lexormic.wav");

// The recording format: 11025 samples per second, 16-bit signed mono.
WaveFormat recordingFormat() {
  WaveFormat f;
  f.channels = 1;
  f.sampleRate = 11025;
  f.bitsPerSample = 16;
  f.extraSizeField = true;
  return f;
}

// Captured buffers arrive on this thread from the microphone service; only
// those that arrive while recording reach the file.
void onCaptured(const std::vector<std::uint8_t>& bytes) {
  SoundState& s = engine().sound;
  if (s.recordingStopped || !s.recordingFile) return;
  s.recordingFile->write(bytes);
}

}  // namespace

int vcRecordMic() {
  SoundState& s = engine().sound;
  if (s.recordingFile || s.microphoneStarted) vcStopRecordMic();
  const QString path = lexor::resolvePath(kRecordingFile);
  // A new recording replaces the last one; nothing of an old one may be shown for it.
  QFile::remove(path);
  s.recordingFile = std::make_unique<WaveWriter>();
  if (!s.recordingFile->create(path, recordingFormat())) {
    s.recordingFile.reset();
    return 0;
  }
  const WaveFormat f = recordingFormat();
  lexor::IMicrophone& mic = lexor::microphone();
  s.recordingStopped = 0;
  if (!mic.available() || !mic.start(static_cast<int>(f.sampleRate), f.bitsPerSample, f.channels, onCaptured)) {
    s.recordingStopped = 1;
    return -1;  // the window says kWaveInOpenError
  }
  s.microphoneStarted = true;
  return 1;
}

void vcStopRecordMic() {
  SoundState& s = engine().sound;
  // Stopping hands over what the device still held; it belongs to the recording.
  if (s.microphoneStarted) lexor::microphone().stop();
  s.microphoneStarted = false;
  s.recordingStopped = 1;
  if (s.recordingFile) s.recordingFile->finish();
  s.recordingFile.reset();
}

void vcPlayYourSound() {
  // Refused while a word plays: the two would interleave.
  if (engine().sound.soundPlaying) return;
  std::optional<lexor::Pcm> pcm;
  if (lexor::ReadResult file = lexor::readFile(lexor::resolvePath(kRecordingFile), 64u << 20))
    pcm = lexor::decodeWave(file.data);
  playToEnd(pcm ? *pcm : defaultTone());
}

}  // namespace corvex
