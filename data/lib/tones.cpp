#include "data/lib/tones.h"

#include "data/lib/samples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace databuild {

namespace {

constexpr double kRate = kLibraryRate;

// A note: frequency glide from f0 to f1, with attack and exponential decay.
void addNote(std::vector<double>& buf, double start, double seconds, double f0, double f1, double amp, double decay) {
  const std::size_t first = static_cast<std::size_t>(start * kRate);
  const std::size_t n = static_cast<std::size_t>(seconds * kRate);
  if (buf.size() < first + n) buf.resize(first + n, 0.0);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double f = f0 + (f1 - f0) * (t / seconds);
    phase += 2 * std::numbers::pi * f / kRate;
    const double env = std::min(1.0, t / 0.005) * std::exp(-decay * t);
    // A little of the octave makes a plain sine sound less thin.
    buf[first + i] += amp * env * (std::sin(phase) + 0.25 * std::sin(2 * phase));
  }
}

// Noise, low-passed by a one-pole filter whose corner falls over time.
void addNoise(std::vector<double>& buf, double start, double seconds, double amp, double decay, double smooth0,
              double smooth1, unsigned seed) {
  const std::size_t first = static_cast<std::size_t>(start * kRate);
  const std::size_t n = static_cast<std::size_t>(seconds * kRate);
  if (buf.size() < first + n) buf.resize(first + n, 0.0);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  double y = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double a = smooth0 + (smooth1 - smooth0) * (t / seconds);
    y += a * (u(gen) - y);
    const double env = std::min(1.0, t / 0.003) * std::exp(-decay * t);
    buf[first + i] += amp * env * y;
  }
}

lexor::Pcm toPcm(const std::vector<double>& buf) {
  std::vector<std::int16_t> s(buf.size());
  for (std::size_t i = 0; i < buf.size(); ++i)
    s[i] = static_cast<std::int16_t>(std::clamp(std::lround(buf[i] * 32767.0), -32768L, 32767L));
  lexor::Pcm pcm;
  pcm.sampleRate = kLibraryRate;
  pcm.channels = 1;
  pcm.bitsPerSample = 8;
  pcm.data = toUnsigned8(s, true);
  return pcm;
}

}  // namespace

std::vector<EffectSound> effectSounds() {
  std::vector<EffectSound> out;
  {  // right: two rising notes
    std::vector<double> b;
    addNote(b, 0.0, 0.12, 880, 880, 0.5, 12);
    addNote(b, 0.10, 0.25, 1318.5, 1318.5, 0.5, 9);
    out.push_back({"right.wav", toPcm(b)});
  }
  {  // Wrong: a low falling buzz
    std::vector<double> b;
    addNote(b, 0.0, 0.35, 220, 150, 0.6, 4);
    addNote(b, 0.0, 0.35, 223, 152, 0.3, 4);
    out.push_back({"Wrong.wav", toPcm(b)});
  }
  {  // fire: a short rising hiss
    std::vector<double> b;
    addNoise(b, 0.0, 0.25, 0.8, 10, 0.15, 0.6, 7);
    addNote(b, 0.0, 0.25, 600, 1400, 0.2, 10);
    out.push_back({"fire.wav", toPcm(b)});
  }
  {  // Explode: a burst whose sound darkens as it fades
    std::vector<double> b;
    addNoise(b, 0.0, 0.9, 1.0, 4.5, 0.5, 0.03, 11);
    addNote(b, 0.0, 0.5, 90, 45, 0.5, 6);
    out.push_back({"Explode.wav", toPcm(b)});
  }
  {  // Miss: a long falling glide
    std::vector<double> b;
    addNote(b, 0.0, 0.45, 700, 250, 0.5, 3);
    out.push_back({"Miss.wav", toPcm(b)});
  }
  {  // Order: one short bright beep
    std::vector<double> b;
    addNote(b, 0.0, 0.09, 1568, 1568, 0.5, 20);
    out.push_back({"Order.wav", toPcm(b)});
  }
  return out;
}

}  // namespace databuild
