// Microphone recording into lexormic.wav, the column levels of a recording
// and of a word's voice, their drawing, and playing the recording back.
#include "sound_testutil.h"

#include "platform/records.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace corvex::test {
namespace {

using fixtures::recordingWave;

// Shortcuts to the test microphone and the message recorder that the test services install.
lexor::test::BufferMicrophone& mic() { return *lexor::test::testServices().microphone; }
lexor::test::ScriptedMessages& msgs() { return *lexor::test::testServices().messages; }

// Writes the samples one by one through RecordWriter::i16; these are the bytes the test microphone
// hands out and that playback of the recording delivers.
std::vector<std::uint8_t> pcmBytes(const std::vector<std::int16_t>& s) {
  lexor::RecordWriter w;
  for (std::int16_t v : s) w.i16(v);
  return w.take();
}

// Magnitudes and the level each gives: the 16-bit range maps to 0..128.
const std::vector<std::pair<std::int16_t, int>> kLevels = {
    {0, 0}, {255, 0}, {256, 1}, {-256, 1}, {-16384, 64}, {32766, 127}, {32767, 128}, {-32768, 128}};

// k samples per column, column c holding the magnitude kLevels[c % 8] (signs alternating).
std::vector<std::int16_t> columns(std::size_t k) {
  // Builds 450 columns of k equal samples; with k = 245 that is 110250 samples, exactly ten
  // seconds at 11025 Hz.
  std::vector<std::int16_t> s;
  for (std::size_t c = 0; c < 450; ++c)
    for (std::size_t i = 0; i < k; ++i) s.push_back(kLevels[c % kLevels.size()].first);
  return s;
}

using SoundRecording = SoundTest;

TEST_F(SoundRecording, RecordsThePreparedBufferIntoLexormic) {
  std::vector<std::int16_t> samples;
  // 7000 samples whose values run past the 16-bit range and wrap in the cast, giving 14000 bytes.
  for (int i = 0; i < 7000; ++i) samples.push_back(static_cast<std::int16_t>(i * 37 - 100000 / 7));
  mic().buffer = pcmBytes(samples);
  // 14000 bytes in 5510-byte chunks is two full chunks and one of 2980, so the file comparison
  // shows that the last partial chunk is kept.
  mic().chunkBytes = 5510;
  ASSERT_EQ(vcRecordMic(), 1);
  EXPECT_EQ(mic().sampleRate, 11025);
  EXPECT_EQ(mic().bits, 16);
  EXPECT_EQ(mic().channels, 1);
  vcStopRecordMic();
  // The recording holds every sample in order, wrapped as recordingWave builds it.
  EXPECT_EQ(lexor::test::readBytes(m_user.file("lexormic.wav")), recordingWave(samples));
  // A successful recording shows no message.
  EXPECT_TRUE(msgs().shown.empty());
}

TEST_F(SoundRecording, NoMicrophoneIsReturnedAndStopLeavesAnEmptyRecording) {
  mic().hasDevice = false;
  lexor::test::writeBytes(m_user.file("lexormic.wav"), recordingWave({1000, 2000}));
  EXPECT_EQ(vcRecordMic(), -1);  // the calling window reports it: the engine shows no box
  EXPECT_TRUE(msgs().shown.empty());
  // Stopping after a failed start rewrites lexormic.wav as an empty recording, replacing the two
  // samples written above.
  vcStopRecordMic();
  EXPECT_EQ(lexor::test::readBytes(m_user.file("lexormic.wav")), recordingWave({}));
}

TEST_F(SoundRecording, LevelsOfRecordings) {
  struct Case {
    const char* name;
    std::vector<std::int16_t> samples;
    std::size_t perColumn;
    int result;
  };
  auto tenSeconds = columns(245);                 // 10 x 11025 samples: all shown
  auto tenPlus50 = tenSeconds;
  // 110300 samples over 450 columns is still 245 per column (110300 / 450 = 245.1), so the 50
  // trailing full-level samples fall outside every column.
  tenPlus50.insert(tenPlus50.end(), 50, -32768);  // 50 more: still 245 per column, not shown
  auto twenty = columns(368);                     // the first 165750 of 220500 samples are shown
  twenty.resize(220500, -32768);
  const std::vector<Case> cases = {
      {"10 s", tenSeconds, 245, 0}, {"10 s + 50", tenPlus50, 245, 0}, {"20 s", twenty, 368, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lexor::test::writeBytes(m_user.file("lexormic.wav"), recordingWave(c.samples));
    // The result is 0 for both ten-second recordings and 1 for the twenty-second one, whose
    // columns are still taken from its start.
    ASSERT_EQ(vcSetVisualWaveDataMan(0), c.result);
    auto levels = userWaveLevels();
    for (std::size_t col = 0; col < 450; ++col)
      ASSERT_EQ(levels[col], kLevels[col % kLevels.size()].second) << "column " << col;
    EXPECT_TRUE(msgs().shown.empty());
  }
  // Argument 1 clears the table, so every column then reads 0.
  ASSERT_EQ(vcSetVisualWaveDataMan(1), 0);
  for (std::int32_t l : userWaveLevels()) ASSERT_EQ(l, 0);
}

TEST_F(SoundRecording, FewerSamplesThanColumnsShowOneSampleEach) {
  // With three samples for 450 columns, each sample fills one column and every column from 3 on
  // stays 0; for example, -32768 gives 128.
  lexor::test::writeBytes(m_user.file("lexormic.wav"), recordingWave({-32768, 256, 16384}));
  ASSERT_EQ(vcSetVisualWaveDataMan(0), 0);
  auto l = userWaveLevels();
  EXPECT_EQ((std::vector<std::int32_t>(l.begin(), l.begin() + 4)), (std::vector<std::int32_t>{128, 1, 64, 0}));
  lexor::test::writeBytes(m_user.file("lexormic.wav"), recordingWave({}));
  // An empty recording is not an error: the result is 0.
  EXPECT_EQ(vcSetVisualWaveDataMan(0), 0);
}

TEST_F(SoundRecording, UnreadableRecordingsShowTheirBox) {
  const std::string ok = recordingWave({100, 200});
  // Copies the valid file and overwrites bytes from the given offset on, so each case breaks
  // exactly one field.
  auto with = [&](std::size_t at, const std::string& bytes) { return std::string(ok).replace(at, bytes.size(), bytes); };
  std::string shortFmt = ok;
  // Bytes 16 to 19 of a RIFF wave hold the size of the fmt chunk, so only that size changes.
  shortFmt.replace(16, 4, std::string("\x0e\0\0\0", 4));  // a "fmt " chunk of 14 bytes
  struct Case {
    const char* name;
    std::optional<std::string> file;
    const char* box;
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "临时文件打不开。ErrorNo 69"},
      {"too short for a chunk", std::string("RIF"), "临时文件打不开。ErrorNo 70"},
      {"not RIFF", with(0, "RIFX"), "不是wave声音文件,无法播放。ErrorNo 71"},
      {"not WAVE", with(8, "AVI "), "不是wave声音文件,无法播放。ErrorNo 71"},
      {"no fmt chunk", with(12, "junk"), "无效的wave声音文件,无法播放。ErrorNo 72"},
      {"fmt of 14 bytes", shortFmt, "无效的wave声音文件,无法播放ErrorNo 73。"},
      {"no data chunk", with(38, "date"), "文件读出错。ErrorNo 76"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    msgs().shown.clear();
    // Levels from an earlier recording stay as they were.
    lexor::test::writeBytes(m_user.file("lexormic.wav"), recordingWave(columns(245)));
    ASSERT_EQ(vcSetVisualWaveDataMan(0), 0);
    QFile::remove(m_user.file("lexormic.wav"));
    if (c.file) lexor::test::writeBytes(m_user.file("lexormic.wav"), *c.file);
    // Each broken file gives -1 and exactly one message box, whose text names the failure and its
    // error number.
    EXPECT_EQ(vcSetVisualWaveDataMan(0), -1);
    ASSERT_EQ(msgs().shown.size(), 1u);
    EXPECT_EQ(msgs().shown[0].text, QString::fromUtf8(c.box));
    EXPECT_EQ(msgs().shown[0].title, QString::fromUtf8("远航复读王"));
    // Column 5 keeps 127, the level that kLevels[5] gave it in the good recording.
    EXPECT_EQ(userWaveLevels()[5], 127);
  }
}

TEST_F(SoundRecording, LevelsOfAWordsVoice) {
  // 900 bytes: two per column; column c alternates |b - 128| of c % 129 and 0.
  std::vector<std::uint8_t> voice;
  for (int c = 0; c < 450; ++c) {
    voice.push_back(static_cast<std::uint8_t>(128 + (c % 2 ? -(c % 129) : c % 128)));
    voice.push_back(128);
  }
  openLibrary({{"long", voice}, {"tiny", {0, 255, 128}}});
  vcSetVisualWaveDataStandard("long");
  auto l = standardWaveLevels();
  for (int c = 0; c < 450; ++c)
    ASSERT_EQ(l[static_cast<std::size_t>(c)], (c % 2 ? c % 129 : c % 128) / 2) << "column " << c;

  // An absent word leaves the table as "long" set it, so column 3 stays at 3 / 2 = 1.
  vcSetVisualWaveDataStandard("absent");
  EXPECT_EQ(standardWaveLevels()[3], 1) << "a word without a voice leaves the table";

  vcSetVisualWaveDataStandard("tiny");
  // With three bytes, each byte gives its own column: 0 gives 128, 255 gives 127, 128 gives 0, and
  // column 3 is 0.
  EXPECT_EQ((std::vector<std::int32_t>(l.begin(), l.begin() + 4)), (std::vector<std::int32_t>{128, 127, 0, 0}));
}

TEST_F(SoundRecording, DrawingBars) {
  auto draw = [](void (*fn)(QPainter&, int), int height) {
    // The image is one row taller than height, so a bar that ends at y = height lies inside it.
    QImage img(460, height + 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    fn(p, height);
    return img;
  };
  auto dark = [](const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(0, 0, 0); };

  // 450 samples at -32768 give level 128 in every column.
  lexor::test::writeBytes(m_user.file("lexormic.wav"), recordingWave(std::vector<std::int16_t>(450, -32768)));
  ASSERT_EQ(vcSetVisualWaveDataMan(0), 0);
  QImage full = draw(vcDrawManWave, 100);
  // A level of 128 at height 100 reaches from y 100 to y 0 (its end point left out).
  for (int y = 1; y <= 100; ++y) ASSERT_TRUE(dark(full, 1, y)) << y;
  EXPECT_FALSE(dark(full, 1, 0));
  // Bars fill x 1 to 450, and nothing is drawn to the right of them.
  EXPECT_TRUE(dark(full, 450, 1));
  EXPECT_FALSE(dark(full, 451, 50));

  vcSetVisualWaveDataMan(1);
  QImage flat = draw(vcDrawManWave, 100);
  for (int x = 0; x < 460; ++x)
    for (int y = 0; y <= 100; ++y) ASSERT_EQ(dark(flat, x, y), y == 50 && x < 450) << x << "," << y;
  // Odd heights: half is rounded down.
  QImage odd = draw(vcDrawSrcWave, 7);
  // Height 7 puts the midline at 7 / 2 = 3.
  for (int x = 0; x < 450; ++x) ASSERT_TRUE(dark(odd, x, 3));
}

TEST_F(SoundRecording, PlaysTheRecordingBack) {
  ASSERT_EQ(vcIfAudioReady(), 1);
  lexor::test::writeBytes(m_user.file("lexormic.wav"), recordingWave({-5, 7, 300}));
  vcPlayYourSound();
  ASSERT_EQ(sound().played.size(), 1u);
  // The recording is played as 16-bit samples, exactly the bytes of its data.
  EXPECT_EQ(sound().played[0].bitsPerSample, 16);
  EXPECT_EQ(sound().played[0].data, pcmBytes({-5, 7, 300}));
  EXPECT_FALSE(sound().isPlaying()) << "returns when it has ended";

  QFile::remove(m_user.file("lexormic.wav"));
  vcPlayYourSound();
  ASSERT_EQ(sound().played.size(), 2u) << "a missing recording gives the default sound";
  EXPECT_FALSE(sound().played[1].data.empty());
}

}  // namespace
}  // namespace corvex::test
