#pragma once
// The drills fixture with a sound library: every word of the book has a
// recorded voice unless it is listed as silent, the sound device and the
// sounds are there, and the range is the whole book in book order.
#include "common/fileops.h"
#include "drillfixture.h"
#include "engine/fixtures/soundfixture.h"
#include "platform/codepage.h"

#include <set>

namespace lexmain::test {

class PronunciationTest : public DrillTest {
 protected:
  void SetUp() override {
    DrillTest::SetUp();
    ktcomm::setMediaRootsForTesting(std::vector<std::pair<QString, int>>{});
  }
  void TearDown() override {
    corvex::vcClosePron();
    ktcomm::setMediaRootsForTesting(std::nullopt);
    DrillTest::TearDown();
  }
  // Word i has a voice of 500 + 10 i samples unless it is silent.
  void makeVoicedBook(int n, const std::set<int>& silent = {}) {
    words = corvex::fixtures::numberedWords(n);
    std::vector<corvex::fixtures::SoundWord> voices;
    for (int i = 0; i < n; ++i)
      if (!silent.count(i)) voices.push_back({words[i].word, corvex::fixtures::rampSamples(500 + 10 * i, 20)});
    ASSERT_TRUE(corvex::fixtures::makeSoundLibrary(prog.root(), voices));
    ASSERT_EQ(corvex::vcOpenPron(lexor::toGbk(prog.root() + "/dictlib/sound2003.idx")), 0);
    ASSERT_EQ(corvex::vcIfSoundFileReady("none.usr", "w0.sd"), 1);
    makeBook(words);
    auto& g = globals();
    g.AudioReady = corvex::vcIfAudioReady();
    g.SoundFilesReady = 1;
    g.WordListSource = QStringLiteral("NewWords");
  }
  static int voiceSamples(int word) { return 500 + 10 * word; }
  std::vector<Word> words;
};

}  // namespace lexmain::test
