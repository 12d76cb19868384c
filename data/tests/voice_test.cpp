// The word sounds are spoken with the British voice, the accent of the
// phonetics the records show, and a capitalised spelling is spoken the way
// its record reads.
#include "data/lib/synth.h"

#include "platform/speech.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace databuild {
namespace {

TEST(WordVoice, WorkersSpeakWithTheBritishVoice) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const std::vector<WordToSpeak> words = {
      {"ballet", ""}, {"large", ""}, {"Polish", "ˈpɔliʃ"}, {"consul", ""}, {"after", ""}, {"mammal", "", true}};
  std::vector<VoicedWord> voiced;
  std::string language;
  QString error;
  ASSERT_TRUE(speakInParallel(QCoreApplication::applicationDirPath() + QStringLiteral("/databuilder"), words, 2,
                              scratch.path(), voiced, &language, &error))
      << qPrintable(error);
  EXPECT_EQ(language, "en-gb-x-rp");
  ASSERT_EQ(voiced.size(), words.size());
  // What the workers report is what they spoke: the American voice stresses
  // ballet on its last syllable and sounds the r of large, the plain British
  // one says after with a short a.
  EXPECT_EQ(voiced[0].ipa, "bˈæleɪ");
  EXPECT_EQ(voiced[1].ipa, "lˈɑːdʒ");
  EXPECT_EQ(voiced[2].word, "Polish");
  EXPECT_EQ(voiced[2].ipa, "pˈɒlɪʃ");
  EXPECT_EQ(voiced[3].ipa, "kˈɒnsəl");
  EXPECT_EQ(voiced[4].ipa, "ˈɑːftɐ");
  for (std::size_t i = 0; i < 5; ++i) EXPECT_GT(voiced[i].count, 11025u / 10) << voiced[i].word;
  // A word only to transcribe has its pronunciation and no sound.
  EXPECT_EQ(voiced[5].ipa, "mˈæməl");
  EXPECT_EQ(voiced[5].count, 0u);
}

TEST(WordVoice, ACapitalisedSpellingIsSpokenAsItsRecordReads) {
  lexor::EspeakSpeech speech;
  ASSERT_TRUE(speech.available());
  ASSERT_TRUE(selectWordVoice());
  EXPECT_EQ(currentVoiceLanguage(), "en-gb-x-rp");
  struct Case {
    const char* word;
    const char* phonetic;
    const char* spoken;
  } cases[] = {
      {"Polish", "ˈpɔliʃ", "polish"},  // the verb the book means, not the nationality
      {"Polish", "ˈpəuliʃ", "Polish"},
      {"Polish", "", "Polish"},        // nothing to go by: as written
      {"polish", "ˈpəuliʃ", "polish"}, // a lower-case spelling is never changed
      {"March", "mɑːtʃ", "March"},     // one pronunciation for both spellings
      {"Job", "dʒɔb", "Job"},
  };
  for (const Case& c : cases) EXPECT_EQ(spokenText({c.word, c.phonetic}), c.spoken) << c.word << " " << c.phonetic;
}

}  // namespace
}  // namespace databuild
