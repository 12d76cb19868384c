#pragma once
// Sample work for the pronunciation library and the effect sounds: the
// library holds 8-bit unsigned mono samples at 11025 per second (128 is silence).
#include <cstdint>
#include <span>
#include <vector>

namespace databuild {

inline constexpr int kLibraryRate = 11025;

// Resamples 16-bit signed mono from `rate` to 11025 per second through a
// windowed-sinc low-pass, so that nothing above the new Nyquist frequency
// folds back into the speech band.
std::vector<std::int16_t> resample(std::span<const std::int16_t> in, int rate, int outRate = kLibraryRate);

// Leading and trailing stretches quieter than `threshold` removed, keeping
// `marginSamples` of each so that soft onsets survive.
std::vector<std::int16_t> trimSilence(std::span<const std::int16_t> in, int threshold, int marginSamples);

// 16-bit signed to 8-bit unsigned. With normalise, the loudest sample is
// brought to about 90% of full scale first. Short fades at both ends keep
// the first and last bytes near 128, so playback starts and ends without a click.
std::vector<std::uint8_t> toUnsigned8(std::span<const std::int16_t> in, bool normalise);

// A word's voice as the library stores it: resampled, trimmed, 8 bits.
std::vector<std::uint8_t> librarySamples(std::span<const std::int16_t> in, int rate);

// Root-mean-square distance of 8-bit samples from silence (128).
double loudness(std::span<const std::uint8_t> samples);

}  // namespace databuild
