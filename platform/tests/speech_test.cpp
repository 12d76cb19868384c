#include "platform/records.h"
#include "platform/speech.h"
#include "platform/testsupport/testservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <espeak-ng/speak_lib.h>
#include <gtest/gtest.h>

using namespace lexor;

namespace {
int peak16(const Pcm& pcm) {
  int peak = 0;
  for (std::size_t i = 0; i + 1 < pcm.data.size(); i += 2) {
    const auto s = static_cast<std::int16_t>(getU16(pcm.data.data() + i));
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  return peak;
}
}  // namespace

TEST(EspeakSpeech, SpeaksAWord) {
  EspeakSpeech speech;
  if (!speech.available()) GTEST_SKIP() << "espeak-ng data is not installed";
  const Pcm pcm = speech.synthesize(QStringLiteral("apple"));
  EXPECT_EQ(pcm.bitsPerSample, 16);
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.sampleRate, 22050);
  EXPECT_GT(pcm.seconds(), 0.2);
  EXPECT_LT(pcm.seconds(), 3.0);
  EXPECT_GT(peak16(pcm), 2000);
  // A longer text gives longer speech; nothing to say gives nothing.
  EXPECT_GT(speech.synthesize(QStringLiteral("an apple a day keeps the doctor away")).seconds(), pcm.seconds());
  EXPECT_TRUE(speech.synthesize(QStringLiteral("  ")).data.empty());
}

// Words without a recording are spoken in the accent the phonetics are
// written in and the recorded sounds are spoken in (bath with the long a).
TEST(EspeakSpeech, SpeaksInTheAccentOfThePhonetics) {
  EspeakSpeech speech;
  if (!speech.available()) GTEST_SKIP() << "espeak-ng data is not installed";
  ASSERT_FALSE(speech.synthesize(QStringLiteral("bath")).data.empty());
  const espeak_VOICE* voice = espeak_GetCurrentVoice();
  ASSERT_NE(voice, nullptr);
  ASSERT_NE(voice->languages, nullptr);
  EXPECT_STREQ(voice->languages + 1, "en-gb-x-rp");  // a priority byte, then the voice's language
}

// Phoneme input is spoken as its phonemes; plain text never reads [[ ]] so.
TEST(EspeakSpeech, SpeaksPhonemeInputOnlyWhenAskedTo) {
  EspeakSpeech speech;
  if (!speech.available()) GTEST_SKIP() << "espeak-ng data is not installed";
  const Pcm phonemes = speech.synthesizePhonemes(QStringLiteral("[[kl'oUz]]"));
  EXPECT_GT(phonemes.seconds(), 0.2);
  EXPECT_GT(peak16(phonemes), 2000);
  // As text the brackets and letters are read out, far longer than one word.
  EXPECT_GT(speech.synthesize(QStringLiteral("[[kl'oUz]]")).seconds(), phonemes.seconds() * 1.5);
  EXPECT_TRUE(speech.synthesizePhonemes(QStringLiteral(" ")).data.empty());
}

TEST(EspeakSpeech, MissingDataMeansUnavailable) {
  // The synthesiser starts once per process: the check runs in a fresh run of
  // this test program that does nothing else.
  if (qEnvironmentVariableIsSet("LEXOR_SPEECH_DATA_CHECK")) {
    EXPECT_FALSE(startSpeech(qEnvironmentVariable("LEXOR_SPEECH_DATA_CHECK")));
    EspeakSpeech speech;
    EXPECT_FALSE(speech.available());
    EXPECT_TRUE(speech.synthesize(QStringLiteral("apple")).data.empty());
    return;
  }
  QTemporaryDir data;  // holds an empty "espeak-ng-data": the voices are missing
  ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("espeak-ng-data")));
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LEXOR_SPEECH_DATA_CHECK"), data.path());
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=EspeakSpeech.MissingDataMeansUnavailable")});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << qPrintable(output);
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(output);
}

TEST(WaveFile, HeaderDescribesTheSamples) {
  struct Case {
    int rate, bits, channels;
    std::size_t bytes;
  } cases[] = {{11025, 8, 1, 5}, {22050, 16, 1, 8}, {44100, 16, 2, 0}};
  for (const auto& c : cases) {
    Pcm pcm;
    pcm.sampleRate = c.rate;
    pcm.bitsPerSample = c.bits;
    pcm.channels = c.channels;
    pcm.data.assign(c.bytes, 0x80);
    const std::vector<std::uint8_t> wav = pcmWavBytes(pcm);
    const std::size_t pad = c.bytes & 1;
    ASSERT_EQ(wav.size(), 44 + c.bytes + pad);
    RecordReader r(wav);
    EXPECT_EQ(*r.bytes(0, 4), "RIFF");
    EXPECT_EQ(*r.u32(4), wav.size() - 8);
    EXPECT_EQ(*r.bytes(8, 8), "WAVEfmt ");
    EXPECT_EQ(*r.u32(16), 16u);
    EXPECT_EQ(*r.u16(20), 1u);
    EXPECT_EQ(*r.u16(22), c.channels);
    EXPECT_EQ(*r.u32(24), static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(*r.u32(28), static_cast<std::uint32_t>(c.rate * c.channels * c.bits / 8));
    EXPECT_EQ(*r.u16(32), c.channels * c.bits / 8);
    EXPECT_EQ(*r.u16(34), c.bits);
    EXPECT_EQ(*r.bytes(36, 4), "data");
    EXPECT_EQ(*r.u32(40), c.bytes);
  }
}

TEST(WaveFile, SpeechGoesToAFileOrLeavesTheOldOne) {
  test::TempCwd cwd;
  const QString path = cwd.file(QStringLiteral("apple.wav"));
  test::RecordingSpeech& speech = *test::testServices().speech;
  ASSERT_TRUE(saveSpeechWav(speech, QStringLiteral("apple"), path));
  const Pcm said = speech.synthesize(QStringLiteral("apple"));
  const std::vector<std::uint8_t> want = pcmWavBytes(said);
  EXPECT_EQ(test::readBytes(path), std::string(want.begin(), want.end()));

  speech.ok = false;  // nothing synthesised: the old file stays
  EXPECT_FALSE(saveSpeechWav(speech, QStringLiteral("pear"), path));
  EXPECT_EQ(test::readBytes(path), std::string(want.begin(), want.end()));
  EXPECT_EQ(speech.spoken, (QStringList{QStringLiteral("apple"), QStringLiteral("apple"), QStringLiteral("pear")}));

  EspeakSpeech real;
  if (!real.available()) GTEST_SKIP() << "espeak-ng data is not installed";
  ASSERT_TRUE(saveSpeechWav(real, QStringLiteral("apple"), path));
  EXPECT_GT(test::readBytes(path).size(), 44u + 8000u);
}
