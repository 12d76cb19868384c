// The word sounds are spoken with the British voice, the accent of the
// phonetics the records show, and every word sounds as its record's
// phonetic reads: where the voice reads the spelling otherwise, the phonetic
// is spoken.
#include "data/lib/bookwrite.h"
#include "data/lib/phonemes.h"
#include "data/lib/synth.h"

#include "engine/phonetics.h"
#include "platform/speech.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace databuild {
namespace {

bool speak(const std::vector<WordToSpeak>& words, std::vector<VoicedWord>& voiced) {
  QTemporaryDir scratch;
  std::string language;
  QString error;
  const bool ok = scratch.isValid() &&
                  speakInParallel(QCoreApplication::applicationDirPath() + QStringLiteral("/databuilder"), words, 2,
                                  scratch.path(), voiced, &language, &error);
  EXPECT_TRUE(ok) << qPrintable(error);
  EXPECT_EQ(language, "en-gb-x-rp");
  return ok && voiced.size() == words.size();
}

TEST(WordVoice, WorkersSpeakWithTheBritishVoice) {
  const std::vector<WordToSpeak> words = {
      {"ballet", "", false, ""}, {"large", "", false, ""},  {"Polish", "", false, ""},
      {"consul", "", false, ""}, {"after", "", false, ""}, {"mammal", "", true, ""}};
  std::vector<VoicedWord> voiced;
  ASSERT_TRUE(speak(words, voiced));
  // What the workers report is what they read: the American voice stresses
  // ballet on its last syllable and sounds the r of large, the plain British
  // one says after with a short a.
  EXPECT_EQ(voiced[0].ipa, "bˈæleɪ");
  EXPECT_EQ(voiced[1].ipa, "lˈɑːdʒ");
  EXPECT_EQ(voiced[2].word, "Polish");
  EXPECT_EQ(voiced[2].ipa, "pˈəʊlɪʃ");
  EXPECT_EQ(voiced[3].ipa, "kˈɒnsəl");
  EXPECT_EQ(voiced[4].ipa, "ˈɑːftɐ");
  // Without a phonetic shown the word is spoken as written.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_GT(voiced[i].count, 11025u / 10) << voiced[i].word;
    EXPECT_FALSE(voiced[i].fromPhonetic) << voiced[i].word;
    EXPECT_EQ(voiced[i].spoken, voiced[i].ipa) << voiced[i].word;
  }
  // A word only to transcribe has its pronunciation and no sound.
  EXPECT_EQ(voiced[5].ipa, "mˈæməl");
  EXPECT_EQ(voiced[5].count, 0u);
}

// A row per case: the phonetic the record shows (worked out from the
// source's and the voice's reading as the books do), and the sound, which
// the synthesiser transcribes back, has the same phonemes.
TEST(WordVoice, EveryWordSoundsAsItsPhoneticReads) {
  const struct {
    const char* word;
    const char* source;  // the source's phonetic column
    const char* shown;   // the record's phonetic
    bool fromPhonetic;   // the voice reads the spelling otherwise
  } cases[] = {
      {"close", "klәuz", "kləuz", true},            // the voice says the adjective, kləʊs
      {"Polish", "'pɒliʃ", "ˈpəuliʃ", false},       // the source gives polish's; the word shown is the nationality
      {"plastic", "'plæstik", "ˈplæstik", true},    // the voice's ɑː is wrong here
      {"Atlantic", "әt'læntik", "ətˈlæntik", true},  // and here
      {"example", "ig'zæmpl", "igˈzɑːmpl", true},   // British ɑː, and the syllabic l
      {"habitual", "hә'hitʃuәl", "həˈbitʃuːəl", false},  // the source's slip: the voice's stands
      {"whet", "hwet", "wet", false},
      {"button", "'bʌtn", "ˈbʌtn", true},
      {"ours", "'auәz", "ˈauəz", true},             // the voice's reading shows no stress, and it stresses ə
  };
  std::vector<WordToSpeak> words;
  for (const auto& c : cases) words.push_back({c.word, c.source, false, ""});
  words.push_back({"polish", "", true, ""});  // the lower-case spelling, transcribed as the build does
  std::vector<VoicedWord> voiced;
  ASSERT_TRUE(speak(words, voiced));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    PhoneticStats stats;
    const std::string otherCase = std::string_view(c.word) == "Polish" ? voiced.back().ipa : std::string();
    const QString shown = corvex::codesToIpa(recordPronunciation(c.source, c.word, voiced[i].ipa, stats, otherCase));
    EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.word;
    EXPECT_EQ(voiced[i].fromPhonetic, c.fromPhonetic) << c.word;
    EXPECT_GT(voiced[i].count, 11025u / 10) << c.word;
    const QString heard = spokenInRecordNotation(QString::fromStdString(voiced[i].spoken));
    EXPECT_TRUE(sameSounds(shown, heard)) << c.word << ": shown " << shown.toStdString() << ", spoken "
                                          << heard.toStdString();
  }
}

}  // namespace
}  // namespace databuild
