// The content filter: words, texts, definitions, related words and Chinese
// senses, over our own lists and a small fixture list file written as the
// maintained package ships its list (a JSON array, one entry a line). The
// package itself is never needed here.
#include "data/lib/contentfilter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace databuild;

namespace {

// A few entries in the package's own shape, including a phrase and entries
// that the examination lists teach (the filter lets those pass as words).
const char* const kFixtureList =
    "[\n"
    "  \"anal\",\n"
    "  \"asshole\",\n"
    "  \"bitch\",\n"
    "  \"boob\",\n"
    "  \"blow job\",\n"
    "  \"bollocks\",\n"
    "  \"ass\",\n"
    "  \"cock\",\n"
    "  \"cocks\",\n"
    "  \"cum\",\n"
    "  \"cunt\",\n"
    "  \"escort\",\n"
    "  \"fag\",\n"
    "  \"fuck\",\n"
    "  \"mong\",\n"
    "  \"negro\",\n"
    "  \"nigger\",\n"
    "  \"pussy\",\n"
    "  \"rape\",\n"
    "  \"scat\",\n"
    "  \"spic\",\n"
    "  \"sex\",\n"
    "  \"shit\",\n"
    "  \"slut\",\n"
    "  \"suck\",\n"
    "  \"tit\",\n"
    "  \"titty\",\n"
    "  \"twat\",\n"
    "  \"whore\"\n"
    "]\n";

struct Filters {
  QTemporaryDir dir;
  ContentFilter own;   // our own lists only
  ContentFilter full;  // with the fixture list
  bool ok = false;
  Filters() {
    const QString path = dir.filePath(QStringLiteral("en.json"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(kFixtureList) < 0) return;
    f.close();
    std::string error;
    ok = full.addListFile(QFile::encodeName(path).toStdString(), &error);
  }
};

enum class Kind { Word, Related, Text, Definition, Sense };

struct Row {
  Kind kind;
  const char* text;  // UTF-8
  bool blocked;      // with the fixture list
  bool blockedOwn;   // with our own lists only
};

}  // namespace

TEST(ContentFilter, Table) {
  Filters f;
  ASSERT_TRUE(f.ok);
  const Row rows[] = {
      // Headwords: the listed ones go, in any letter case; words the
      // examination lists teach in a general sense stay (cock 公鸡, escort 护送).
      {Kind::Word, "fuck", true, false},
      {Kind::Word, "Fuck", true, false},
      {Kind::Word, "asshole", true, false},
      {Kind::Word, "whore", true, false},
      {Kind::Word, "slut", true, false},
      {Kind::Word, "pussy", true, false},
      {Kind::Word, "nigger", true, false},
      {Kind::Word, "cock", false, false},
      {Kind::Word, "ass", false, false},  // 驴: a book word; its obscene senses go by the sense terms
      {Kind::Word, "negro", false, false},
      {Kind::Word, "cum", false, false},
      {Kind::Word, "escort", false, false},
      {Kind::Word, "suck", false, false},
      {Kind::Word, "sex", false, false},
      {Kind::Word, "rape", false, false},
      // Whole words only: forms of listed words are our own entries where the data has them.
      {Kind::Word, "fucking", false, false},  // not in the fixture list (the package has it)
      {Kind::Word, "whores", true, true},
      {Kind::Word, "shitting", true, true},
      {Kind::Word, "fucked", true, true},
      {Kind::Word, "fuckup", true, true},
      {Kind::Word, "crap", true, true},
      {Kind::Word, "wop", true, true},
      {Kind::Word, "bonk", true, true},
      // The expletive in its spellings, crap's adjective, the pimp.
      {Kind::Word, "goddamn", true, true},
      {Kind::Word, "goddamned", true, true},
      {Kind::Word, "goddam", true, true},
      {Kind::Word, "crappy", true, true},
      {Kind::Word, "ponce", true, true},
      {Kind::Text, "I'll be damned (or blessed or darned or goddamned)", true, true},
      {Kind::Related, "lousy", true, true},  // rotten's synonym beside crappy
      {Kind::Word, "lousy", false, false},
      // Innocent words that contain or resemble a listed one.
      {Kind::Word, "titer", false, false},
      {Kind::Word, "title", false, false},
      {Kind::Word, "scunthorpe", false, false},
      {Kind::Word, "analysis", false, false},
      {Kind::Word, "breast", false, false},
      {Kind::Word, "goose", false, false},
      {Kind::Word, "slit", false, false},
      {Kind::Word, "retard", false, false},
      {Kind::Word, "hump", false, false},
      {Kind::Word, "Cockney", false, false},
      // Agent nouns and adjectives are not guessed as forms of a listed word.
      {Kind::Word, "scatter", false, false},
      {Kind::Word, "fishmonger", false, false},
      {Kind::Word, "spicy", false, false},
      {Kind::Word, "booby", false, false},
      {Kind::Word, "spick-and-span", false, false},
      {Kind::Word, "fagged", false, false},
      // Related words: shown bare, so the insult or sexual bare use counts too.
      {Kind::Related, "retard", true, true},
      {Kind::Related, "hump", true, true},
      {Kind::Related, "tit", true, false},
      {Kind::Related, "titty", true, false},
      {Kind::Related, "twat", true, false},
      {Kind::Related, "bollocks", true, false},
      {Kind::Related, "bosom", false, false},
      {Kind::Related, "ass", true, true},
      {Kind::Related, "negro", true, true},
      {Kind::Related, "knocker", true, true},
      {Kind::Word, "knocker", false, false},
      {Kind::Definition, "pinch in the buttocks", true, true},
      {Kind::Definition, "the fleshy part of the human body that you sit on; buttocks", false, false},
      {Kind::Related, "slow", false, false},
      // Insults and slang beside plain words (idiot, tiny, toilet, coward, tease, baby, rather).
      {Kind::Related, "moron", true, true},
      {Kind::Related, "Cretin", true, true},
      {Kind::Related, "midget", true, true},
      {Kind::Related, "john", true, true},
      {Kind::Related, "privy", true, true},
      {Kind::Related, "cow", true, true},
      {Kind::Related, "twit", true, true},
      {Kind::Related, "babe", true, true},
      {Kind::Related, "kinda", true, true},
      {Kind::Word, "moron", false, false},
      {Kind::Related, "fool", false, false},
      // Texts (examples, phrases): any blocked word or listed phrase blocks,
      // the words a book holds only as words too.
      {Kind::Text, "he gave her a blow job", true, false},
      {Kind::Text, "The woman was raped on her way home at night", true, true},  // our own "raped"
      {Kind::Text, "they had sex in the back seat", true, true},
      {Kind::Text, "what a load of bull-shit", true, false},
      {Kind::Text, "suck the poison from the wound", false, false},
      {Kind::Text, "The cocks crowed all morning", false, false},
      {Kind::Text, "she graduated summa cum laude", false, false},
      {Kind::Text, "the farmer rode an ass to market", true, false},
      {Kind::Text, "spicy food and scattered seeds", false, false},
      {Kind::Text, "he sat on the edge of the bed", false, false},
      {Kind::Text, "the blow knocked him down", false, false},
      {Kind::Text, "she wrote a job application", false, false},
      // Definitions: the taught words pass, listed phrases still block.
      {Kind::Definition, "being the sex (of plant or animal) that produces gametes", false, false},
      {Kind::Definition, "have sexual intercourse with", true, true},
      {Kind::Definition, "obscene terms for female genitals; cunt", true, false},
      {Kind::Definition, "accompany as an escort", false, false},
      // Chinese senses: sexual acts and insults go; anatomy and innocent
      // senses a dictionary needs stay.
      {Kind::Sense, "与...性交", true, true},
      {Kind::Sense, "vt. 与...性交, 突然加大油门", true, true},
      {Kind::Sense, "interj. 他妈的, 混帐", true, true},
      {Kind::Sense, "n. 懒妇, 荡妇", true, true},
      {Kind::Sense, "〈侮辱〉女阴", true, true},
      {Kind::Sense, "乳房", false, false},
      {Kind::Sense, "n. 胸部, 乳房, 胸怀", false, false},
      {Kind::Sense, "婆婆妈妈的人", false, false},
      {Kind::Sense, "强奸", false, false},
      {Kind::Sense, "交配", false, false},
      {Kind::Sense, "鹅", false, false},
      // Prostitution is no blocked sense: it stands first where a word means it.
      {Kind::Sense, "妓女", false, false},
  };
  for (const Row& r : rows) {
    for (int withList = 0; withList < 2; ++withList) {
      const ContentFilter& filter = withList ? f.full : f.own;
      bool got = false;
      switch (r.kind) {
        case Kind::Word: got = filter.blockedWord(r.text); break;
        case Kind::Related: got = filter.blockedRelatedWord(r.text); break;
        case Kind::Text: got = filter.blockedText(r.text); break;
        case Kind::Definition: got = filter.blockedDefinition(r.text); break;
        case Kind::Sense: got = filter.blockedSense(r.text); break;
      }
      EXPECT_EQ(got, withList ? r.blocked : r.blockedOwn) << r.text << (withList ? " (with the list)" : " (own lists)");
    }
  }
}

// Senses of prostitution: a word's first sense may be one (prostitute), a
// record shows none beside another first sense (tart, john).
TEST(ContentFilter, SideSensesBesideTheFirst) {
  const ContentFilter filter;
  EXPECT_TRUE(filter.sideSense("妓女"));
  EXPECT_TRUE(filter.sideSense("嫖客"));
  EXPECT_FALSE(filter.sideSense("果馅饼"));
  const struct {
    const char* meaning;
    bool beside;
  } records[] = {
      {"n. 妓女 a. 堕落的", false},
      {"a. 酸的, 尖酸的 n. 果馅饼, 妓女", true},
      {"n. 盥洗室, 厕所, 嫖客", true},
      {"n. 果馅饼", false},
  };
  for (const auto& r : records) EXPECT_EQ(filter.sideSenseBesideFirst(r.meaning), r.beside) << r.meaning;
}

TEST(ContentFilter, PlainListFilesAndErrors) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plain.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("# a comment\nzorp\r\nblue waffle\n\n");
  f.close();
  ContentFilter filter;
  std::string error;
  ASSERT_TRUE(filter.addListFile(QFile::encodeName(path).toStdString(), &error));
  EXPECT_TRUE(filter.blockedWord("Zorp"));
  EXPECT_TRUE(filter.blockedText("a blue  waffle, they said"));
  EXPECT_FALSE(filter.blockedText("a blue sky and a waffle"));
  EXPECT_FALSE(filter.blockedWord("blue"));
  EXPECT_FALSE(filter.addListFile(QFile::encodeName(dir.filePath(QStringLiteral("missing"))).toStdString(), &error));
  EXPECT_FALSE(error.empty());
}
