/*
 * Checks the WAV-to-MP3 export end to end, along with the wave parser it reads input with. Test
 * tones are written through the wave writer, calling CreateWaveFile, WriteWaveFile and
 * CloseWaveFile in that order. They are then encoded with vcEncodeWavToMp3 and decoded again by
 * the external sox program, whose stat report gives a length and a rough frequency. The failure
 * cases check that each refused input returns -1 and leaves an existing MP3 unchanged. The parser
 * tests feed hand-built and truncated byte strings straight to parseWave.
 */
#include "common/mp3.h"
#include "common/wavefile.h"

#include "platform/files.h"
#include "platform/testsupport/testservices.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ktcomm;
using lexor::test::readBytes;
using lexor::test::TempCwd;
using lexor::test::writeBytes;

namespace {

// One second of a 440 Hz tone in the given format, through our wave writer.
void writeTone(const std::string& path, std::uint32_t rate, int bits, int channels) {
  WaveFileRecord rec;
  rec.m_path = path;
  rec.m_format = pcmFormat(rate, bits, channels);
  ASSERT_NE(CreateWaveFile(rec), 0);
  std::vector<std::uint8_t> data;
  for (std::uint32_t i = 0; i < rate; ++i) {
    // An amplitude of 0.6 keeps the peak below full scale, so the scaled sample fits its type.
    const double s = 0.6 * std::sin(2 * M_PI * 440.0 * i / rate);
    for (int c = 0; c < channels; ++c) {
      if (bits == 8) {
        // 8-bit samples are unsigned and centred on 128, so a peak of s = 0.6 gives 128 + 76 =
        // 204.
        data.push_back(static_cast<std::uint8_t>(128 + std::lround(s * 127)));
      } else {
        // 16-bit samples are signed and are stored low byte first.
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767));
        data.push_back(static_cast<std::uint8_t>(v & 0xFF));
        data.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
      }
    }
  }
  // The writer returns the number of bytes it wrote, which must equal one second of data: at 44100
  // Hz, 16-bit stereo, that is 44100 * 4 = 176400 bytes.
  ASSERT_EQ(WriteWaveFile(rec, data), static_cast<int>(data.size()));
  ASSERT_NE(CloseWaveFile(rec), 0);
}

// Decodes the MP3 with sox and reads its statistics.
struct Decoded {
  double seconds = -1;
  double frequency = -1;
};
Decoded decode(const QString& mp3) {
  QProcess sox;
  // Mixed down to one channel: the rough frequency of interleaved channels means nothing.
  sox.start(QStringLiteral("sox"),
            {mp3, QStringLiteral("-n"), QStringLiteral("remix"), QStringLiteral("-"), QStringLiteral("stat")});
  Decoded d;
  // If sox cannot start, runs past 30 seconds or exits with an error, both values stay at -1,
  // which the near checks then reject.
  if (!sox.waitForFinished(30000) || sox.exitCode() != 0) return d;
  // sox prints its stat report on standard error.
  const QString out = QString::fromUtf8(sox.readAllStandardError());
  auto value = [&](const char* label) {
    // Each label is a regular expression fragment, so callers escape their own parentheses; the
    // number after the colon is captured.
    QRegularExpression re(QString::fromUtf8(label) + QStringLiteral(":\\s*([0-9.]+)"));
    auto m = re.match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
  };
  d.seconds = value("Length \\(seconds\\)");
  d.frequency = value("Rough\\s+frequency");
  return d;
}

}  // namespace

TEST(Mp3, EncodedToneDecodesToOneSecond) {
  TempCwd cwd;
  struct Case {
    std::uint32_t rate;
    int bits, channels;
  } cases[] = {{11025, 8, 1}, {22050, 16, 1}, {44100, 16, 2}, {11025, 8, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.bits << "-bit " << c.channels << " ch");
    writeTone("tone.wav", c.rate, c.bits, c.channels);
    // The name is given in a different case from the file written just above, and the call is
    // still expected to find it.
    ASSERT_EQ(vcEncodeWavToMp3("TONE.wav", "words.mp3", 16), 0);
    const Decoded d = decode(cwd.file("words.mp3"));
    // The decoder keeps the encoder's delay and last-frame padding: under 0.1 s here.
    EXPECT_NEAR(d.seconds, 1.05, 0.07);
    // The wide 40 Hz margin allows for how rough sox's frequency estimate is.
    EXPECT_NEAR(d.frequency, 440.0, 40.0);
  }
}

TEST(Mp3, FailuresGiveMinusOneAndKeepTheOldFile) {
  TempCwd cwd;
  writeTone("tone.wav", 11025, 8, 1);
  writeBytes(QStringLiteral("old.mp3"), "old mp3");
  writeBytes(QStringLiteral("text.wav"), "this is not a wave file at all, just some text");
  // A wave of 24-bit samples, which the exports never make.
  std::string wav24 = readBytes(cwd.file(QStringLiteral("tone.wav")));
  wav24[32] = 3;   // block align
  wav24[34] = 24;  // bits per sample
  writeBytes(QStringLiteral("deep.wav"), wav24);
  // Cutting the file to 30 bytes leaves a header that stops partway through the format fields.
  std::string truncated = readBytes(cwd.file(QStringLiteral("tone.wav"))).substr(0, 30);
  writeBytes(QStringLiteral("short.wav"), truncated);

  struct Case {
    const char* wave;
    const char* mp3;
    int kbps;
  } cases[] = {
      {"missing.wav", "old.mp3", 16}, {"text.wav", "old.mp3", 16}, {"deep.wav", "old.mp3", 16},
      {"short.wav", "old.mp3", 16},   {"tone.wav", "old.mp3", 0},  {"tone.wav", "old.mp3", 7000}, {"tone.wav", "old.mp3", 17},
      {"tone.wav", "", 16},
  };
  // The cases cover a missing input, a text file, a 24-bit wave and a truncated wave, bit rates of
  // 0, 7000 and 17, and an empty output name; each must return -1 without touching old.mp3.
  for (const auto& c : cases) {
    EXPECT_EQ(vcEncodeWavToMp3(c.wave, c.mp3, c.kbps), -1) << c.wave << " " << c.kbps;
    EXPECT_TRUE(readBytes(cwd.file(QStringLiteral("old.mp3"))) == "old mp3");
  }
  // A write that fails after 100 bytes also gives -1, and old.mp3 keeps its content.
  lexor::AtomicFile::setFailAfterBytesForTesting(100);
  EXPECT_EQ(vcEncodeWavToMp3("tone.wav", "old.mp3", 16), -1);
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(readBytes(cwd.file(QStringLiteral("old.mp3"))), "old mp3");
}

TEST(Mp3, WaveParserSkipsOtherChunksAndCutsAnOverlongDataChunk) {
  auto u32 = [](std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  // The 16-byte fmt body holds PCM format 1, one channel, 8000 Hz, 16000 bytes per second, a block
  // align of 2 and 16 bits per sample.
  const std::string fmt = std::string("fmt ") + u32(16) + std::string("\x01\x00\x01\x00", 4) + u32(8000) +
                          u32(16000) + std::string("\x02\x00\x10\x00", 4);
  // A 3-byte LIST chunk is followed by a pad byte so that the next chunk starts on an even offset;
  // placing it before fmt checks that unknown chunks are skipped.
  const std::string list = std::string("LIST") + u32(3) + "abc" + std::string(1, '\0');  // odd: padded
  const std::string samples = std::string("\x01\x00\xFF\x7F\x00\x80", 6);
  // The data chunk claims 1000 bytes but only 7 follow, so the parser is expected to use what is
  // there and drop the odd last byte, which leaves three samples.
  const std::string data = std::string("data") + u32(1000) + samples + "\x05";  // claims 1000 bytes
  const std::string file = "RIFF" + u32(4 + fmt.size() + list.size() + data.size()) + "WAVE" + list + fmt + data;
  auto w = parseWave(std::vector<std::uint8_t>(file.begin(), file.end()));
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(w->m_sampleRate, 8000);
  EXPECT_EQ(w->m_channels, 1);
  EXPECT_EQ(w->m_samples, (std::vector<std::int16_t>{1, 32767, -32768}));  // the odd byte is dropped

  // A file without a fmt chunk is refused.
  const std::string noFormat = "RIFF" + u32(4 + data.size()) + "WAVE" + data;
  EXPECT_FALSE(parseWave(std::vector<std::uint8_t>(noFormat.begin(), noFormat.end())).has_value());
}

TEST(Mp3, WaveParserSurvivesEveryTruncation) {
  TempCwd cwd;
  WaveFileRecord rec;
  rec.m_path = "small.wav";
  rec.m_format = pcmFormat(8000, 16, 2);
  ASSERT_NE(CreateWaveFile(rec), 0);
  std::vector<std::uint8_t> samples(64, 0x11);
  ASSERT_EQ(WriteWaveFile(rec, samples), 64);
  ASSERT_NE(CloseWaveFile(rec), 0);
  const std::string whole = readBytes(cwd.file(QStringLiteral("small.wav")));
  ASSERT_EQ(whole.size(), 44u + 64u);
  // Every prefix length is tried. Below the 44-byte header nothing parses; from there on, only
  // whole 4-byte stereo frames count, so n = 50 gives (6 / 4) * 2 = 2 samples.
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    auto w = parseWave(std::vector<std::uint8_t>(whole.begin(), whole.begin() + n));
    if (n < 44) {
      EXPECT_FALSE(w.has_value()) << n;
    } else {
      ASSERT_TRUE(w.has_value()) << n;
      EXPECT_EQ(w->m_samples.size(), (n - 44) / 4 * 2) << n;  // whole stereo frames only
    }
  }
}
