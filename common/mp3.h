#pragma once
// MP3 export of wave files through the LAME encoder.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ktcomm {

// Reads an 8- or 16-bit, mono or stereo PCM wave file (GBK path) and writes it
// as a constant-bit-rate MP3 file through the save helper. `kbps` is the bit
// rate in kbit/s, one an MP3 stream can have (8 to 320; the suite passes 16);
// LAME picks a matching output sample rate. 0 when written; -1 when the wave cannot be read or is not such PCM,
// the rate is refused by the encoder, or the MP3 file cannot be written (an
// old MP3 file of that name then stays as it was).
int vcEncodeWavToMp3(std::string_view wavePath, std::string_view mp3Path, int kbps);

// The samples of a PCM wave file, widened to signed 16 bits, interleaved.
struct WaveSamples {
  int m_sampleRate = 0;
  int m_channels = 0;
  std::vector<std::int16_t> m_samples;
};
// Parses a wave file's bytes: RIFF/WAVE with a PCM "fmt " chunk before its
// "data" chunk; other chunks are skipped. A data chunk that claims more than
// the file holds is cut to what is there. nullopt for anything else.
std::optional<WaveSamples> parseWave(const std::vector<std::uint8_t>& bytes);

}  // namespace ktcomm
