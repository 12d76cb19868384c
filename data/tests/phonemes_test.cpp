// The records' phonetics as the synthesiser's phoneme input, and its
// transcriptions back into the records' notation.
#include "data/lib/phonemes.h"

#include <gtest/gtest.h>

namespace databuild {
namespace {

TEST(SpokenPhonemes, RecordNotationAsPhonemeInput) {
  const struct {
    const char* shown;
    const char* phonemes;
  } cases[] = {
      {"kləuz", "kl'oUz"},                 // one syllable: stressed all the same
      {"həˈbitʃuːəl", "h@b'ItSu:@l"},      // the mark moves to its vowel
      {"ˈplæstik", "pl'astIk"},
      {"igˈzɑːmpl", "Igz'A:mpl-"},         // a final l after a consonant is a syllable
      {"film", "f'Ilm"},                   // not after l
      {"ˈhæpi", "h'api"},                  // the happy vowel
      {"ˈæktʃuəl", "'aktSu@l"},            // u and ə, not the RP voice's ɔː of U@
      {"ˈtuə", "t'u@"},
      {"ˌʌndəˈstænd", ",Vnd@st'and"},
      {"ˈɛəriəl", "'e@ri@l"},
      {"ˈaiskriːm ˈkəun", "'aIskri:m k'oUn"},
      {"ˈwel-ˈnəun", "w'El n'oUn"},
      {"ˈθiŋ ðə ˈdʒʌdʒ", "T'IN D'@ dZ'VdZ"},  // each word stressed
      {"ˈdrɔːiŋ", "dr'O:_IN"},             // a pause, not the voice's linking r
      {"ˌdʒiəuˈlɔdʒikəl", "dZ,IoUl'0dZIk@l"},  // i and əu, not iə and u
  };
  for (const auto& c : cases)
    EXPECT_EQ(espeakPhonemes(QString::fromUtf8(c.shown)), QString::fromUtf8(c.phonemes)) << c.shown;
}

TEST(SpokenPhonemes, TranscriptionsInTheRecordsNotation) {
  const struct {
    const char* spoken;  // the synthesiser's IPA
    const char* shown;   // a record's phonetic with the same sounds
    bool same;
  } cases[] = {
      {"bˈʌtn̩", "ˈbʌtn", true},
      {"hɐbˈɪtʃuːəl", "həˈbitʃuːəl", true},
      {"klˈəʊz", "kləuz", true},          // a monosyllable shows no mark
      {"klˈəʊs", "kləuz", false},
      {"plˈɑːstɪk", "ˈplæstik", false},
      {"ˌɑːkɪtˈaɪpəl", "ˈɑːkitaipəl", false},  // the stress on another syllable
      {"ɪɡzˈɑːmpl̩", "igˈzɑːmpl", true},
      {"kəŋklˈuːd", "kənˈkluːd", true},    // n before k is said ŋ
      {"kəmklˈuːd", "kənˈkluːd", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sameSounds(QString::fromUtf8(c.shown), spokenInRecordNotation(QString::fromUtf8(c.spoken))), c.same)
        << c.spoken << " / " << c.shown;
}

}  // namespace
}  // namespace databuild
