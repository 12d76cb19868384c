// Export of the voices of a word list into wave files: 8-bit mono for MP3
// encoding, or CD quality (44100 Hz, 16-bit stereo).
#include "common/wavefile.h"
#include "engine/booklib.h"
#include "engine/sound_internal.h"
#include "engine/soundlib.h"
#include "engine/vcapi/vc_sound.h"
#include "platform/codepage.h"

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

ktcomm::PcmFormat formatOf(WaveExportKind kind) {
  return kind == WaveExportKind::CdStereo16 ? ktcomm::pcmFormat(44100, 16, 2) : ktcomm::pcmFormat(11025, 8, 1);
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
  ktcomm::WaveFileRecord out;
  out.m_format = formatOf(kind);
  for (int i = 0; i < count; ++i) {
    if (i % per == 0) {
      if (out.isOpen() && !ktcomm::CloseWaveFile(out)) return -1;
      out.m_path = files == 1 ? std::string(wavePath)
                              : lexor::toGbk(splitWaveName(lexor::fromGbk(wavePath), static_cast<int>(i / per + 1)));
      if (!ktcomm::CreateWaveFile(out)) return -1;
    }
    std::optional<std::string> word = wordAt(i);
    if (!word) continue;
    WordSamples w = readWordSamples(*word);
    // A voice too large to hold ends the export; the current file is closed
    // with what it holds so far (the writer keeps its header valid throughout).
    if (w.error == SampleError::TooLarge) {
      ktcomm::CloseWaveFile(out);
      return -1;
    }
    // Missing, unreadable and empty voices contribute neither sound nor pause.
    if (w.error != SampleError::None || w.samples.empty()) continue;
    std::vector<std::uint8_t> block;
    try {
      block = kind == WaveExportKind::CdStereo16 ? cdBlock(w.samples) : monoBlock(std::move(w.samples));
    } catch (const std::bad_alloc&) {
      ktcomm::CloseWaveFile(out);
      return -1;
    }
    if (ktcomm::WriteWaveFile(out, block) < 0) {
      // A full disk or a file past 4 GB: the file keeps what reached it, with
      // a header that says so; earlier files stay.
      ktcomm::CloseWaveFile(out);
      return -1;
    }
  }
  return ktcomm::CloseWaveFile(out) ? 1 : -1;
}

namespace {

// The words come from the open book library by the word getters' rule.
int exportBookWords(WaveExportKind kind, std::string_view wavePath, int count,
                    std::span<const std::int32_t> positions, int wordsPerFile) {
  // The count never reaches past the positions the caller handed over.
  count = static_cast<int>(std::min<std::int64_t>(count, static_cast<std::int64_t>(positions.size())));
  return exportWordWaves(
      kind, wavePath, count,
      [positions](int i) -> std::optional<std::string> {
        auto raw = booklib::readRecord(positions[static_cast<std::size_t>(i)], booklib::kWordSpan);
        if (!raw) return std::nullopt;
        return booklib::getterWord(*raw);
      },
      wordsPerFile);
}

}  // namespace

int vcGenWordMp3WaveFile(std::string_view wavePath, int count, std::span<const std::int32_t> positions,
                         std::int32_t /*reserved*/, int wordsPerFile) {
  return exportBookWords(WaveExportKind::Mono8, wavePath, count, positions, wordsPerFile);
}

int vcGenWordCdWaveFile(std::string_view wavePath, int count, std::span<const std::int32_t> positions,
                        std::int32_t /*reserved*/, int wordsPerFile) {
  return exportBookWords(WaveExportKind::CdStereo16, wavePath, count, positions, wordsPerFile);
}

}  // namespace corvex
