// Pronunciations for records: the fault predicate of the data check.
#include "data/lib/phonetic.h"

#include <gtest/gtest.h>

namespace databuild {
namespace {

TEST(PhoneticFault, FlagsEveryKindTheSourceNotationLeaves) {
  struct Case {
    const char* shown;
    const char* word;
    const char* fault;
  } cases[] = {
      {"", "mammal", "none"},
      {"  ", "mammal", "none"},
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
      {"ˈkiləjmiːtə", "kilometre", "əj"},
      {"ˈkjkaut", "cookout", "əj"},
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
  };
  for (const Case& c : cases)
    EXPECT_EQ(phoneticFault(QString::fromUtf8(c.shown), c.word), "") << c.shown << " / " << c.word;
}

}  // namespace
}  // namespace databuild
