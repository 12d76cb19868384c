// Word sounds: lookup, the results of vcMakeSound, where the samples are found,
// refusal of a second word while one plays, and the effect sounds.
#include "sound_testutil.h"

#include "engine/soundlib_writer.h"

#include <QFile>

namespace corvex::test {
namespace {

using fixtures::rampSamples;
using fixtures::SoundWord;

// Thirteen words with sample runs of different sizes; "Banana" is stored with a capital letter,
// and the last word is given as raw bytes.
std::vector<SoundWord> someWords() {
  return {{"apple", rampSamples(300, 10)},  {"Banana", rampSamples(520, 90)}, {"cherry", rampSamples(7, 200)},
          {"date", rampSamples(1000, 0)},   {"elder", rampSamples(64, 33)},   {"fig", rampSamples(90, 140)},
          {"grape", rampSamples(450, 1)},   {"kiwi", rampSamples(12, 250)},   {"lemon", rampSamples(77, 77)},
          {"mango", rampSamples(333, 3)},   {"nut", rampSamples(5, 128)},     {"olive", rampSamples(210, 60)},
          {"\xc6\xbb\xb9\xfb", rampSamples(40, 9)}};  // a GBK word sorts after the ASCII ones
}

using SoundPlayback = SoundTest;

TEST_F(SoundPlayback, EveryWordPlaysItsOwnSamplesFromWhicheverFile) {
  // Small sample files put the words into several w<N>.sd files.
  const auto words = someWords();
  // Passing 700 as the file size limit makes the fixture spread the samples over several w<N>.sd
  // files, so each lookup must reach the right file as well as the right offset within it.
  openLibrary(words, 700);
  ASSERT_TRUE(QFile::exists(home("wdpron2/w3.sd")));
  for (const SoundWord& w : words) {
    SCOPED_TRACE(w.word);
    // played is cleared for each word so that the size check counts only this word's playback.
    sound().played.clear();
    EXPECT_EQ(vcCanSpeak(w.word), 1);
    ASSERT_EQ(vcMakeSound(w.word), 1);
    ASSERT_EQ(sound().played.size(), 1u);
    const lexor::Pcm& p = sound().played[0];
    // Every word is played as 11025 Hz mono 8-bit, whichever file its samples came from.
    EXPECT_EQ(p.sampleRate, 11025);
    EXPECT_EQ(p.channels, 1);
    EXPECT_EQ(p.bitsPerSample, 8);
    EXPECT_EQ(p.data, w.samples);
  }
  EXPECT_EQ(vcMakeSound("APPLE"), 1) << "the lookup folds ASCII letters";
  // Only whole words match after case folding: a prefix, an unknown word and the empty string all
  // give 3, the not-found result.
  EXPECT_EQ(vcMakeSound("appl"), 3);
  EXPECT_EQ(vcMakeSound("zebra"), 3);
  EXPECT_EQ(vcMakeSound(""), 3);
  // vcCanSpeak answers 0 for the same words that vcMakeSound rejects with 3.
  EXPECT_EQ(vcCanSpeak("zebra"), 0);
}

TEST_F(SoundPlayback, ResultCodes) {
  // Each case decides which of four preconditions hold: an audio device, a call to vcIfAudioReady,
  // an open index and the wdpron2 sample folder; spoil then damages files after the readiness
  // checks have passed.
  struct Case {
    const char* name;
    bool device;
    bool askDevice;    // vcIfAudioReady called
    bool openIndex;
    bool samples;      // wdpron2 present
    std::function<void(SoundTest&)> spoil;
    const char* word;
    int expected;
  };
  // The expected codes show the order of the checks: device and sample readiness come before the
  // index lookup, so "zebra" gives 0 when either is missing and 3 only when both are present; a
  // found word whose sample file is gone or cut short also gives 0.
  const std::vector<Case> cases = {
      {"played", true, true, true, true, nullptr, "apple", 1},
      {"not in the index", true, true, true, true, nullptr, "zebra", 3},
      {"no index open", true, true, false, true, nullptr, "apple", 3},
      // No device: 0 even for a word the index lacks, so no lookup happened.
      {"no device", false, true, true, true, nullptr, "zebra", 0},
      {"device never asked for", true, false, true, true, nullptr, "zebra", 0},
      {"no samples anywhere", true, true, true, false, nullptr, "zebra", 0},
      {"sample file gone", true, true, true, true,
       [](SoundTest& t) { QFile::remove(t.home("wdpron2/w0.sd")); }, "apple", 0},
      {"record past the end of its file", true, true, true, true,
       [](SoundTest& t) { QFile(t.home("wdpron2/w0.sd")).resize(100); }, "apple", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reset engine, freshly installed test services and an emptied home
    // folder, so no state carries over from the previous case.
    resetEngine();
    lexor::test::installTestServices();
    QDir(home()).removeRecursively();
    QDir().mkpath(home());
    ASSERT_TRUE(fixtures::makeSoundLibrary(home(), {{"apple", rampSamples(300, 10)}}));
    // Removing wdpron2 after the library is written leaves the index intact but no sample files.
    if (!c.samples) QDir(home("wdpron2")).removeRecursively();
    sound().hasDevice = c.device;
    if (c.openIndex) ASSERT_EQ(vcOpenPron(home("dictlib/sound2003.idx").toStdString()), 0);
    if (c.askDevice) EXPECT_EQ(vcIfAudioReady(), c.device ? 1 : 0);
    // The readiness check runs before spoil, so the engine takes w0.sd as present and the failure
    // must be caught when the file is read.
    EXPECT_EQ(vcIfSoundFileReady("lexor2003.usr", "w0.sd"), c.samples ? 1 : 0);
    if (c.spoil) c.spoil(*this);
    EXPECT_EQ(vcMakeSound(c.word), c.expected);
    // A sound reaches the device only when the result is 1.
    EXPECT_EQ(sound().played.size(), c.expected == 1 ? 1u : 0u);
    EXPECT_EQ(engine().sound.soundPlaying, 0) << "cleared on every way out";
  }
}

TEST_F(SoundPlayback, SecondWordWhileOneIsPlayingIsRefused) {
  openLibrary(someWords());
  // holdPlaying keeps the first word playing, and whileWaiting runs while vcMakeSound waits for
  // it; that is the only moment a second call can overlap the first.
  sound().holdPlaying = true;
  int inner = -1;
  bool wasPlaying = false;
  sound().whileWaiting = [&] {
    wasPlaying = sound().isPlaying();
    // A second word during playback is refused with 2 rather than queued.
    inner = vcMakeSound("banana");
    vcPlayYourSound();  // the recording waits its turn too
  };
  EXPECT_EQ(vcMakeSound("apple"), 1);
  EXPECT_TRUE(wasPlaying);
  EXPECT_EQ(inner, 2);
  ASSERT_EQ(sound().played.size(), 1u) << "the second word never reached the device";
  EXPECT_EQ(sound().played[0].data, rampSamples(300, 10));
  sound().whileWaiting = nullptr;
  // With the callback removed a new call succeeds, so the busy flag did not outlive the first
  // word.
  EXPECT_EQ(vcMakeSound("banana"), 1) << "the flag is cleared once the first word ended";
}

TEST_F(SoundPlayback, FailedOpenLeavesNoIndex) {
  openLibrary(someWords());
  // A failed open returns -1 and also drops the index that openLibrary had opened, so nothing can
  // be found afterwards.
  EXPECT_EQ(vcOpenPron("no/such/sound2003.idx"), -1);
  EXPECT_EQ(vcCanSpeak("apple"), 0);
  EXPECT_EQ(vcMakeSound("apple"), 3);
  // A path that differs from the file only in letter case still opens it.
  EXPECT_EQ(vcOpenPron(home("DICTLIB/Sound2003.IDX").toStdString()), 0) << "names match regardless of case";
  vcClosePron();
  // The second close finds nothing open, and the index stays closed.
  vcClosePron();
  EXPECT_EQ(vcCanSpeak("apple"), 0);
}

TEST_F(SoundPlayback, DamagedIndexGivesResultsNotCrashes) {
  openLibrary(someWords());
  // Garbage records with wild offsets and counts, and a length that is no multiple of 52.
  std::string junk;
  // 1013 = 19 × 52 + 25, so the file ends in a partial record; the bytes come from a fixed
  // formula, so every run sees the same garbage.
  for (int i = 0; i < 1013; ++i) junk += static_cast<char>((i * 7919 + 13) % 256);
  ASSERT_TRUE(lexor::test::writeBytes(home("dictlib/junk.idx"), junk));
  ASSERT_EQ(vcOpenPron(home("dictlib/junk.idx").toStdString()), 0);
  for (const SoundWord& w : someWords()) {
    const int r = vcMakeSound(w.word);
    // A damaged record may only give 0 (samples unreadable) or 3 (not found).
    EXPECT_TRUE(r == 0 || r == 3) << w.word << " gave " << r;
  }
  vcSetVisualWaveDataStandard("apple");
  // Building the wave table from a damaged index must also leave soundPlaying cleared.
  EXPECT_EQ(engine().sound.soundPlaying, 0);
}

TEST_F(SoundPlayback, SamplesOnAMountedDisc) {
  // Two media roots as /media/*/* and /mnt/* would give them.
  QTemporaryDir media;
  const QString user1 = media.filePath("media/tom/disc1"), user2 = media.filePath("media/tom/disc2");
  const QString mnt = media.filePath("mnt/cd");
  // These roots replace the empty list set in SetUp, so only folders under this temporary
  // directory are searched.
  ktcomm::setMediaRootsForTesting(std::vector<std::pair<QString, int>>{{media.filePath("media"), 2}, {media.filePath("mnt"), 1}});
  // The home library is the fallback; disc2 and mnt each hold their own apple samples, so the
  // played bytes show which folder served them.
  ASSERT_TRUE(fixtures::makeSoundLibrary(home(), {{"apple", rampSamples(30, 1)}, {"pear", rampSamples(30, 50)}}));
  ASSERT_TRUE(fixtures::makeSoundLibrary(user2, {{"apple", rampSamples(30, 100)}}));
  ASSERT_TRUE(fixtures::makeSoundLibrary(mnt, {{"apple", rampSamples(30, 200)}}));
  // disc1 exists but holds no marker file, so the search has to pass over it.
  QDir().mkpath(user1);
  // The marker on disc2 is written in upper case while the search asks for lower case, so the
  // match ignores case; mnt also has a marker but is not the first folder found.
  lexor::test::writeBytes(user2 + "/LEXOR2003.USR", "x");
  lexor::test::writeBytes(mnt + "/lexor2003.usr", "x");
  ASSERT_EQ(vcOpenPron(home("dictlib/sound2003.idx").toStdString()), 0);
  ASSERT_EQ(vcIfAudioReady(), 1);

  EXPECT_EQ(vcIfSoundFileReady("lexor2003.usr", "w0.sd"), 1);
  EXPECT_EQ(engine().sound.soundDrive, user2) << "the first folder holding the marker wins";
  ASSERT_EQ(vcMakeSound("apple"), 1);
  EXPECT_EQ(sound().played.back().data, rampSamples(30, 100)) << "samples come from the disc first";

  // Without the disc's sample file the copy beside the programs is used.
  QFile::remove(user2 + "/wdpron2/w0.sd");
  // pear is only in the home library, and with w0.sd gone from the disc its samples come from the
  // copy beside the programs.
  ASSERT_EQ(vcMakeSound("pear"), 1);
  EXPECT_EQ(sound().played.back().data, rampSamples(30, 50));

  // No folder holds other.usr, so soundDrive is cleared, yet the result is 1 because w0.sd exists
  // at home.
  EXPECT_EQ(vcIfSoundFileReady("other.usr", "w0.sd"), 1);
  EXPECT_TRUE(engine().sound.soundDrive.isEmpty());
  // w9.sd exists nowhere, so the readiness check fails.
  EXPECT_EQ(vcIfSoundFileReady("other.usr", "w9.sd"), 0);
  // After that failed check, vcMakeSound gives 0 even for a word in the index.
  EXPECT_EQ(vcMakeSound("apple"), 0);
}

TEST_F(SoundPlayback, EffectSounds) {
  // An 8-bit effect file: what is played is what the file holds.
  const std::string wave = std::string("RIFF") + std::string("\x28\0\0\0", 4) + "WAVEfmt " +
                           std::string("\x10\0\0\0\x01\0\x01\0\x11\x2b\0\0\x11\x2b\0\0\x01\0\x08\0", 20) +
                           "data" + std::string("\x04\0\0\0", 4) + "\x10\x20\x30\x40";
  struct Case {
    const char* name;
    void (*fn)();
    const char* file;  // as it lies in sound/
    bool waits;
    bool toneWhenMissing;
  };
  // Only "right" waits until its sound ends, and only "miss" plays a tone when its file is
  // missing.
  const std::vector<Case> cases = {
      {"right", vcRightSound, "right.wav", true, false},   {"wrong", vcWrongSound, "wrong.wav", false, false},
      {"fire", vcFireSound, "FIRE.WAV", false, false},     {"explode", vcExplodeSound, "explode.wav", false, false},
      {"miss", vcMissSound, "miss.wav", false, true},      {"order", vcOrderSound, "order.wav", false, false},
  };
  QDir().mkpath(home("sound"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetEngine();
    lexor::test::installTestServices();
    // holdPlaying keeps a sound playing after the call returns, so isPlaying shows whether the
    // effect waited for the end of its sound.
    sound().holdPlaying = true;
    c.fn();
    EXPECT_TRUE(sound().played.empty()) << "silent before the device was asked for";
    vcIfAudioReady();

    QFile::remove(home("sound/") + c.file);
    c.fn();
    // With the file removed, every effect except "miss" stays silent.
    ASSERT_EQ(sound().played.size(), c.toneWhenMissing ? 1u : 0u);

    ASSERT_TRUE(lexor::test::writeBytes(home("sound/") + c.file, wave));
    sound().played.clear();
    c.fn();
    ASSERT_EQ(sound().played.size(), 1u);
    // The effect plays exactly the four data bytes of the file written above.
    EXPECT_EQ(sound().played[0].data, (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40}));
    EXPECT_EQ(sound().isPlaying(), !c.waits);
    // Stopping the held sound keeps it from carrying into the next case.
    sound().stop();
  }
}

}  // namespace
}  // namespace corvex::test
