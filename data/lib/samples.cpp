/*
 * Turns 16-bit speech into the library's 8-bit form: librarySamples resamples to 11025 per second,
 * trims the quiet ends, then converts with normalisation. loudness measures the result. resample
 * filters with Hann-windowed sinc taps and precomputes one tap set when the rate is a whole
 * multiple of the target.
 */
#include "data/lib/samples.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace databuild {

namespace {

// Hann-windowed sinc tap at distance x (input samples) from the output instant.
double tap(double x, double cutoff, int half) {
  // The window reaches zero only at distance half + 1, so it stays above zero at every tap the
  // loops use.
  const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * x / (half + 1));  // Hann window
  const double a = cutoff * x;
  const double s = a == 0 ? 1.0 : std::sin(std::numbers::pi * a) / (std::numbers::pi * a);
  return cutoff * s * w;
}

// Dividing by the sum of the taps gives unit gain for a steady signal. A zero sum gives silence,
// and the result is rounded and clamped to 16 bits.
std::int16_t sample(double acc, double norm) {
  const double v = norm != 0 ? acc / norm : 0;
  return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

}  // namespace

std::vector<std::int16_t> resample(std::span<const std::int16_t> in, int rate, int outRate) {
  if (rate <= 0 || outRate <= 0 || in.empty()) return {};
  if (rate == outRate) return {in.begin(), in.end()};
  const double step = static_cast<double>(rate) / outRate;        // input samples per output sample
  // Example, 22050 to 11025: step 2, cutoff 0.46, half = ceil(8 / 0.46) = 18, so 36 taps. 1000
  // input samples give floor(999 / 2) + 1 = 500 outputs.
  const double cutoff = 0.92 * std::min(1.0, 1.0 / step);         // of the input Nyquist frequency
  const int half = static_cast<int>(std::ceil(8.0 / cutoff));     // taps on each side
  const std::size_t outCount = static_cast<std::size_t>(std::floor((in.size() - 1) / step)) + 1;
  std::vector<std::int16_t> out(outCount);
  const long n = static_cast<long>(in.size());

  // Only downsampling reaches this branch, because a smaller positive rate always leaves a
  // remainder.
  if (rate % outRate == 0) {
    // A whole-number ratio (the synthesiser's 22050 to 11025): every output
    // sample falls on an input sample, so the taps are the same each time and
    // are computed once, in the order and with the values the general case
    // would give.
    const long ratio = rate / outRate;
    std::vector<double> taps(static_cast<std::size_t>(2 * half));
    double norm = 0;
    for (int j = 0; j < 2 * half; ++j) {
      // Tap j meets input first + j, which lies half - 1 - j samples from the output instant o *
      // ratio.
      taps[static_cast<std::size_t>(j)] = tap(static_cast<double>(half - 1 - j), cutoff, half);
      norm += taps[static_cast<std::size_t>(j)];
    }
    for (std::size_t o = 0; o < outCount; ++o) {
      const long first = static_cast<long>(o) * ratio - half + 1;
      double acc = 0;
      if (first >= 0 && first + 2 * half <= n) {
        const std::int16_t* p = in.data() + first;
        for (int j = 0; j < 2 * half; ++j) acc += taps[static_cast<std::size_t>(j)] * p[j];
      } else {
        for (int j = 0; j < 2 * half; ++j)
          if (first + j >= 0 && first + j < n) acc += taps[static_cast<std::size_t>(j)] * in[static_cast<std::size_t>(first + j)];
      }
      out[o] = sample(acc, norm);
    }
    return out;
  }

  for (std::size_t o = 0; o < outCount; ++o) {
    const double t = o * step;
    const long centre = static_cast<long>(std::floor(t));
    double acc = 0, norm = 0;
    for (long k = centre - half + 1; k <= centre + half; ++k) {
      const double h = tap(t - k, cutoff, half);
      norm += h;
      if (k >= 0 && k < n) acc += h * in[static_cast<std::size_t>(k)];
    }
    out[o] = sample(acc, norm);
  }
  return out;
}

std::vector<std::int16_t> trimSilence(std::span<const std::int16_t> in, int threshold, int marginSamples) {
  std::size_t first = 0, last = in.size();
  while (first < in.size() && std::abs(static_cast<int>(in[first])) < threshold) ++first;
  // An input that is quiet throughout gives an empty result, not a margin of silence.
  if (first == in.size()) return {};
  while (last > first && std::abs(static_cast<int>(in[last - 1])) < threshold) --last;
  first = first > static_cast<std::size_t>(marginSamples) ? first - static_cast<std::size_t>(marginSamples) : 0;
  last = std::min(in.size(), last + static_cast<std::size_t>(marginSamples));
  return {in.begin() + static_cast<std::ptrdiff_t>(first), in.begin() + static_cast<std::ptrdiff_t>(last)};
}

std::vector<std::uint8_t> toUnsigned8(std::span<const std::int16_t> in, bool normalise) {
  double gain = 1.0;
  if (normalise) {
    int peak = 0;
    for (std::int16_t s : in) peak = std::max(peak, std::abs(static_cast<int>(s)));
    if (peak > 0) gain = 0.9 * 32767.0 / peak;
  }
  // The fade lasts at most 40 samples and at most half the length. The first and last samples are
  // scaled by zero, so they land exactly on 128.
  const std::size_t fade = std::min<std::size_t>(in.size() / 2, 40);
  std::vector<std::uint8_t> out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    double v = in[i] * gain;
    if (i < fade) v *= static_cast<double>(i) / fade;
    if (in.size() - 1 - i < fade) v *= static_cast<double>(in.size() - 1 - i) / fade;
    // Dividing by 256 maps 16 bits to 8, so 16384 becomes 64 + 128 = 192.
    const long b = std::lround(v / 256.0) + 128;
    out[i] = static_cast<std::uint8_t>(std::clamp(b, 0L, 255L));
  }
  return out;
}

std::vector<std::uint8_t> librarySamples(std::span<const std::int16_t> in, int rate) {
  // The trim margin is 11025 * 30 / 1000 = 330 samples after integer division, and the threshold
  // 328 is about 32768 / 100.
  std::vector<std::int16_t> r = resample(in, rate);
  // 1/100 of full scale marks speech; 30 ms of margin keeps soft consonants.
  std::vector<std::int16_t> t = trimSilence(r, 328, kLibraryRate * 30 / 1000);
  return toUnsigned8(t, true);
}

double loudness(std::span<const std::uint8_t> samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (std::uint8_t s : samples) {
    const double d = static_cast<double>(s) - 128.0;
    sum += d * d;
  }
  return std::sqrt(sum / samples.size());
}

}  // namespace databuild
