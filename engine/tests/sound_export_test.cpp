// Wave export of word lists: exact bytes of both formats, the split into
// numbered files, skipped words, and failures midway.
#include "sound_testutil.h"

#include "engine/soundlib_writer.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base.h"
#include "platform/records.h"

#include <QFile>
#include <csignal>
#include <sys/resource.h>

namespace corvex::test {
namespace {

using fixtures::rampSamples;

// Builds the 44-byte PCM wave header. Mono 8-bit at 11025 Hz gives a block of 1 and a byte rate of
// 11025. Stereo 16-bit at 44100 Hz gives a block of 4 and a byte rate of 176400. The RIFF size is
// 36 plus the data bytes.
std::string header(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint32_t dataBytes) {
  const auto block = static_cast<std::uint16_t>(channels * bits / 8);
  lexor::RecordWriter w;
  w.bytes("RIFF").u32(36 + dataBytes).bytes("WAVE").bytes("fmt ").u32(16);
  w.u16(1).u16(channels).u32(rate).u32(rate * block).u16(block).u16(bits).bytes("data").u32(dataBytes);
  return {w.data().begin(), w.data().end()};
}

// Each value becomes one stereo frame: the same i16 written twice. The last frame is then repeated
// repeatLast more times.
std::string frames(std::initializer_list<std::int16_t> values, std::size_t repeatLast = 0) {
  lexor::RecordWriter w;
  std::int16_t last = 0;
  for (std::int16_t v : values) {
    w.i16(v).i16(v);
    last = v;
  }
  for (std::size_t i = 0; i < repeatLast; ++i) w.i16(last).i16(last);
  return {w.data().begin(), w.data().end()};
}

// Opens a library of five words for every test. "missing" and "huge" are not in it.
class SoundExport : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    openLibrary({{"one", rampSamples(100, 60)}, {"two", {200, 201, 202, 203}}, {"mid", {128, 255}},
                 {"low", {0}}, {"three", rampSamples(10, 1)}});
  }
  // Passes the words through a callback that looks them up by index. The lambda captures the list
  // by reference, so it is valid only during this call.
  int run(WaveExportKind kind, const QString& path, std::vector<std::string> words, int perFile) {
    return exportWordWaves(
        kind, path.toStdString(), static_cast<int>(words.size()),
        [&](int i) { return std::optional<std::string>(words[static_cast<std::size_t>(i)]); }, perFile);
  }
  std::string bytes(const QString& name) { return lexor::test::readBytes(m_user.file(name)); }
  // Expected mono body of one word: its samples followed by 12000 copies of the last sample, which
  // act as the pause.
  static std::string mono(const std::vector<std::uint8_t>& s) {
    std::string out(s.begin(), s.end());
    return out + std::string(12000, static_cast<char>(s.back()));
  }
};

TEST_F(SoundExport, MonoFileIsTheSamplesEachFollowedBy12000CopiesOfTheLast) {
  // The missing word is skipped. The result 1 marks success.
  ASSERT_EQ(run(WaveExportKind::Mono8, "out.wav", {"one", "missing", "two"}, 0), 1);
  const std::string body = mono(rampSamples(100, 60)) + mono({200, 201, 202, 203});
  EXPECT_EQ(bytes("out.wav"), header(1, 11025, 8, static_cast<std::uint32_t>(body.size())) + body)
      << "a word missing from the index gives neither sound nor pause";
}

TEST_F(SoundExport, MonoFileOfOddLengthIsPadded) {
  ASSERT_EQ(run(WaveExportKind::Mono8, "odd.wav", {"low"}, 0), 1);
  const std::string body = mono({0});
  // The body is 1 + 12000 = 12001 bytes, so a zero pad byte follows the data. The data size stays
  // 12001, while the RIFF size at offset 4 is patched to count the pad.
  std::string expected = header(1, 11025, 8, static_cast<std::uint32_t>(body.size())) + body + std::string(1, '\0');
  lexor::Bytes riffSize(4);
  lexor::putU32(riffSize, 0, static_cast<std::uint32_t>(expected.size() - 8));
  expected.replace(4, 4, std::string(riffSize.begin(), riffSize.end()));
  EXPECT_EQ(bytes("odd.wav"), expected);
}

TEST_F(SoundExport, CdFramesInterpolateFourTimesAndPauseOnTheLastFrame) {
  ASSERT_EQ(run(WaveExportKind::CdStereo16, "cd.wav", {"mid", "low"}, 0), 1);
  // Samples are converted as (s − 128) × 256. So 128 gives 0, 255 gives V and 0 gives −32768. Each
  // sample spans four frames that step linearly toward the next sample, or toward 0 after the last
  // one. The final frame is then repeated 29400 times as the pause.
  constexpr std::int16_t V = 127 * 256;
  // 128, 255 heads to 255 and then to silence; 0 heads to silence.
  const std::string body = frames({0, V / 4, V / 2, 3 * V / 4, V, 3 * V / 4, V / 2, V / 4}, 29400) +
                           frames({-32768, -24576, -16384, -8192}, 29400);
  EXPECT_EQ(bytes("cd.wav"), header(2, 44100, 16, static_cast<std::uint32_t>(body.size())) + body);
}

TEST_F(SoundExport, SplitIntoNumberedFiles) {
  struct Case {
    const char* path;
    int count;
    int perFile;
    std::vector<std::pair<QString, std::vector<std::string>>> files;
  };
  // Names take a three-digit number per file. A per-file count of 0, or one at least as large as
  // the word count, writes one file under the given name. A ".wav" suffix is removed in any case,
  // so "Tape.WAV" becomes Tape001.wav.
  const std::vector<Case> cases = {
      {"lesson.wav", 5, 2,
       {{"lesson001.wav", {"one", "two"}}, {"lesson002.wav", {"three", "one"}}, {"lesson003.wav", {"two"}}}},
      {"lesson.wav", 5, 0, {{"lesson.wav", {"one", "two", "three", "one", "two"}}}},
      {"lesson.wav", 5, 5, {{"lesson.wav", {"one", "two", "three", "one", "two"}}}},
      {"lesson.wav", 5, 9, {{"lesson.wav", {"one", "two", "three", "one", "two"}}}},
      // Names without ".wav" keep every character.
      {"ab", 3, 2, {{"ab001.wav", {"one", "two"}}, {"ab002.wav", {"three"}}}},
      {"Tape.WAV", 2, 1, {{"Tape001.wav", {"one"}}, {"Tape002.wav", {"two"}}}},
  };
  const std::vector<std::string> list = {"one", "two", "three", "one", "two"};
  const std::map<std::string, std::vector<std::uint8_t>> samples = {
      {"one", rampSamples(100, 60)}, {"two", {200, 201, 202, 203}}, {"three", rampSamples(10, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " per file " + std::to_string(c.perFile));
    // The user folder is emptied between cases, so the file count below sees only this case's
    // output.
    for (const QString& f : QDir(m_user.path()).entryList(QDir::Files)) QFile::remove(m_user.file(f));
    std::vector<std::string> words(list.begin(), list.begin() + c.count);
    ASSERT_EQ(run(WaveExportKind::Mono8, c.path, words, c.perFile), 1);
    EXPECT_EQ(QDir(m_user.path()).entryList(QDir::Files).size(), static_cast<qsizetype>(c.files.size()));
    for (const auto& [name, inFile] : c.files) {
      std::string body;
      for (const std::string& w : inFile) body += mono(samples.at(w));
      EXPECT_EQ(bytes(name), header(1, 11025, 8, static_cast<std::uint32_t>(body.size())) + body) << name.toStdString();
    }
  }
}

TEST_F(SoundExport, CountZeroWritesNothing) {
  EXPECT_EQ(run(WaveExportKind::Mono8, "none.wav", {}, 0), 1);
  EXPECT_EQ(run(WaveExportKind::CdStereo16, "none.wav", {}, 2), 1);
  // With no words, the call returns 1 and creates no file, not even a hidden one.
  EXPECT_TRUE(QDir(m_user.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SoundExport, VoiceTooLargeToHoldFinishesTheCurrentFileAndFails) {
  // A record that claims more bytes than any voice has, backed by a (sparse) file that holds them.
  QFile sparse(home("wdpron2/w7.sd"));
  // The file is large enough to hold the claimed bytes, so the refusal comes from the
  // kMaxWordSamples limit, not from a short read.
  ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(kMaxWordSamples + 10));
  sparse.close();
  // "one" and "two" lie at the start of w0.sd, in the order the library was written.
  std::vector<SoundIndexRecord> recs = {{"huge", 0, kMaxWordSamples + 1, 7}, {"one", 0, 100, 0}, {"two", 100, 4, 0}};
  ASSERT_TRUE(writeSoundIndex(home("dictlib/sound2003.idx"), recs));
  ASSERT_EQ(vcOpenPron(home("dictlib/sound2003.idx").toStdString()), 0);

  // Two words per file: big001 gets "one" and is closed. "huge" then fails with -1, so "two" and
  // big002 are never written.
  EXPECT_EQ(run(WaveExportKind::Mono8, "big.wav", {"one", "huge", "two"}, 2), -1);
  const std::string body = mono(rampSamples(100, 60));
  EXPECT_EQ(bytes("big001.wav"), header(1, 11025, 8, static_cast<std::uint32_t>(body.size())) + body)
      << "what the file holds so far, with sizes that match";
  EXPECT_FALSE(QFile::exists(m_user.file("big002.wav")));
}

TEST_F(SoundExport, FullDiskMidwayClosesTheCurrentFileWithAValidHeader) {
  // Files may grow to 12100 bytes only: the first file (12048 bytes) fits, the
  // second (12144 bytes) is cut short by the system.
  struct Limit {
    rlimit old{};
    Limit() {
      // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the
      // process. The old limit is restored in the destructor.
      std::signal(SIGXFSZ, SIG_IGN);
      getrlimit(RLIMIT_FSIZE, &old);
      rlimit lim = old;
      lim.rlim_cur = 12100;
      setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~Limit() { setrlimit(RLIMIT_FSIZE, &old); }
  };
  int result = 0;
  {
    // The limit applies only inside this block, so the files can be read back afterwards.
    Limit limit;
    result = run(WaveExportKind::Mono8, "w.wav", {"two", "one", "three"}, 1);
  }
  EXPECT_EQ(result, -1);
  const std::string first = mono({200, 201, 202, 203});
  EXPECT_EQ(bytes("w001.wav"), header(1, 11025, 8, static_cast<std::uint32_t>(first.size())) + first);
  // The second file is 44 + 100 + 12000 = 12144 bytes, so only the first 12100 − 44 = 12056 body
  // bytes remain, under a header stating that size.
  const std::string kept = mono(rampSamples(100, 60)).substr(0, 12100 - 44);
  EXPECT_EQ(bytes("w002.wav"), header(1, 11025, 8, static_cast<std::uint32_t>(kept.size())) + kept);
  EXPECT_FALSE(QFile::exists(m_user.file("w003.wav")));

  // A folder that does not exist fails with -1.
  EXPECT_EQ(run(WaveExportKind::Mono8, "no/such/folder/x.wav", {"one"}, 0), -1);
}

TEST_F(SoundExport, WordsComeFromTheOpenBookLibrary) {
  ASSERT_TRUE(QDir().mkpath(home("bdclib")));
  const auto positions = fixtures::makeBook(home("bdclib"), "b1",
                                            {{"three", "", "x", ""}, {"one", "", "y", ""}, {"nothing", "", "z", ""},
                                             {"two", "", "w", ""}});
  ASSERT_EQ(positions.size(), 4u);
  vcSetReviewNoteBookFlag(1);
  ASSERT_GE(vcOpenBookLib(home("bdclib/b1").toStdString()), 0);
  vcSetReviewNoteBookFlag(0);
  // Book order, not index order; a count beyond the positions is cut to them.
  ASSERT_EQ(vcGenWordMp3WaveFile("book.wav", 9, positions, 0, 3), 1);
  const std::string a = mono(rampSamples(10, 1)) + mono(rampSamples(100, 60));
  const std::string b = mono({200, 201, 202, 203});
  EXPECT_EQ(bytes("book001.wav"), header(1, 11025, 8, static_cast<std::uint32_t>(a.size())) + a);
  EXPECT_EQ(bytes("book002.wav"), header(1, 11025, 8, static_cast<std::uint32_t>(b.size())) + b);

  ASSERT_EQ(vcGenWordCdWaveFile("cd.wav", 1, std::span(positions).subspan(3), 0, 0), 1);
  // "two" has 4 samples × 4 frames = 16 frames, plus 29400 pause frames at 4 bytes each: 44 +
  // 29416 × 4 = 117708 bytes.
  EXPECT_EQ(bytes("cd.wav").size(), 44u + (4u * 4u + 29400u) * 4u);
  vcCloseBookLib();
}

}  // namespace
}  // namespace corvex::test
