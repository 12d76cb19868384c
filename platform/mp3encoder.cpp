/*
 * Looks up lexorMp3Encode in the MP3 module and hands it the interleaved samples; a missing
 * symbol, a channel count below one or a nonzero result gives nullopt.
 */
#include "mp3encoder.h"

#include "modules.h"

namespace lexor {

std::optional<std::vector<unsigned char>> encodeMp3(std::vector<std::int16_t>& samples, int channels,
                                                    int sampleRate, int kbps) {
  using EncodeFn = int (*)(std::int16_t*, std::size_t, int, int, int, std::vector<unsigned char>*);
  auto encode = reinterpret_cast<EncodeFn>(moduleSymbol(Module::Mp3, "lexorMp3Encode"));
  if (!encode || channels < 1) return std::nullopt;
  std::vector<unsigned char> out;
  // Frames count samples per channel: 10 stereo samples make 5 frames, and the channel check above
  // keeps this from dividing by zero.
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  if (encode(samples.data(), frames, channels, sampleRate, kbps, &out) != 0) return std::nullopt;
  return out;
}

}  // namespace lexor
