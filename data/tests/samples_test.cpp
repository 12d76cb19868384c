// Resampling and conversion of synthesised speech to the library's samples.
#include "data/lib/samples.h"
#include "data/lib/synth.h"
#include "data/lib/tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace databuild;

namespace {

// The sample count is rate × seconds truncated: 0.5 s at 22050 Hz gives 11025 samples.
std::vector<std::int16_t> sine(double freq, int rate, double seconds, double amp = 16000) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(std::lround(amp * std::sin(2 * std::numbers::pi * freq * i / rate)));
  return s;
}

// Root mean square, leaving out skip samples at both ends so that filter start-up and tail
// transients do not count. Returns 0 when nothing is left.
double rms(const std::vector<std::int16_t>& s, std::size_t skip) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = skip; i + skip < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
  return n ? std::sqrt(sum / n) : 0;
}

}  // namespace

TEST(Samples, ResamplingKeepsSpeechAndRemovesWhatWouldFoldBack) {
  struct Case {
    double freq;
    int rate;
    double minGain, maxGain;
  } cases[] = {
      {440, 22050, 0.95, 1.05},   {1000, 22050, 0.95, 1.05}, {3000, 22050, 0.9, 1.05},
      {8000, 22050, 0.0, 0.05},   // above 5512 Hz: would alias to 3025 Hz if merely decimated
      {10000, 22050, 0.0, 0.05}, {1000, 16000, 0.95, 1.05}, {7000, 16000, 0.0, 0.05},
      {1000, 11025, 0.99, 1.01},
  };
  for (const Case& c : cases) {
    std::vector<std::int16_t> in = sine(c.freq, c.rate, 0.5);
    std::vector<std::int16_t> out = resample(in, c.rate);
    // The output rate is 11025 Hz, so the length scales by 11025 / rate; 11025 samples at 22050 Hz
    // should give about 5512.5.
    const double expectedLen = in.size() * 11025.0 / c.rate;
    EXPECT_NEAR(double(out.size()), expectedLen, 2.0) << c.freq << " at " << c.rate;
    // The output skips 200 samples and the input 400; at 22050 Hz in, both come to about 18 ms.
    const double gain = rms(out, 200) / rms(in, 400);
    EXPECT_GE(gain, c.minGain) << c.freq << " at " << c.rate;
    EXPECT_LE(gain, c.maxGain) << c.freq << " at " << c.rate;
  }
  // Empty input and a zero input rate both give empty output.
  EXPECT_TRUE(resample({}, 22050).empty());
  EXPECT_TRUE(resample(sine(440, 22050, 0.1), 0).empty());
}

TEST(Samples, TrimsSilenceAroundTheVoice) {
  std::vector<std::int16_t> v(100, 0);
  v[40] = 1000;
  v[60] = -1000;
  v[10] = 50;  // below the threshold
  struct Case {
    int margin;
    std::size_t size;
  } cases[] = {{0, 21}, {5, 31}, {50, 100}};
  for (const Case& c : cases) EXPECT_EQ(trimSilence(v, 300, c.margin).size(), c.size) << c.margin;
  // No sample reaches the threshold, so nothing is kept.
  EXPECT_TRUE(trimSilence(std::vector<std::int16_t>(50, 100), 300, 10).empty());
}

TEST(Samples, EightBitSamplesAreCentredAndFadeAtTheEnds) {
  std::vector<std::int16_t> loud = sine(500, 11025, 0.2, 32767);
  // Unsigned 8-bit samples centre on 128; with fading on, the first and last samples sit at about
  // that midpoint.
  std::vector<std::uint8_t> s = toUnsigned8(loud, true);
  ASSERT_EQ(s.size(), loud.size());
  EXPECT_NEAR(s.front(), 128, 1);
  EXPECT_NEAR(s.back(), 128, 2);
  auto [lo, hi] = std::minmax_element(s.begin(), s.end());
  EXPECT_GE(*lo, 5);  // normalised to about 90% of full scale, never clipped
  EXPECT_LE(*hi, 250);
  EXPECT_GE(*hi, 220);
  // Quiet speech is brought up to the same level.
  std::vector<std::uint8_t> quiet = toUnsigned8(sine(500, 11025, 0.2, 2000), true);
  // The quiet input has one eighth of the loud amplitude, yet both must end up equally loud.
  EXPECT_NEAR(loudness(quiet), loudness(s), 2.0);
  // All-zero input comes out as the midpoint throughout.
  EXPECT_EQ(toUnsigned8(std::vector<std::int16_t>(10, 0), true), std::vector<std::uint8_t>(10, 128));
  // A whole word: silence around it goes, the voice stays.
  std::vector<std::int16_t> word(22050, 0);
  std::vector<std::int16_t> voice = sine(700, 22050, 0.3);
  std::copy(voice.begin(), voice.end(), word.begin() + 5000);
  std::vector<std::uint8_t> lib = librarySamples(word, 22050);
  // 0.3 s of voice plus a 0.03 s margin on each side at 11025 Hz: 3307.5 + 661.5 = 3969 samples,
  // within 40.
  EXPECT_NEAR(double(lib.size()), 0.3 * 11025 + 2 * 0.03 * 11025, 40);
  EXPECT_GT(loudness(lib), 60);
  // A silent word gives no samples.
  EXPECT_TRUE(librarySamples(std::vector<std::int16_t>(22050, 0), 22050).empty());
}

TEST(Samples, EffectSoundsAreShortAudibleTones) {
  std::vector<EffectSound> fx = effectSounds();
  std::vector<std::string> names;
  for (const EffectSound& e : fx) {
    names.push_back(e.fileName);
    EXPECT_EQ(e.pcm.sampleRate, 11025) << e.fileName;
    EXPECT_EQ(e.pcm.bitsPerSample, 8) << e.fileName;
    EXPECT_EQ(e.pcm.channels, 1) << e.fileName;
    // Between 551 samples (1/20 s, integer division) and 22050 samples (2 s).
    EXPECT_GT(e.pcm.data.size(), 11025u / 20) << e.fileName;
    EXPECT_LT(e.pcm.data.size(), 11025u * 2) << e.fileName;
    EXPECT_GT(loudness(e.pcm.data), 10) << e.fileName;
  }
  // Both the names and their order are fixed.
  EXPECT_EQ(names, (std::vector<std::string>{"right.wav", "Wrong.wav", "fire.wav", "Explode.wav", "Miss.wav",
                                             "Order.wav"}));
}

TEST(Samples, WorkerResultsRoundTripAndRefuseDamage) {
  // The fields are word, worker, offset, count and ipa; the second entry has an empty ipa to check
  // that an empty last field survives.
  const std::vector<VoicedWord> voiced = {{"apple", 1, 0, 6000, "ˈæpəl"}, {"give up", 0, 6000, 7000, ""}};
  std::vector<VoicedWord> back;
  ASSERT_TRUE(parseVoiced(formatVoiced(voiced), back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].word, "give up");
  EXPECT_EQ(back[1].worker, 0u);
  EXPECT_EQ(back[1].offset, 6000u);
  EXPECT_EQ(back[1].count, 7000u);
  EXPECT_EQ(back[0].ipa, "ˈæpəl");
  EXPECT_EQ(back[1].ipa, "");
  // Each of these lines must be refused: a missing final field, a non-numeric offset, an empty
  // word, trailing characters after the count, and a negative count.
  for (const char* bad : {"apple\t0\t0\t5\n", "apple\t0\tx\t5\t\n", "\t0\t0\t5\t\n", "apple\t0\t0\t5x\t\n",
                          "a\t0\t0\t-1\t\n"}) {
    std::vector<VoicedWord> v;
    EXPECT_FALSE(parseVoiced(bad, v)) << bad;
  }
}
