// Word sounds from the pronunciation library.
#include "common/fileops.h"
#include "engine/sound_internal.h"
#include "engine/soundlib.h"
#include "engine/state.h"
#include "engine/vcapi/vc_sound.h"
#include "engine/wave_writer.h"
#include "platform/files.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace corvex {

SoundState::SoundState() = default;

SoundState::~SoundState() {
  // The microphone is stopped only if this state started it, so dropping the engine state through
  // resetEngine also ends a recording in progress.
  if (microphoneStarted) lexor::microphone().stop();
}

// Construction sets and destruction clears the shared soundPlaying field that vcMakeSound and the
// effect player test before playing.
PlayingFlag::PlayingFlag() { engine().sound.soundPlaying = 1; }
PlayingFlag::~PlayingFlag() { engine().sound.soundPlaying = 0; }

bool playToEnd(const lexor::Pcm& pcm) {
  PlayingFlag busy;
  // When the device will not start, this returns false without waiting, and the flag still clears
  // as busy leaves scope.
  if (!lexor::soundOut().play(pcm)) return false;
  lexor::soundOut().waitUntilDone();
  return true;
}

lexor::Pcm defaultTone() {
  // 0.15 s of 880 Hz, fading out so it ends without a click.
  lexor::Pcm p;
  // 11025 * 15 / 100 = 1653 samples, about 0.15 s.
  const int n = kSoundSampleRate * 15 / 100;
  p.data.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double fade = 1.0 - static_cast<double>(i) / n;
    const double v = std::sin(2.0 * 3.14159265358979 * 880.0 * i / kSoundSampleRate) * 80.0 * fade;
    // Samples are unsigned 8-bit around 128, the silence level; an amplitude of at most 80 keeps
    // every value within 48..208, so the cast never wraps.
    p.data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(128 + std::lround(v));
  }
  return p;
}

int vcOpenPron(std::string_view indexPath) {
  auto file = std::make_unique<QFile>(lexor::resolveGbkPath(indexPath));
  // The new handle replaces the kept one; after a failed open none is open.
  const bool ok = lexor::openForReading(*file);
  engine().sound.soundIndexFile = ok ? std::move(file) : nullptr;
  return ok ? 0 : -1;
}

void vcClosePron() { engine().sound.soundIndexFile.reset(); }

int vcIfAudioReady() {
  SoundState& s = engine().sound;
  // Recomputed at each call; vcMakeSound and the effect sounds play nothing while this count is 0.
  s.waveOutDeviceCount = lexor::soundOut().available() ? 1 : 0;
  return s.waveOutDeviceCount;
}

int vcIfSoundFileReady(std::string_view cdFileName, std::string_view localFileName) {
  SoundState& s = engine().sound;
  // The marker file is searched in every media folder; the first folder holding it becomes
  // soundDrive, which sampleFilePath tries before the program folder.
  const QString marker = lexor::slashPath(lexor::fromGbk(cdFileName));
  if (!marker.isEmpty()) {
    for (const QString& folder : ktcomm::mediaFolders()) {
      if (lexor::pathExists(QDir(folder).filePath(marker))) {
        s.soundDrive = folder;
        s.soundsAvailable = 1;
        return 1;
      }
    }
  }
  // With no disc found, the drive is cleared, so sample files can then come only from wdpron2
  // beside the programs.
  s.soundDrive.clear();
  const QString local = lexor::slashPath(lexor::fromGbk(localFileName));
  if (!local.isEmpty() &&
      lexor::pathExists(QDir(lexor::programFolder()).filePath(QStringLiteral("wdpron2/") + local))) {
    s.soundsAvailable = 1;
    return 1;
  }
  // Only the marker or local file is checked here; a missing sample file shows up later, as a
  // failed read in vcMakeSound.
  s.soundsAvailable = 0;
  return 0;
}

int vcMakeSound(std::string_view word) {
  SoundState& s = engine().sound;
  // Return codes: 2 while another sound plays, 0 with no device, no library or a failed read or
  // start, 3 for a word not in the index, 1 after playing to the end.
  if (s.soundPlaying) return 2;
  if (s.waveOutDeviceCount == 0 || s.soundsAvailable == 0) return 0;
  // Set before the read and held through the wait, so a request arriving from the event loop
  // meanwhile gets 2.
  PlayingFlag busy;
  WordSamples w = readWordSamples(word);
  if (w.error == SampleError::NotInIndex) return 3;
  if (w.error != SampleError::None) return 0;
  lexor::Pcm pcm;
  pcm.data = std::move(w.samples);
  if (!lexor::soundOut().play(pcm)) return 0;
  lexor::soundOut().waitUntilDone();
  return 1;
}

// Only the index is consulted, so a word can pass here yet fail in vcMakeSound when its sample
// file is missing or short.
int vcCanSpeak(std::string_view word) { return lookUpSound(word) ? 1 : 0; }

}  // namespace corvex
