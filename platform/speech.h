#pragma once
// Speech synthesis with the espeak-ng library (in the speech module, loaded on
// first use; modules.h): English text to 16-bit mono PCM
// for the sound service, or to a wave file for exports.
#include "services.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace lexor {

// Starts the synthesiser once per process; later calls return the first
// result. dataFolder is the folder that holds "espeak-ng-data"; when it is
// empty or has none, the library searches itself ($ESPEAK_DATA_PATH, then the
// installed data). False when the library cannot start (its data is missing
// or broken).
bool startSpeech(const QString& dataFolder = QString());

class EspeakSpeech final : public ISpeech {
 public:
  // Starts the synthesiser on first use.
  bool available() const override;
  // 16-bit mono at the synthesiser's rate (22050 Hz); empty data on failure.
  Pcm synthesize(const QString& text) override;
  // The same, where text within [[ ]] is espeak-ng's phoneme mnemonics,
  // spoken as they stand ("[[h@b'ItSu@l]]").
  Pcm synthesizePhonemes(const QString& text);
};

// A complete RIFF/WAVE file (PCM format) holding pcm.
std::vector<std::uint8_t> pcmWavBytes(const Pcm& pcm);

// Speaks text into a wave file at path (replaced through the save helper).
// False when nothing could be synthesised or the file could not be written;
// an existing file is then left as it was.
bool saveSpeechWav(ISpeech& speech, const QString& text, const QString& path);

}  // namespace lexor
