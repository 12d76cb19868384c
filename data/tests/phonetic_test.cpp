// Pronunciations for records: the reader of the source's notations, the
// choice between its variants and the synthesiser, and the fault predicate
// of the data check.
#include "data/lib/phonetic.h"
#include "data/lib/phonemes.h"

#include "engine/phonetics.h"

#include <gtest/gtest.h>

namespace databuild {
namespace {

// What a record shows for a source text: the reader's IPA through the code table and back.
QString shown(const QString& ipa) { return corvex::codesToIpa(corvex::ipaToCodes(ipa)); }

// One row per notation the source's phonetic column uses (the texts are the
// source's own, as its reader gives them).
TEST(PhoneticReader, ReadsEveryNotationOfTheSourceAsTheRecordsShowIt) {
  struct Case {
    const char* source;
    const char* word;
    const char* shown;  // empty: no variant can be read
    Notation notation;
  } cases[] = {
      {"ә'bændәn", "abandon", "əˈbændən", Notation::CyrillicSchwa},
      {"'єәriәl", "aerial", "ˈɛəriəl", Notation::LookAlike},
      {"ˊæbәtsi", "abbotcy", "ˈæbətsi", Notation::LookAlike},
      {"\u00A0ə'lɑːmɪŋli", "alarmingly", "əˈlɑːmiŋli", Notation::LookAlike},
      {"ɪm'bɪtə（r）", "imbittered", "imˈbitə", Notation::LookAlike},
      {"ˈæmf\uE143θ\uE143ətəz", "amphitheatres", "ˈæmfiθiətəz", Notation::LookAlike},
      {"^ɔd", "God", "gɔd", Notation::Caret},
      {"'sku:lbæ^", "schoolbag", "ˈskuːlbæg", Notation::Caret},
      {"'b\\\\:trәnd", "Bertrand", "ˈbəːtrənd", Notation::Backslashes},
      {"'kilәjmi:tә(r)", "kilometre", "ˈkiləumiːtə", Notation::JForU},
      {"'kjkajt", "cookout", "ˈkukaut", Notation::JForU},
      {"di:'re^jjleit", "deregulate", "diːˈregjuleit", Notation::JForU},
      {".ædvә'taizmәnt", "advertisement", "ˌædvəˈtaizmənt", Notation::DotStress},
      {"'ɑ:ftә.mɑ:kit. 'æf-", "aftermarket", "ˈɑːftəˌmɑːkit", Notation::DotStress},
      {"li:d. led", "lead", "liːd", Notation::DotVariants},
      {"liv.laiv", "live", "liv", Notation::DotVariants},
      {"ә'bju:s.ә'bju:z", "abuse", "əˈbjuːs", Notation::DotVariants},
      {"'ælin, 'ælәn", "allen", "ˈælin", Notation::CommaVariants},
      {"әb'dʒektivli,ɔb-", "objectively", "əbˈdʒektivli", Notation::CommaVariants},
      {"'nju:s,peipәmæn,'nju:z-", "newspaperman", "ˈnjuːsˌpeipəmæn", Notation::CommaVariants},
      {"ɪg'zem(p)t; eg-", "exempt", "igˈzemt", Notation::SemicolonVariants},
      {"'ælin 'ælәn", "allen", "ˈælin", Notation::BlankVariants},
      {"' aut'saidә", "outsider", "autˈsaidə", Notation::BlankVariants},
      {"'mjzlim; (?@) 'mʌzlem", "Muslim", "ˈmuzlim", Notation::AmericanMarked},
      {"(?@) 'mʌzlem", "Muslim", "", Notation::AmericanMarked},
      {"英 [bəˈru:k] 美 [ˈbɛrək, bəruk", "baruch", "bəˈruːk", Notation::Labels},
      {"-fitʃә", "discomfiture", "", Notation::Partial},
      {"'trəʊpɪz(ə)m", "tropism", "ˈtrəupizm", Notation::Parentheses},
      {"()hwə:lz", "whorls", "wəːlz", Notation::Parentheses},  // and hw is w
      {"lɪvd (for v.); 'laɪvd (for adj.)", "lived", "livd", Notation::Parentheses},
      {"[gi'lespi]", "Gillespie", "giˈlespi", Notation::Brackets},
      {"/'klæsis/", "classis", "ˈklæsis", Notation::Brackets},
      {"强dʌθ. 弱dәθ", "doth", "dʌθ", Notation::Labels},
      {"ĭnʹkrĭməns, IPA: /ˈɪnkɹɪməns/", "incremence", "inˈkriməns", Notation::Labels},
      {"' k æmәmail", "chamomile", "ˈkæməmail", Notation::StrayBlank},
      {"ә'sistәnt-ʃip", "assistantship", "əˈsistəntʃip", Notation::InnerHyphen},
      {"''vækjuәm", "vacuum", "ˈvækjuəm", Notation::DoubledMarks},
      {"ˌˈʌnəˈfekt", "unaffected", "ˌʌnəˈfekt", Notation::DoubledMarks},  // one primary stress a word
      {"ә'doubi", "adobe", "əˈdəubi", Notation::OldVowels},
      {"'sentrәlɑiz", "centralise", "ˈsentrəlaiz", Notation::OldVowels},
      {"a:'ma:", "Armagh", "ɑːˈmɑː", Notation::OldVowels},
      {"di'fɛnsivli", "defensively", "diˈfensivli", Notation::OpenE},
      {"'eәrәn", "aaron", "ˈɛərən", Notation::AirE},
  };
  for (const Case& c : cases) {
    PhoneticStats st;
    const QString source = QString::fromUtf8(c.source);
    const QString read = readPhonetic(source, QString::fromUtf8(c.word), {}, &st);
    EXPECT_EQ(read.isEmpty() ? QString() : shown(read), QString::fromUtf8(c.shown)) << c.source;
    EXPECT_EQ(st.notations[static_cast<std::size_t>(c.notation)], 1) << c.source << " / " << notationName(c.notation);
    EXPECT_EQ(st.sourcePhonetics, 1) << c.source;
  }
  // American r-coloured vowels are no British variant.
  EXPECT_TRUE(readPhonetic(QStringLiteral("əˌfɔdɚ'bɪlətɪ"), QStringLiteral("affordability")).isEmpty());
}

TEST(PhoneticReader, TakesTheVariantNearestTheBritishVoice) {
  struct Case {
    const char* source;
    const char* british;  // the synthesiser's, in the records' notation
    const char* shown;
  } cases[] = {
      // Another accent's variant, far from the British voice, gives way.
      {"bæθ.bɑ:θ", "ˈbɑːθ", "bɑːθ"},
      {"bræs.brɑ:s", "ˈbrɑːs", "brɑːs"},
      {"'ɑ:ftәz. 'æf-", "ˈæftəz", "ˈɑːftəz"},  // not for a partial one
      // Variants near it keep the source's order: the main sense first.
      {"liv.laiv", "ˈlaiv", "liv"},
      {"li:d. led", "ˈliːd", "liːd"},
      {"li:d. led", "ˈled", "led"},  // further off: the voice's, so that record and sound agree
      {"sau. sәu", "ˈsəu", "sau"},
      {"'æksəs; 'ækses", "ˈækses", "ˈæksəs"},
      {"æk'ses; 'ækses", "ˈækses", "ˈækses"},  // the stress on another syllable is further
      {"ɒ:'gʌst. 'ɒ:gәst", "ˈɔːgəst", "ˈɔːgəst"},
      // Without the voice: the first.
      {"bæθ.bɑ:θ", "", "bæθ"},
      // The source's only form has the American æ of the BATH words: ɑː where the voice has it there.
      {"'futpæθ", "ˈfutpɑːθ", "ˈfutpɑːθ"},
      {"dræf'ti:", "ˌdrɑːfˈtiː", "drɑːfˈtiː"},
      {"kræft", "ˈkrɑːft", "krɑːft"},
      {"'græshɔpə", "ˈgrɑːshɔpə", "ˈgrɑːshɔpə"},
      {"'ʌndəklæs", "ˈʌndəklɑːs", "ˈʌndəklɑːs"},
      {"dæns", "ˈdɑːns", "dɑːns"},
      // Not before a vowel or a lone n, nor where the voice keeps æ or counts other vowels.
      {"'træfik", "ˈtrɑːfik", "ˈtræfik"},
      {"bæn", "ˈbɑːn", "bæn"},
      {"'kænsəl", "ˈkænsəl", "ˈkænsəl"},
      {"'pæθwei", "ˈpɑːθ", "ˈpæθwei"},
      // The voice says ɑː too often: not in plastic, asteroid, fantasy, nor an unstressed æ.
      {"'plæstik", "ˈplɑːstik", "ˈplæstik"},
      {"'æstərɔid", "ˈɑːstərɔid", "ˈæstərɔid"},
      {"'fæntəsi", "ˈfɑːntəsi", "ˈfæntəsi"},
      {"pæ'stel", "ˈpɑːstəl", "pæˈstel"},
      {"'plɑ:stə", "ˈplɑːstə", "ˈplɑːstə"},
      {"'plæstə", "ˈplɑːstə", "ˈplɑːstə"},
      {"'dænsiŋ", "ˈdɑːnsiŋ", "ˈdɑːnsiŋ"},
      {"'rænsid", "ˈrɑːnsid", "ˈrænsid"},
      {"pænt", "ˈpɑːnt", "pænt"},
      {"'pæntri", "ˈpɑːntri", "ˈpæntri"},
      {"kræft", "", "kræft"},
      // The American e before r and a vowel, and ɔː before f, θ or s: the
      // British ɛə and ɔ where the voice says them; very and horse keep theirs.
      {"'perәnt", "ˈpɛərənt", "ˈpɛərənt"},
      {"'teikɔ:f", "ˈteikɔf", "ˈteikɔf"},
      {"'veri", "ˈveri", "ˈveri"},
      {"hɔ:s", "ˈhɔːs", "hɔːs"},
      {"'perәnt", "ˈperənt", "ˈperənt"},
      // An American variant is never taken, however near.
      {"'brɔ:dklɔθ; (?@) 'brɔ:dklɔ:θ", "ˈbrɔːdklɔːθ", "ˈbrɔːdklɔθ"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(readPhonetic(QString::fromUtf8(c.source), QStringLiteral("w"), QString::fromUtf8(c.british))),
              QString::fromUtf8(c.shown))
        << c.source << " / " << c.british;
}

TEST(PhoneticReader, FallsBackToTheSynthesiserForWhatItCannotRead) {
  struct Case {
    const char* source;
    const char* word;
    const char* synthesiser;  // espeak-ng's IPA, as the speech workers give it
    const char* codes;
    bool fromSynthesiser;
    const char* refused;  // the fault of the source's reading, if any
  } cases[] = {
      {"-fitʃә", "discomfiture", "dɪskˈʌmfɪtʃə", "di'sk3mfit62", true, "unreadable"},
      {"mæmәl", "mammal", "mˈaməl", "'m9m2l", true, "no stress"},
      {"'kɑfipɔt", "coffeepot", "kˈɒfɪpɒt", "'k0fip0t", true, "symbol"},
      {"'bætərər", "batterer", "bˈatəɹə", "'b9t2r2", true, "r"},
      {"'eәbæ", "airbag", "ˈeəbaɡ", "'/2b9g", true, "lost ɡ"},
      {"'ælin, 'ælәn", "allen", "ˈalɪn", "'9lin", false, ""},
      // Without the synthesiser: what is whole stays, a partial form does not.
      {"mæmәl", "mammal", "", "m9m2l", false, "no stress"},
      {"-fitʃә", "discomfiture", "", "", false, "unreadable"},
      // No source pronunciation: the synthesiser's, in the same vowel letters as the rest.
      {"", "bed", "bˈɛd", "bed", true, ""},
      {"", "air", "ˈeə", "/2", true, ""},
      {"", "go", "ɡˈəʊ", "g2u", true, ""},
      {"", "none", "", "", false, ""},
  };
  for (const Case& c : cases) {
    PhoneticStats st;
    EXPECT_EQ(entryCodes(c.source, c.word, c.synthesiser, st), c.codes) << c.source << " / " << c.synthesiser;
    EXPECT_EQ(st.fromSynthesiser, c.fromSynthesiser ? 1 : 0) << c.source << " / " << c.synthesiser;
    const std::map<std::string, int> refused =
        *c.refused ? std::map<std::string, int>{{c.refused, 1}} : std::map<std::string, int>{};
    EXPECT_EQ(st.refused, refused) << c.source << " / " << c.synthesiser;
  }
}

// A word of one syllable shows no stress mark, whichever reading it has; a
// diphthong or long vowel before a schwa, and a final syllabic consonant,
// make a second syllable that keeps the mark. A word of more has one primary.
TEST(PhoneticReader, StressMarksOfAWord) {
  struct Case {
    const char* source;
    const char* word;
    const char* synthesiser;
    const char* shown;
    int syllables;
  } cases[] = {
      {"'skri:nd", "screened", "skɹˈiːnd", "skriːnd", 1},
      {"", "pills", "pˈɪlz", "pilz", 1},
      {"=ˈstrest", "stressed", "", "strest", 1},
      {"'faiә", "fire", "fˈaɪə", "ˈfaiə", 2},
      {"'laiәn", "lion", "lˈaɪən", "ˈlaiən", 2},
      {"'pәuit", "poet", "pˈəʊɪt", "ˈpəuit", 2},
      {"'teibl", "table", "tˈeɪbəl", "ˈteibl", 2},
      {"'bʌtnz", "buttons", "bˈʌtənz", "ˈbʌtnz", 2},
      {"'sevnθ", "seventh", "sˈɛvənθ", "ˈsevnθ", 2},
      {"'prizm", "prism", "pɹˈɪzəm", "ˈprizm", 2},
      {"'film", "film", "fˈɪlm", "film", 1},
      {"'kiln", "kiln", "kˈɪln", "kiln", 1},
      {"'fainl", "final", "fˈaɪnəl", "ˈfainl", 2},
      {"'kæml", "camel", "kˈaməl", "ˈkæml", 2},
      // An adjective in -ful, its adverb and its -ness end weakly; full and
      // a noun of measure keep the full vowel.
      {"'pleiful", "playful", "plˈeɪfəl", "ˈpleifəl", 2},
      {"'kɛәfuli", "carefully", "kˈeəfəlɪ", "ˈkɛəfəli", 3},
      {"'ju:sfulnis", "usefulness", "jˈuːsfəlnəs", "ˈjuːsfəlnis", 3},
      {"'hændful", "handful", "hˈandfʊl", "ˈhændful", 2},
      {"'fuli", "fully", "fˈʊlɪ", "ˈfuli", 2},
      {"=ˈmaindful", "mindful", "", "ˈmaindful", 2},
      // Two syllables the source writes without a mark: the first is stressed.
      {"auә", "hour", "ˈaʊə", "ˈauə", 2},
      {"=sædn", "sadden", "", "ˈsædn", 2},
      {"=liːən", "lien", "", "ˈliːən", 2},
      {"=inði ˈend", "in the end", "", "inði ˈend", 3},
      // The voice reads a hyphenated word as two; it has one primary stress.
      {"", "well-known", "wˈɛlnˈəʊn", "ˌwelˈnəun", 2},
  };
  for (const Case& c : cases) {
    PhoneticStats st;
    const QString shownIpa = shown(corvex::codesToIpa(entryCodes(c.source, c.word, c.synthesiser, st)));
    EXPECT_EQ(shownIpa, QString::fromUtf8(c.shown)) << c.word;
    EXPECT_EQ(syllableCount(QString::fromUtf8(c.shown)), c.syllables) << c.word;
  }
}

// Where the source's reading and the British voice's differ, one rule each
// decides, and the change is counted by its reason.
TEST(PhoneticReader, ChecksTheSourceAgainstTheVoice) {
  struct Case {
    const char* source;
    const char* word;
    const char* synthesiser;  // espeak-ng's IPA
    const char* shown;
    const char* reason;       // empty: the source's reading as it is
    const char* otherCase = "";  // espeak-ng's IPA of the lower-case spelling
  } cases[] = {
      // A sound apart: the source's stands (the sound is spoken from it).
      {"klәuz", "close", "klˈəʊs", "kləuz", ""},
      {"'plæstik", "plastic", "plˈɑːstɪk", "ˈplæstik", ""},
      {"'gæðə", "gather", "ɡˈæðɐ", "ˈgæðə", ""},
      // The American æ of the BATH words before mp and ð, where the voice says ɑː.
      {"ig'zæmpl", "example", "ɪɡzˈɑːmpəl", "igˈzɑːmpl", "the American æ as the BATH vowel ɑː"},
      {"'sæmpl", "sample", "sˈɑːmpəl", "ˈsɑːmpl", "the American æ as the BATH vowel ɑː"},
      {"'ræðә", "rather", "ɹˈɑːðɐ", "ˈrɑːðə", "the American æ as the BATH vowel ɑː"},
      {"'æmpl", "ample", "ˈæmpəl", "ˈæmpl", ""},
      // wh is w.
      {"hwet", "whet", "wˈɛt", "wet", "hw as w"},
      // Further apart: a consonant the spelling cannot give is the source's slip.
      {"hә'hitʃuәl", "habitual", "hɐbˈɪtʃuːəl", "həˈbitʃuːəl", "a sound the spelling cannot give: the voice's"},
      // A capitalised word whose lower-case spelling the voice reads otherwise
      // (otherCase): the source gives the lower-case word's reading.
      {"'pɒliʃ", "Polish", "pˈəʊlɪʃ", "ˈpəuliʃ", "the lower-case word's given for a capitalised one: the voice's",
       "pˈɒlɪʃ"},
      {"'pɒliʃ", "polish", "pˈɒlɪʃ", "ˈpɔliʃ", ""},
      // Atlantic is no other word in lower case: the voice's ɑː is no reason.
      {"әt'læntik", "Atlantic", "ɐtlˈɑːntɪk", "ətˈlæntik", "", "ɐtlˈɑːntɪk"},
      // A phonetic written here stands as it is, whatever the voice says:
      // not the BATH vowel, nor the voice's where the spelling seems not to give ts.
      {"=ˈdʒimnæst", "gymnast", "dʒˈɪmnɑːst", "ˈdʒimnæst", ""},
      {"=ˈnɑːtsizəm", "Nazism", "nˈeɪzɪzəm", "ˈnɑːtsizəm", ""},
      {"=ˈsæmpl", "sample", "sˈɑːmpəl", "ˈsæmpl", ""},
  };
  for (const Case& c : cases) {
    PhoneticStats st;
    EXPECT_EQ(shown(corvex::codesToIpa(entryCodes(c.source, c.word, c.synthesiser, st, c.otherCase))),
              QString::fromUtf8(c.shown))
        << c.word;
    const std::map<std::string, int> changed =
        *c.reason ? std::map<std::string, int>{{c.reason, 1}} : std::map<std::string, int>{};
    EXPECT_EQ(st.changed, changed) << c.word;
  }
  EXPECT_TRUE(spelledBy(QStringLiteral("ˈeksəˌsaiz"), QStringLiteral("exercise")));  // x gives k and s
  EXPECT_TRUE(spelledBy(QStringLiteral("kwik"), QStringLiteral("quick")));
  EXPECT_FALSE(spelledBy(QStringLiteral("həˈhitʃuəl"), QStringLiteral("habitual")));
}

TEST(PhoneticFault, FlagsEveryKindTheSourceNotationLeaves) {
  struct Case {
    const char* shown;
    const char* word;
    const char* fault;
  } cases[] = {
      {"", "mammal", "none"},
      {"  ", "mammal", "none"},
      {"ˈ", "outsider", "none"},
      {".ædvəˈtaizmənt", "advertisement", "dot"},
      {"liːd. led", "lead", "dot"},
      {"liv.laiv", "live", "dot"},
      {"ˈmjzlim () ˈmʌzlem", "Muslim", "parentheses"},
      {"ˈkiləumiːtə(r)", "kilometre", "parentheses"},
      {"-fitʃə", "discomfiture", "partial"},
      {"ˈspɔːri ˈspɔ-", "spory", "partial"},
      {"əˈsistənt-ʃip", "assistantship", "partial"},
      {"ˈælin, ˈælən", "allen", "variants"},
      {"ˈælai əˈlai", "ally", "variants"},
      {"ˈdʒimcræk", "gimcrack", "symbol"},
      {"əˈdoubi", "adobe", "symbol"},
      {"ˈbaleɪ", "ballet", "symbol"},
      {"ˈhɑbət", "hobbit", "symbol"},
      {"ˌsəusiˈːəuˌdeməˈgræfik", "sociodemographic", "symbol"},  // a length mark after no vowel
      {"ˈkiləjmiːtə", "kilometre", "əj"},
      {"ˈkjkaut", "cookout", "əj"},
      {"lɔˈ", "lochs", "stress"},
      {"ˈkæməmailˌ", "chamomile", "stress"},
      {"ˈbɛd", "bed", "ɛ"},
      {"ˈpaɪ", "pie", "symbol"},  // ɪ never comes out of the table: the code folds it to i
      {"ˈɛəbæ", "airbag", "lost ɡ"},
      {"ɔd", "God", "lost ɡ"},
      {"ˈrænpɑː", "grandpa", "lost ɡ"},
      {"ˈskuːlbæ", "schoolbag", "lost ɡ"},
      {"ˈeəbæg", "airbag", "eə"},
      {"ˈbætərər", "batterer", "r"},
      {"ˈbuːdwɑːr", "boudoir", "r"},
      {"mæməl", "mammal", "no stress"},
      {"ˌʌndə kənˌtrəul", "under control", "no stress"},
      {"ˌæbəˌdɛə", "Aberdare", "no stress"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(phoneticFault(QString::fromUtf8(c.shown), c.word), c.fault) << c.shown << " / " << c.word;
}

TEST(PhoneticFault, PassesTheBritishAlphabetAsTheRecordsShowIt) {
  struct Case {
    const char* shown;
    const char* word;
  } cases[] = {
      {"ˈmæməl", "mammal"},
      {"ˌædvəˈtaizmənt", "advertisement"},
      {"bɔi", "boy"},            // one syllable needs no mark
      {"ˈɛəriəl", "aerial"},     // the air vowel
      {"ˈbed", "bed"},
      {"ˈkiləuˌmiːtə", "kilometre"},
      {"ˈmjuːzik", "music"},     // j before a vowel
      {"ˈhʌndrəd", "hundred"},   // r before a vowel
      {"ˈfɑːðə", "father"},
      {"gɔd", "God"},
      {"dʒem", "gem"},
      {"ˈʒɑːnrə", "genre"},
      {"nəum", "gnome"},         // the g that is not sounded
      {"siŋ", "sing"},           // -ng is not checked for g
      {"ˈaisbəːg", "iceberg"},
      {"ˈbʌtn", "button"},       // a syllabic consonant is not counted
      {"ˌwelˈnəun", "well-known"},
      {"ˈwel-ˈnəun", "well-known"},
      {"ˈaiskriːm ˈkəun", "ice-cream cone"},
      {"ˈæpl pai", "apple pie"},
      {"inði ˈend", "in the end"},    // a phrase's small words go unstressed
      {"fɔːr ˈinstəns", "for instance"},  // the linking r
      {"ˌemˈdʒiː", "MG"},              // letters spoken by name
      {"ˈbʌtl nek", "bottle-neck"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(phoneticFault(QString::fromUtf8(c.shown), c.word), "") << c.shown << " / " << c.word;
}

}  // namespace
}  // namespace databuild
