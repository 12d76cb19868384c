#pragma once
// Per-process state of the sound functions: the sound index, where the
// samples are, the playing flag, the microphone recording and the two
// waveform tables (see state.h).
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace corvex {

class WaveWriter;

inline constexpr int kWaveColumns = 450;

struct SoundState {
  SoundState();
  ~SoundState();
  SoundState(const SoundState&) = delete;
  SoundState& operator=(const SoundState&) = delete;

  std::unique_ptr<QFile> soundIndexFile;  // open sound index, or none
  QString soundDrive;                     // folder of the mounted sound disc, or empty
  std::int32_t soundsAvailable = 0;
  std::int32_t waveOutDeviceCount = 0;
  std::int32_t soundPlaying = 0;          // set while a word (or the recording) plays

  // Microphone recording into lexormic.wav.
  std::unique_ptr<WaveWriter> recordingFile;
  std::int32_t recordingStopped = 1;
  bool microphoneStarted = false;

  std::array<std::int32_t, kWaveColumns> standardWaveLevels{};
  std::array<std::int32_t, kWaveColumns> userWaveLevels{};
};

}  // namespace corvex
