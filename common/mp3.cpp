/*
 * Turns a wave file into an MP3. The file is read up to a size cap, and parseWave widens its PCM
 * to interleaved signed 16-bit samples. The platform encoder turns these into MP3 bytes, which are
 * written through the save helper. Each failing step returns -1.
 */
#include "common/mp3.h"

#include "platform/soundformat.h"

#include "platform/files.h"
#include "platform/mp3encoder.h"
#include "platform/paths.h"
#include "platform/records.h"

#include <algorithm>
#include <iterator>

namespace ktcomm {
namespace {

constexpr std::uint64_t kMaxWaveBytes = std::uint64_t{512} << 20;
// The bit rates an MP3 stream can announce; LAME would quietly round others.
constexpr int kBitRates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};

}  // namespace

std::optional<WaveSamples> parseWave(const std::vector<std::uint8_t>& bytes) {
  // The platform's reader walks the chunks; LAME takes one or two channels.
  std::optional<lexor::Pcm> pcm = lexor::decodeWave(bytes);
  if (!pcm || (pcm->channels != 1 && pcm->channels != 2) || pcm->sampleRate < 1000) return std::nullopt;
  WaveSamples w;
  w.m_sampleRate = pcm->sampleRate;
  w.m_channels = pcm->channels;
  const std::vector<std::uint8_t>& d = pcm->data;
  if (pcm->bitsPerSample == 8) {
    w.m_samples.resize(d.size());
    for (std::size_t i = 0; i < d.size(); ++i)
      w.m_samples[i] = static_cast<std::int16_t>((static_cast<int>(d[i]) - 128) * 256);
  } else {
    // Any other depth is read as two bytes a sample, so an odd trailing byte is dropped. The
    // unsigned read is cast to signed, so 0xFFFF becomes -1.
    w.m_samples.resize(d.size() / 2);
    for (std::size_t i = 0; i < w.m_samples.size(); ++i)
      w.m_samples[i] = static_cast<std::int16_t>(lexor::getU16(d.data() + 2 * i));
  }
  return w;
}

int vcEncodeWavToMp3(std::string_view wavePath, std::string_view mp3Path, int kbps) {
  // Only rates listed in kBitRates pass: 16 is taken, 17 is refused before the file is opened.
  if (wavePath.empty() || mp3Path.empty() ||
      std::find(std::begin(kBitRates), std::end(kBitRates), kbps) == std::end(kBitRates))
    return -1;
  lexor::ReadResult in = lexor::readFile(lexor::resolveGbkPath(wavePath), kMaxWaveBytes);
  if (!in) return -1;
  std::optional<WaveSamples> wave = parseWave(in.data);
  if (!wave) return -1;

  std::optional<std::vector<unsigned char>> out =
      lexor::encodeMp3(wave->m_samples, wave->m_channels, wave->m_sampleRate, kbps);
  if (!out) return -1;
  return lexor::saveFile(lexor::resolveGbkPath(mp3Path), *out) ? 0 : -1;
}

}  // namespace ktcomm
