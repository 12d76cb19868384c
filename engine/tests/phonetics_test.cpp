#include "engine/phonetics.h"

#include <QFont>
#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>
#include <set>

using namespace corvex;

namespace {

struct RoundTrip {
  const char* word;
  const char* source;  // as the sources spell it
  const char* codes;   // what the record keeps
  const char* ipa;     // what is drawn
};

// Both old-style and new-style spellings of one word must give the same codes.
const RoundTrip kWords[] = {
    {"apple", "/ˈæpl/", "'9pl", "ˈæpl"},
    {"apple (brackets)", "[ˈæpl]", "'9pl", "ˈæpl"},
    {"thought", "θɔːt", "50:t", "θɔːt"},
    {"measure, Cyrillic schwa", "'meʒә", "'me72", "ˈmeʒə"},
    {"measure", "ˈmeʒə", "'me72", "ˈmeʒə"},
    {"ago, new style", "əˈɡəʊ", "2'g2u", "əˈgəu"},
    {"ago, old style", "ә'gәu", "2'g2u", "əˈgəu"},
    {"sing", "sɪŋ", "si8", "siŋ"},
    {"the, two readings", "ðə, ðiː", "42, 4i:", "ðə, ðiː"},
    {"shoe", "ʃuː", "6u:", "ʃuː"},
    {"pot, new style", "pɒt", "p0t", "pɔt"},
    {"pot, old style", "pɔt", "p0t", "pɔt"},
    {"bird, American", "bɝd", "b2:d", "bəːd"},
    {"bird, British", "bɜːd", "b2:d", "bəːd"},
    {"cup", "kʌp", "k3p", "kʌp"},
    {"father", "ˈfɑːðə", "'f1:42", "ˈfɑːðə"},
    {"thin", "θɪn", "5in", "θin"},
    {"air", "ɛə", "/2", "ɛə"},
    {"judge", "ʤʌʤ", "d73d7", "dʒʌdʒ"},
    {"secondary stress", "ˌkɒnvəˈseɪʃn", ",k0nv2'sei6n", "ˌkɔnvəˈseiʃn"},
    {"blanks folded", "  ˈæ   pl ", "'9 pl", "ˈæ pl"},
};

}  // namespace

TEST(Phonetics, TypicalWordsRoundTrip) {
  for (const auto& w : kWords) {
    int unmapped = 0;
    const std::string codes = ipaToCodes(QString::fromUtf8(w.source), &unmapped);
    EXPECT_EQ(codes, w.codes) << w.word;
    EXPECT_EQ(unmapped, 0) << w.word;
    EXPECT_EQ(codesToIpa(codes), QString::fromUtf8(w.ipa)) << w.word;
    // Drawing and mapping back is stable: the codes are the normal form.
    EXPECT_EQ(ipaToCodes(codesToIpa(codes)), codes) << w.word;
  }
}

TEST(Phonetics, UnmappedCharactersAreCountedAndLeftOut) {
  struct Case {
    const char* source;
    const char* codes;
    int unmapped;
  } cases[] = {
      {"ɑ̃ŋ", "18", 1},             // nasal tilde on a vowel
      {"kæt7", "k9t", 1},           // a digit would read as a code
      {"xʔy", "xy", 1},             // glottal stop has no code
      {"ˈæpl/ ˈæpəl", "'9pl '9p2l", 1},  // a stray slash inside
      {"苹果", "", 2},
  };
  for (const auto& c : cases) {
    int unmapped = 5;  // counts add up over a whole source
    EXPECT_EQ(ipaToCodes(QString::fromUtf8(c.source), &unmapped), c.codes) << c.source;
    EXPECT_EQ(unmapped, 5 + c.unmapped) << c.source;
  }
  EXPECT_EQ(ipaToCodes(u"ʔ"), "");  // no counter given
}

TEST(Phonetics, CodesAsStoredInRecords) {
  struct Case {
    std::string codes;
    const char* ipa;
  } cases[] = {
      {"[]", "[]"},
      {"['9pl]", "[ˈæpl]"},
      {"[42, 4i:]", "[ðə, ðiː]"},
      {"a,", "a,"},
      {std::string("a\x01\xC6") + "b", "a\uFFFD\uFFFDb"},  // damage stays visible
  };
  for (const auto& c : cases) EXPECT_EQ(codesToIpa(c.codes), QString::fromUtf8(c.ipa)) << c.codes;
}

TEST(Phonetics, TableIsConsistent) {
  std::set<char> codes;
  std::set<char32_t> symbols;
  for (const auto& e : phoneticCodeTable()) {
    EXPECT_TRUE(codes.insert(e.code).second) << e.code;
    EXPECT_TRUE(symbols.insert(e.ipa).second) << e.name;
    const QString drawn = QString(QChar(static_cast<char16_t>(e.ipa)));
    EXPECT_EQ(codesToIpa(std::string(1, e.code) + "a"), drawn + u'a') << e.name;
    EXPECT_EQ(ipaToCodes(drawn + u'a'), std::string(1, e.code) + "a") << e.name;
    // Letters keep their own meaning; the record brackets and separators are never codes.
    EXPECT_FALSE((e.code >= 'a' && e.code <= 'z') || (e.code >= 'A' && e.code <= 'Z')) << e.code;
    EXPECT_EQ(std::string("[]$~*").find(e.code), std::string::npos) << e.code;
  }
}

TEST(Phonetics, InstalledFontsHaveEverySymbol) {
  for (const char* family : {"DejaVu Sans", "Charis SIL"}) {
    QFont font(QString::fromLatin1(family));
    ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(family)) << "font not installed";
    // The raw font is the face itself, without the fallback faces that
    // QFontMetrics would also consult.
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid()) << family;
    ASSERT_EQ(raw.familyName(), QString::fromLatin1(family));
    for (const auto& e : phoneticCodeTable())
      EXPECT_TRUE(raw.supportsCharacter(static_cast<uint>(e.ipa))) << family << ": " << e.name;
    EXPECT_FALSE(raw.supportsCharacter(0x82F9u)) << family;  // a Chinese character: the check can fail
  }
}
