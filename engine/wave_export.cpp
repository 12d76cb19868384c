// Export of the voices of a word list into wave files: 8-bit mono for MP3
// encoding, or CD quality (44100 Hz, 16-bit stereo).
#include "engine/sound_internal.h"
#include "engine/soundlib.h"
#include "engine/vcapi/vc_sound.h"
#include "engine/wave_writer.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <new>

namespace corvex {
namespace {

// Pause after each word: 12000 samples at 11025 Hz, or 2940 x 10 CD frames.
constexpr int kMonoPauseSamples = 120 * 100;
constexpr int kCdPauseFrames = 2940 * 10;

void putFrame(std::vector<std::uint8_t>& out, std::int32_t v) {
  const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  for (int ch = 0; ch < 2; ++ch) {
    out.push_back(static_cast<std::uint8_t>(u));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  }
}

// Each sample becomes four frames on the way to the next sample (the last
// one heads for silence); the pause repeats the last frame.
std::vector<std::uint8_t> cdBlock(const std::vector<std::uint8_t>& s) {
  std::vector<std::uint8_t> out;
  out.reserve(s.size() * 16 + static_cast<std::size_t>(kCdPauseFrames) * 4);
  std::int32_t last = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::int32_t m = (static_cast<std::int32_t>(s[i]) - 128) * 256;
    const std::int32_t l = (static_cast<std::int32_t>(i + 1 < s.size() ? s[i + 1] : kSilence) - 128) * 256;
    putFrame(out, m);
    putFrame(out, m + (l - m) / 4);
    putFrame(out, m + (l - m) / 2);
    last = l - (l - m) / 4;
    putFrame(out, last);
  }
  for (int i = 0; i < kCdPauseFrames; ++i) putFrame(out, last);
  return out;
}

std::vector<std::uint8_t> monoBlock(std::vector<std::uint8_t> s) {
  const std::uint8_t last = s.back();
  s.insert(s.end(), kMonoPauseSamples, last);
  return s;
}

WaveFormat formatOf(WaveExportKind kind) {
  WaveFormat f;
  if (kind == WaveExportKind::CdStereo16) {
    f.channels = 2;
    f.sampleRate = 44100;
    f.bitsPerSample = 16;
  }
  return f;
}

}  // namespace

QString splitWaveName(const QString& path, int k) {
  QString base = path;
  // Only a real ".wav" ending is replaced; any other name keeps all its characters.
  if (base.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) base.chop(4);
  return base + QString::asprintf("%03d.wav", k);
}

int exportWordWaves(WaveExportKind kind, std::string_view wavePath, int count,
                    const std::function<std::optional<std::string>(int)>& wordAt, int wordsPerFile) {
  if (count <= 0) return 1;
  const std::int64_t per = wordsPerFile <= 0 ? 100000000 : wordsPerFile;
  const std::int64_t files = (count + per - 1) / per;
  const QString path = lexor::slashPath(lexor::fromGbk(wavePath));
  const WaveFormat format = formatOf(kind);
  WaveWriter out;
  for (int i = 0; i < count; ++i) {
    if (i % per == 0) {
      if (out.isOpen() && !out.finish()) return -1;
      const QString name = files == 1 ? path : splitWaveName(path, static_cast<int>(i / per + 1));
      if (!out.create(lexor::resolvePath(name), format)) return -1;
    }
    std::optional<std::string> word = wordAt(i);
    if (!word) continue;
    WordSamples w = readWordSamples(*word);
    if (w.error == SampleError::TooLarge) {
      // Finish what this file holds so far, then report the failure.
      out.finish();
      return -1;
    }
    // Missing, unreadable and empty voices contribute neither sound nor pause.
    if (w.error != SampleError::None || w.samples.empty()) continue;
    std::vector<std::uint8_t> block;
    try {
      block = kind == WaveExportKind::CdStereo16 ? cdBlock(w.samples) : monoBlock(std::move(w.samples));
    } catch (const std::bad_alloc&) {
      out.finish();
      return -1;
    }
    if (!out.write(block)) {
      // A file that would outgrow the RIFF sizes is finished with what it
      // holds; after a failed disk write the save helper keeps the broken
      // file out of place. Earlier files stay either way.
      out.finish();
      return -1;
    }
  }
  return out.finish() ? 1 : -1;
}

}  // namespace corvex
