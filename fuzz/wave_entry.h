#pragma once
// One input read as a wave file: the platform's reader (effect sounds,
// recordings), the MP3 exporter's reader over it, and what the writer makes of
// what was read. Shared by the fuzz program and the engine's seeded test.
#include "common/mp3.h"
#include "fuzz/fuzz_common.h"
#include "platform/soundformat.h"
#include "platform/speech.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvex::fuzz {

inline bool readWave(const std::uint8_t* data, std::size_t size) {
  Limits limits;
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<lexor::Pcm> pcm = lexor::decodeWave(bytes);
  const std::optional<ktcomm::WaveSamples> samples = ktcomm::parseWave(std::vector<std::uint8_t>(data, data + size));
  if (!pcm) {
    LEXOR_FUZZ_EXPECT(!samples);
    return limits.ok();
  }
  const auto format = lexor::formatOf(*pcm);
  LEXOR_FUZZ_EXPECT(format && format->valid() && pcm->sampleRate > 0 && pcm->sampleRate <= (1 << 20));
  if (!format) return limits.ok();
  const std::size_t frame = static_cast<std::size_t>(format->bytesPerFrame());
  LEXOR_FUZZ_EXPECT(pcm->data.size() <= size && pcm->data.size() % frame == 0);
  if (samples) {
    LEXOR_FUZZ_EXPECT(samples->m_channels == pcm->channels && samples->m_sampleRate == pcm->sampleRate);
    LEXOR_FUZZ_EXPECT(samples->m_samples.size() == pcm->data.size() / (pcm->bitsPerSample / 8));
  }
  // What the writer makes of the samples reads back as the same samples.
  const std::optional<lexor::Pcm> again = lexor::decodeWave(lexor::pcmWavBytes(*pcm));
  LEXOR_FUZZ_EXPECT(again && again->data == pcm->data && again->channels == pcm->channels &&
                    again->sampleRate == pcm->sampleRate && again->bitsPerSample == pcm->bitsPerSample);
  // The suite's own format, when the result stays small.
  const lexor::PcmFormat own;
  const std::uint64_t frames = pcm->data.size() / frame;
  if (frames * static_cast<std::uint64_t>(own.sampleRate) / static_cast<std::uint64_t>(pcm->sampleRate) < (1u << 18)) {
    const std::vector<std::uint8_t> out = lexor::convertPcm(pcm->data, *format, own);
    LEXOR_FUZZ_EXPECT(out.size() <= frames * static_cast<std::uint64_t>(own.sampleRate) / pcm->sampleRate + 2);
  }
  // Now and then the whole export, file to file.
  if (size > 0 && data[size - 1] == 'M' && pcm->data.size() < 8192) {
    writeInput("fz.wav", std::string_view(reinterpret_cast<const char*>(data), size));
    const int r = ktcomm::vcEncodeWavToMp3("fz.wav", "fz.mp3", 16);
    LEXOR_FUZZ_EXPECT(r == 0 || r == -1);
    LEXOR_FUZZ_EXPECT(r != 0 || samples);
  }
  return limits.ok();
}

inline std::span<const std::string> waveSeeds() {
  static const std::vector<std::string> seeds = [] {
    std::vector<std::string> out;
    for (int bits : {8, 16})
      for (int channels : {1, 2}) {
        lexor::Pcm p;
        p.bitsPerSample = bits;
        p.channels = channels;
        p.sampleRate = bits == 8 ? 11025 : 22050;
        for (int i = 0; i < 96; ++i) p.data.push_back(static_cast<std::uint8_t>(128 + (i % 16) * 4));
        const auto b = lexor::pcmWavBytes(p);
        out.emplace_back(b.begin(), b.end());
      }
    // A list chunk before the format, an odd-sized chunk, a data chunk that claims too much.
    std::string s = out[0];
    s.insert(12, std::string("LIST\x03\0\0\0abc\0", 12));
    out.push_back(s);
    s = out[1];
    s[40] = '\xff';
    out.push_back(s + "M");
    return out;
  }();
  return seeds;
}
inline std::vector<std::uint8_t> makeWaveInput(std::mt19937& rng) {
  return mutateSeed(rng, waveSeeds(), std::string_view("RIFFWAVEfmt data\x01\x02\x08\x10\xfe\xff", 22));
}

}  // namespace corvex::fuzz
