#pragma once
// MP3 encoding (LAME, in the MP3 module, loaded on first use; modules.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lexor {

// Interleaved 16-bit samples, one or two channels, to a constant-bit-rate MP3
// stream whose first frame carries the length tag. nullopt when the encoder
// refuses the parameters or fails, or when the MP3 module cannot be loaded.
std::optional<std::vector<unsigned char>> encodeMp3(std::vector<std::int16_t>& samples, int channels,
                                                    int sampleRate, int kbps);

}  // namespace lexor
