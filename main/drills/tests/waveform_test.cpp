/*
 * Tests for the pronunciation window, driven through ShowNextWord, the button handlers and key
 * events sent to the window. The fake microphone, sound output and message box come from the test
 * services. Each test opens a shown window, optionally fills the microphone buffer with
 * micSamples, and checks button states, WaveStatus, the shown word, captions, what was played and
 * whether the window closed. Several tests set sound.whileWaiting, which runs while a voice is
 * playing. That is how they see the Standard and OwnPlaying states and send keys in the middle of
 * a play.
 */
#include "main/drills/waveform.h"

#include "main/learning/pageformwidgets.h"
#include "pronunciationfixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace lexmain::test {
namespace {

using lexor::test::testServices;

class WaveFormTest : public PronunciationTest {
 protected:
  // The window is shown so that isVisible checks and key events behave as for a real window. The
  // returned pointer owns it, and its destructor stops any recording still running.
  std::unique_ptr<WaveForm> open() {
    auto f = std::make_unique<WaveForm>();
    f->show();
    return f;
  }
  // The microphone delivers this many samples of a loud square wave.
  static void micSamples(int n) {
    auto& b = testServices().microphone->buffer;
    b.clear();
    for (int i = 0; i < n; ++i) {
      // The sign flips every 10 samples, giving a square wave with a period of 20 samples. Samples
      // 0 to 9 are -8000 and samples 10 to 19 are 8000.
      const std::int16_t s = (i / 10) % 2 ? 8000 : -8000;
      // Each sample is written as a little-endian 16-bit value, low byte first, so the buffer
      // holds 2n bytes; the recording test checks this as samples * 2.
      b.push_back(std::uint8_t(s & 0xff));
      b.push_back(std::uint8_t((s >> 8) & 0xff));
    }
  }
  // The buttons' enabled flags: next, standard, record, own sound, return.
  static std::string enabled(const WaveForm& f) {
    std::string s;
    // The digits come in this order, so "11101" means every button is enabled except the own-sound
    // button.
    for (const PagePanel* b : {f.btNext, f.btStandard, f.btRecord, f.btManSound, f.btReturn})
      s += b->isEnabled() ? '1' : '0';
    return s;
  }
};

TEST_F(WaveFormTest, StateTableSetsTheButtons) {
  makeVoicedBook(3);
  auto f = open();
  struct Case {
    int state, own;
    std::string enabled;
    QString record;
  };
  // The enabled strings for states 1, 2 and 4 match the Standard, Recording and OwnPlaying
  // branches of WaveSetStatus. State 0 is checked with and without an own recording, because only
  // that branch reads HasOwnRecording.
  const Case cases[] = {
      {0, 0, "11101", "&R 开始跟读"}, {0, -1, "11111", "&R 开始跟读"}, {1, -1, "01000", "开始跟读"},
      {2, -1, "00100", "&R 停止录音"}, {4, -1, "00010", "&R 开始跟读"},
  };
  for (const auto& c : cases) {
    // This is set before the call because the Idle branch reads it to enable the own-sound button.
    f->HasOwnRecording = c.own;
    f->WaveSetStatus(c.state);
    EXPECT_EQ(f->WaveStatus, c.state);
    EXPECT_EQ(enabled(*f), c.enabled) << c.state;
    EXPECT_EQ(f->btRecord->text(), c.record) << c.state;
  }
  // State 3 falls to the default branch, which returns before WaveStatus is assigned, so the 4
  // from the last case stays.
  f->WaveSetStatus(3);  // no such state: nothing changes
  EXPECT_EQ(f->WaveStatus, 4);
  EXPECT_EQ(enabled(*f), "00010");
}

TEST_F(WaveFormTest, WordsFollowTheListModeAndTheRangeEndsWithTheMessage) {
  struct Case {
    const char* source;
    std::vector<int> shown;  // word numbers of the three words
  };
  // WordList reversed; the range is 3 words from list position 2.
  const Case cases[] = {{"NewWords", {2, 3, 4}}, {"Review", {5, 4, 3}}, {"RootForm", {5, 4, 3}}};
  makeVoicedBook(8);
  for (const auto& c : cases) {
    auto& g = globals();
    g.WordListSource = c.source;
    // In the reversed list, positions 2, 3 and 4 hold words 5, 4 and 3, which is what Review and
    // RootForm show. NewWords instead gives 2, 3 and 4, counting up from position 2.
    g.WordList = {7, 6, 5, 4, 3, 2, 1, 0};
    g.PageFirstPos = 2;
    g.RangeWordCount = 3;
    testServices().messages->shown.clear();
    auto f = open();
    std::vector<int> shown;
    QStringList left;
    for (int k = 0; k < 3; ++k) {
      f->ShowNextWord();
      // The shown position is turned back into a word number by its index in the fixture's
      // positions.
      shown.push_back(int(std::find(positions.begin(), positions.end(), g.ShownWordPos) - positions.begin()));
      EXPECT_EQ(f->CurrentWord, words[std::size_t(shown.back())].word);
      left << f->lbPercentage->text();
    }
    EXPECT_EQ(shown, c.shown) << c.source;
    // The caption is RunWordCount - WordsDone: 3 - 1 = 2 after the first word, down to 0 after the
    // third.
    EXPECT_EQ(left, (QStringList{"还有2词", "还有1词", "还有0词"})) << c.source;
    EXPECT_TRUE(messagesShown().isEmpty());
    // On the fourth call WordsDone (3) >= RunWordCount (3), so the end message is shown and reject
    // hides the window.
    f->ShowNextWord();
    EXPECT_EQ(messagesShown(), QStringList{kWaveEnd}) << c.source;
    EXPECT_FALSE(f->isVisible());
    // The constructor sets RunWordCount to the smaller of RangeWordCount (3) and the list's range
    // count.
    EXPECT_EQ(g.RunWordCount, 3);
  }
}

TEST_F(WaveFormTest, AnEmptyRangeEndsAtTheFirstTick) {
  makeVoicedBook(3);
  // With RunWordCount at 0, the first ShowNextWord reaches the end branch before anything is
  // spoken.
  globals().RangeWordCount = 0;
  auto f = open();
  f->ShowNextWord();
  EXPECT_EQ(messagesShown(), QStringList{kWaveEnd});
  EXPECT_TRUE(spoken().isEmpty());
}

TEST_F(WaveFormTest, TheWordIsSpokenAndItsWaveDrawnOrNoRealVoiceShown) {
  makeVoicedBook(3, {1});
  auto f = open();
  f->ShowNextWord();
  // The first word has a voice, so SpeakWord does not return 3. HasStandardWave becomes -1 and the
  // standard wave data is loaded.
  EXPECT_EQ(f->HasStandardWave, -1);
  EXPECT_TRUE(f->lbNoSound->isHidden());
  EXPECT_EQ(testServices().sound->played.size(), 1u);
  EXPECT_GT(corvex::standardWaveLevels()[0], 0);
  f->ShowNextWord();  // word0001 has no recorded voice
  EXPECT_EQ(f->HasStandardWave, 0);
  EXPECT_FALSE(f->lbNoSound->isHidden());
  EXPECT_EQ(f->lbNoSound->text(), kNoRealVoice);
  EXPECT_EQ(spoken(), QStringList{"word0001"});
  // Speaking ends in Idle, and the own-sound button stays off because each new word resets
  // HasOwnRecording to 0.
  EXPECT_EQ(f->WaveStatus, WaveForm::Idle);
  EXPECT_FALSE(f->btManSound->isEnabled());
}

TEST_F(WaveFormTest, TheShownWordIsDrawnOnlyOnceAWordIsShown) {
  makeVoicedBook(2);
  auto f = open();
  // White text on the black picture: count the lit pixels.
  const auto lit = [&f] {
    const QImage shot = f->piBrowse->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) n += qGray(shot.pixel(x, y)) > 128 ? 1 : 0;
    return n;
  };
  // Before the first ShowNextWord, m_painting is 0 and the picture's paint handler draws nothing.
  EXPECT_EQ(lit(), 0);
  f->ShowNextWord();
  EXPECT_GT(lit(), 0);
}

TEST_F(WaveFormTest, KeysWhileTheWordIsSpokenDoNothing) {
  makeVoicedBook(3);
  auto f = open();
  auto& sound = *testServices().sound;
  int statusWhilePlaying = -1;
  // While the voice plays, Busy is -1 and the status is Standard. PageDown, a and r target
  // disabled buttons, F2 needs Busy at 0, and ShowNextWord returns early, so none of these has an
  // effect.
  sound.whileWaiting = [&] {
    statusWhilePlaying = f->WaveStatus;
    for (int k : {int(Qt::Key_PageDown), int(Qt::Key_F2)}) key(f.get(), k);
    key(f.get(), Qt::Key_A, "a");
    key(f.get(), Qt::Key_R, "r");
    f->ShowNextWord();
  };
  f->ShowNextWord();
  sound.whileWaiting = nullptr;
  EXPECT_EQ(statusWhilePlaying, WaveForm::Standard);
  EXPECT_EQ(f->WordIndex, 0);
  EXPECT_EQ(f->WordsDone, 1);
  EXPECT_EQ(sound.played.size(), 1u);
  EXPECT_FALSE(testServices().microphone->recording);
  key(f.get(), Qt::Key_PageDown);  // the voice has ended: on to the next word
  EXPECT_EQ(f->WordIndex, 1);
}

TEST_F(WaveFormTest, RecordingStopsDrawsAndPlaysBackWithTheLengthCaption) {
  struct Case {
    int samples;
    QString caption;
  };
  // 165750 samples are 15 seconds at 11025 a second, all of it drawn.
  const Case cases[] = {{165750, kYourWave}, {165751, kYourWaveTooLong}, {100, kYourWave}, {1, kYourWave}};
  makeVoicedBook(2);
  for (const auto& c : cases) {
    auto f = open();
    f->ShowNextWord();
    micSamples(c.samples);
    auto& sound = *testServices().sound;
    sound.played.clear();
    // From Idle, R starts the microphone and switches to Recording.
    key(f.get(), Qt::Key_R, "r");
    EXPECT_EQ(f->WaveStatus, WaveForm::Recording);
    EXPECT_TRUE(testServices().microphone->recording);
    int statusWhilePlaying = -1;
    sound.whileWaiting = [&] { statusWhilePlaying = f->WaveStatus; };
    // The second R stops the recording, loads its wave and plays it back through btManSound_Click;
    // whileWaiting sees OwnPlaying during that playback.
    key(f.get(), Qt::Key_R, "r");
    sound.whileWaiting = nullptr;
    EXPECT_FALSE(testServices().microphone->recording);
    EXPECT_EQ(statusWhilePlaying, WaveForm::OwnPlaying) << c.samples;
    EXPECT_EQ(f->WaveStatus, WaveForm::Idle);
    EXPECT_EQ(f->HasOwnRecording, -1);
    EXPECT_TRUE(f->btManSound->isEnabled());
    EXPECT_EQ(f->lbYourWave->text(), c.caption) << c.samples;
    // The recording itself is played back, however short.
    ASSERT_EQ(sound.played.size(), 1u) << c.samples;
    EXPECT_EQ(sound.played[0].data.size(), std::size_t(c.samples) * 2) << c.samples;
    EXPECT_GT(corvex::userWaveLevels()[0], 0) << c.samples;
    EXPECT_TRUE(messagesShown().isEmpty());
    // Playing it again; a new word forgets it.
    key(f.get(), Qt::Key_E, "e");
    EXPECT_EQ(sound.played.size(), 2u);
    // The new word resets HasOwnRecording, so E does nothing. The third play counted below is the
    // new word's own voice, played by ShowNextWord.
    f->ShowNextWord();
    EXPECT_EQ(f->HasOwnRecording, 0);
    EXPECT_FALSE(f->btManSound->isEnabled());
    key(f.get(), Qt::Key_E, "e");
    EXPECT_EQ(sound.played.size(), 3u) << "only the new word's voice";
  }
}

TEST_F(WaveFormTest, AFailedReadingOfTheRecordingStillPlays) {
  makeVoicedBook(2);
  auto f = open();
  f->ShowNextWord();
  micSamples(5000);
  f->btRecord_Click();
  ASSERT_EQ(f->WaveStatus, WaveForm::Recording);
  // The finished recording cannot take its place: a folder holds the name.
  ASSERT_TRUE(QDir().mkdir("lexormic.wav"));
  auto& sound = *testServices().sound;
  sound.played.clear();
  f->btRecord_Click();
  ASSERT_FALSE(messagesShown().isEmpty());
  EXPECT_EQ(messagesShown().back(), kMicFileError);
  EXPECT_EQ(sound.played.size(), 1u);
  EXPECT_EQ(f->HasOwnRecording, -1);
  EXPECT_EQ(corvex::userWaveLevels()[0], 0);
  EXPECT_EQ(f->WaveStatus, WaveForm::Idle);
}

// A recorder that cannot start says so in one box, the same at every press
// of R: the engine's word on a device that will not open is part of it.
TEST_F(WaveFormTest, ARecorderThatCannotStartSaysSoOnceAndTheSameEachTime) {
  struct Case {
    const char* what;
    bool device;
    bool folderGone;  // the recording file cannot be made: its folder is gone
    QString box;
  } cases[] = {
      {"no device (a source added after the start is not seen)", false, false,
       recordErrorText(QStringLiteral("wave in open error. ErrorNo 5"))},
      {"the recording file cannot be made", true, true, QString::fromUtf8(kRecordError)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeVoicedBook(2);
    testServices().microphone->hasDevice = c.device;
    auto f = open();
    f->ShowNextWord();
    const QString here = QDir::currentPath();
    QTemporaryDir gone;
    // The test moves into a temporary folder and removes it, so a recording file in the current
    // folder cannot be created.
    if (c.folderGone) {
      ASSERT_TRUE(QDir::setCurrent(gone.path()));
      ASSERT_TRUE(QDir().rmdir(gone.path()));
    }
    testServices().messages->shown.clear();
    // Each press fails at once: vcStopRecordMic is called and the status stays Idle, so every
    // press brings up the same box.
    for (int press = 0; press < 3; ++press) {
      QKeyEvent r(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
      QApplication::sendEvent(f.get(), &r);
      EXPECT_EQ(f->WaveStatus, WaveForm::Idle);
    }
    // The current folder is restored before the checks, so later cases and tests do not run inside
    // a removed folder.
    QDir::setCurrent(here);
    EXPECT_EQ(messagesShown(), (QStringList{c.box, c.box, c.box}));
    // recordErrorText always begins with kRecordError, whether or not there is a device error.
    EXPECT_TRUE(c.box.startsWith(QString::fromUtf8(kRecordError)));
  }
  EXPECT_EQ(recordErrorText(QStringLiteral("wave in open error. ErrorNo 5")),
            QStringLiteral("录音出错。请检查麦克风（录音设备）是否接好。\n（wave in open error. ErrorNo 5）"));
}

// Esc stops what runs (the word's voice, the recording, the own voice) and
// leaves the window open; only then does it close the window.
TEST_F(WaveFormTest, EscStopsAVoiceOrARecordingFirst) {
  makeVoicedBook(3);
  auto f = open();
  auto& sound = *testServices().sound;
  sound.holdPlaying = true;
  struct Seen {
    int status = -1;
    bool playingAfterEsc = true;
  };
  // The handler records the status while playing, presses Esc, and records whether the sound is
  // still playing.
  const auto escWhilePlaying = [&](Seen& seen) {
    sound.whileWaiting = [&] {
      seen.status = f->WaveStatus;
      key(f.get(), Qt::Key_Escape);
      seen.playingAfterEsc = sound.playing;
    };
  };
  Seen word;
  escWhilePlaying(word);
  // Esc during the word's voice takes the Standard branch of previewKey, which only stops the
  // sound output.
  f->ShowNextWord();
  EXPECT_EQ(word.status, WaveForm::Standard);
  EXPECT_FALSE(word.playingAfterEsc);
  EXPECT_TRUE(f->isVisible());

  sound.whileWaiting = nullptr;
  micSamples(3000);
  f->btRecord_Click();
  ASSERT_EQ(f->WaveStatus, WaveForm::Recording);
  Seen own;
  escWhilePlaying(own);  // stopping the recording plays it back
  // Esc while Recording goes through btRecord_Click, which stops the recording and plays it back.
  // During that playback the second Esc stops the sound.
  key(f.get(), Qt::Key_Escape);
  EXPECT_FALSE(testServices().microphone->recording);
  EXPECT_EQ(f->HasOwnRecording, -1);
  EXPECT_EQ(own.status, WaveForm::OwnPlaying);
  EXPECT_FALSE(own.playingAfterEsc);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->WaveStatus, WaveForm::Idle);

  sound.whileWaiting = nullptr;
  // Now nothing is running, so Esc reaches the enabled return button and reject hides the window.
  key(f.get(), Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible());
}

TEST_F(WaveFormTest, WhileRecordingOnlyStopWorksAndClosingStopsTheRecording) {
  makeVoicedBook(3);
  auto f = open();
  f->ShowNextWord();
  micSamples(3000);
  f->btRecord_Click();
  ASSERT_EQ(f->WaveStatus, WaveForm::Recording);
  const std::size_t played = testServices().sound->played.size();
  // While Recording, the next, standard and own-sound buttons are disabled, so these keys and the
  // direct btStandard_Click change nothing.
  for (auto [k, text] : std::vector<std::pair<int, QString>>{
           {Qt::Key_A, "a"}, {Qt::Key_S, "s"}, {Qt::Key_E, "e"}, {Qt::Key_PageDown, ""}})
    key(f.get(), k, text);
  f->btStandard_Click();
  EXPECT_EQ(f->WordIndex, 0);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->WaveStatus, WaveForm::Recording);
  EXPECT_EQ(testServices().sound->played.size(), played);
  EXPECT_TRUE(testServices().microphone->recording);
  // QDialog's close handling calls reject, which reaches done; done stops the recording, so the
  // file is written.
  f->close();  // the close box
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(testServices().microphone->recording);
  EXPECT_TRUE(QFileInfo("lexormic.wav").isFile()) << "the recording was finished";
}

}  // namespace
}  // namespace lexmain::test
