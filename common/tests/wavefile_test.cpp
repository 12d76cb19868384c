/*
 * Tests the step-by-step wave writer in a temporary working folder by comparing the file's bytes
 * with a header built here on its own. Each test creates a record, writes ramps of sample bytes
 * and checks the header sizes at each step. The tests cover normal writes and close, refusal of
 * bad records, a write cut short by a file size limit, and a record that goes away while open.
 */
#include "common/wavefile.h"

#include "platform/testsupport/testservices.h"

#include <QDir>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace ktcomm;
using lexor::test::readBytes;
using lexor::test::TempCwd;

namespace {
// Little-endian bytes, lowest first: 44 gives "\x2C\0\0\0".
std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}
std::string le16(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// The 44-byte header for `data` sample bytes plus `pad`. The RIFF size counts everything after its
// own field, 36 + data + pad; 1103 bytes padded by 1 gives 1140.
std::string header(std::uint16_t ch, std::uint32_t rate, std::uint16_t bits, std::uint32_t data,
                   std::uint32_t pad) {
  // Bytes per frame: 2 channels of 16 bits give 4, so the byte rate at 44100 is 176400.
  const std::uint16_t align = ch * bits / 8;
  return "RIFF" + le32(36 + data + pad) + "WAVEfmt " + le32(16) + le16(1) + le16(ch) + le32(rate) +
         le32(rate * align) + le16(align) + le16(bits) + "data" + le32(data);
}

// Bytes i*7 modulo 256, so a dropped, doubled or shifted byte changes the content.
std::vector<std::uint8_t> ramp(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7);
  return v;
}
}  // namespace

TEST(WaveFile, WritesExactHeadersAndKeepsThemCurrent) {
  TempCwd cwd;
  struct Case {
    std::uint32_t rate;
    int bits, channels;
    std::vector<std::size_t> writes;
  } cases[] = {
      {11025, 8, 1, {1000, 103}},    // odd: padded at close
      {44100, 16, 2, {4096, 4096, 8}},
  };
  // The first case writes 1000 + 103 = 1103 bytes, which is odd. The second writes 4096 + 4096 + 8
  // = 8200 bytes, which is even and needs no pad.
  for (const auto& c : cases) {
    WaveFileRecord rec;
    rec.m_path = "Word.WAV";
    rec.m_format = pcmFormat(c.rate, c.bits, c.channels);
    ASSERT_NE(CreateWaveFile(rec), 0);
    // Right after creation the file is only the header, with both sizes at zero.
    EXPECT_EQ(readBytes(cwd.file("Word.WAV")), header(c.channels, c.rate, c.bits, 0, 0));

    std::string samples;
    for (std::size_t n : c.writes) {
      auto block = ramp(n);
      ASSERT_EQ(WriteWaveFile(rec, block), static_cast<int>(n));
      samples.append(block.begin(), block.end());
      // Between writes the file is already a valid wave of what it holds.
      EXPECT_EQ(readBytes(cwd.file("Word.WAV")),
                header(c.channels, c.rate, c.bits, samples.size(), 0) + samples);
    }
    ASSERT_NE(CloseWaveFile(rec), 0);
    // 1103 % 2 = 1 pad byte for the first case; 0 for the second.
    const std::uint32_t pad = samples.size() % 2;
    EXPECT_EQ(readBytes(cwd.file("Word.WAV")),
              header(c.channels, c.rate, c.bits, samples.size(), pad) + samples + std::string(pad, '\0'));
    EXPECT_EQ(WriteWaveFile(rec, ramp(4)), -1);  // closed
    // The record is already closed, so a second close reports 0.
    EXPECT_EQ(CloseWaveFile(rec), 0);
  }
}

// The cases are: an empty path, a path of exactly kWavePathBytes (one byte too long), a missing
// folder, 12 bits, 3 channels, rate 0, a byte rate that does not match, and format tag 2.
TEST(WaveFile, RefusesBadRecords) {
  TempCwd cwd;
  PcmFormat inconsistent = pcmFormat(11025, 16, 1);
  // 16-bit mono at 11025 needs 22050 bytes per second, so 11025 does not match.
  inconsistent.m_avgBytesPerSec = 11025;
  PcmFormat compressed = pcmFormat(11025, 8, 1);
  compressed.m_formatTag = 2;
  struct Case {
    std::string path;
    PcmFormat format;
  } cases[] = {
      {"", pcmFormat(11025, 8, 1)},
      {std::string(kWavePathBytes, 'a'), pcmFormat(11025, 8, 1)},
      {"no/such/folder/a.wav", pcmFormat(11025, 8, 1)},
      {"a.wav", pcmFormat(11025, 12, 1)},
      {"a.wav", pcmFormat(11025, 8, 3)},
      {"a.wav", pcmFormat(0, 8, 1)},
      {"a.wav", inconsistent},
      {"a.wav", compressed},
  };
  for (const auto& c : cases) {
    WaveFileRecord rec;
    rec.m_path = c.path;
    rec.m_format = c.format;
    EXPECT_EQ(CreateWaveFile(rec), 0) << c.path;
    EXPECT_FALSE(rec.isOpen());
    EXPECT_EQ(WriteWaveFile(rec, ramp(2)), -1);
  }
  // None of the refused records left a file in the folder.
  EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::Files).isEmpty());
  QDir().mkpath(QStringLiteral("d"));
  WaveFileRecord longest;  // the longest path the record holds
  // 2 + (kWavePathBytes - 7) + 4 = kWavePathBytes - 1 bytes, so 239, the limit's last accepted
  // length.
  longest.m_path = "d/" + std::string(kWavePathBytes - 1 - 6, 'b') + ".wav";
  EXPECT_NE(CreateWaveFile(longest), 0);
}

TEST(WaveFile, FailureMidwayLeavesAValidFileOfWhatWasWritten) {
  TempCwd cwd;
  WaveFileRecord rec;
  rec.m_path = "cut.wav";
  rec.m_format = pcmFormat(44100, 16, 2);
  ASSERT_NE(CreateWaveFile(rec), 0);
  // The file is now 44 + 400 = 444 bytes.
  ASSERT_EQ(WriteWaveFile(rec, ramp(400)), 400);

  // The file system refuses to grow the file past 1001 bytes (a full disk).
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim = old;
  lim.rlim_cur = 1001;
  setrlimit(RLIMIT_FSIZE, &lim);
  const int r = WriteWaveFile(rec, ramp(2000));
  // The limit and handler are restored before any assertion can return early.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(r, -1);
  EXPECT_EQ(WriteWaveFile(rec, ramp(4)), -1);  // refused after the failure
  // The record is marked failed, so close reports 0 even though it still closes the file.
  EXPECT_EQ(CloseWaveFile(rec), 0);
  // 1001 - 44 = 957 bytes of samples reached the disk: 956 of them are whole frames.
  std::string expected(reinterpret_cast<const char*>(ramp(400).data()), 400);
  auto second = ramp(2000);
  // 956 - 400 = 556 bytes come from the second block.
  expected.append(second.begin(), second.begin() + 556);
  EXPECT_EQ(readBytes(cwd.file("cut.wav")), header(2, 44100, 16, 956, 0) + expected);
}

// The destructor closes the open record: 3 bytes are padded to 4, and the header reads data 3 and
// RIFF 40.
TEST(WaveFile, RecordLeftOpenIsFinishedWhenItGoesAway) {
  TempCwd cwd;
  {
    WaveFileRecord rec;
    rec.m_path = "left.wav";
    rec.m_format = pcmFormat(11025, 8, 1);
    ASSERT_NE(CreateWaveFile(rec), 0);
    ASSERT_EQ(WriteWaveFile(rec, ramp(3)), 3);
  }
  auto s = ramp(3);
  EXPECT_EQ(readBytes(cwd.file("left.wav")),
            header(1, 11025, 8, 3, 1) + std::string(s.begin(), s.end()) + std::string(1, '\0'));
}
