// What the learner reads of a word's senses: the main sense first, its field
// shown for a specialist's sense, English explanations in the form the
// Chinese lines use, examples that are whole sentences of main senses and
// that the engine's cloze can blank, and none of the content filter's words
// or senses. Small sources and a small lexical database in the real formats.
#include "data/lib/builder.h"
#include "data/lib/datacheck.h"

#include "engine/vcapi/vc_text_sentence.h"
#include "platform/codepage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace databuild;

namespace {

std::string g(const char* utf8) { return lexor::toGbk(QString::fromUtf8(utf8)); }

PosEvidence evidence(int n, int v, int a, int r) {
  PosEvidence e;
  const int c[4] = {n, v, a, r};
  for (int k = 0; k < 4; ++k) {
    e.count[k] = c[k];
    e.known[k] = true;
  }
  return e;
}

}  // namespace

// Senses ordered by what a learner meets first, and the filter's senses dropped.
TEST(Senses, OrderAndFilter) {
  struct Row {
    const char* word;
    const char* translation;  // UTF-8, lines separated by \n
    bool withEvidence;
    PosEvidence evidence;  // tag counts n, v, a, r
    const char* expected;
  };
  const ContentFilter filter;
  const Row rows[] = {
      // A closed class WordNet lacks goes before a part of speech it barely saw.
      {"despite", "n. 轻视, 憎恨\nprep. 虽然, 尽管", true, evidence(0, 0, 0, 0), "prep. 虽然, 尽管\nn. 轻视, 憎恨"},
      {"can", "vt. 装罐\nn. 罐头, 容器\naux. 能, 可以", true, evidence(2, 9, 0, 0), "aux. 能, 可以\nvt. 装罐\nn. 罐头, 容器"},
      {"mine", "n. 矿\nvt. 挖掘\npron. 我的", true, evidence(17, 3, 0, 0), "pron. 我的\nn. 矿\nvt. 挖掘"},
      // A much more often tagged part of speech goes first; an adjective seen
      // often enough keeps its place before the preposition.
      {"like", "a. 相似的\nvt. 喜欢\nvi. 喜欢\nn. 爱好\nprep. 象\nadv. 可能", true, evidence(0, 171, 32, 0),
       "vt. 喜欢\nvi. 喜欢\na. 相似的\nprep. 象\nn. 爱好\nadv. 可能"},
      {"save", "n. 救球\nvt. 解救\nvi. 节省\nprep. 除...之外", true, evidence(0, 79, 0, 0),
       "vt. 解救\nvi. 节省\nprep. 除...之外\nn. 救球"},
      {"have", "vt. 有\naux. 已经", true, evidence(0, 2369, 0, 0), "vt. 有\naux. 已经"},
      // An adverb never goes before a preposition (the particle's count is not the preposition's).
      {"about", "prep. 关于\nadv. 大约", true, evidence(0, 0, 0, 79), "prep. 关于\nadv. 大约"},
      // Without clear evidence the source's order stays.
      {"please", "adv. 请\nvt. 使高兴", true, evidence(0, 25, 0, 0), "adv. 请\nvt. 使高兴"},
      {"answer", "n. 答案\nvt. 回答", true, evidence(62, 86, 0, 0), "n. 答案\nvt. 回答"},
      {"black", "n. 黑色\na. 黑色的", true, evidence(4, 0, 68, 0), "a. 黑色的\nn. 黑色"},
      // A numeral first.
      {"one", "n. 一(个)\npron. 一\nnum. 一, 一个", true, evidence(70, 0, 588, 0), "num. 一, 一个\nn. 一(个)\npron. 一"},
      // A word the database does not know keeps the source's order.
      {"albeit", "n. 轻视\nprep. 虽然", false, {}, "n. 轻视\nprep. 虽然"},
      // Lines without a part of speech keep their place; specialist lines go last.
      {"cola", "结肠, 冒号\n[化] 可乐果", true, evidence(3, 0, 0, 0), "结肠, 冒号\n[化] 可乐果"},
      // Sexual-act and insult senses go, breast's 乳房 stays; a line with none left goes.
      {"goose", "n. 鹅, 雌鹅\nvt. 与...性交, 突然加大油门", true, evidence(3, 0, 0, 0), "n. 鹅, 雌鹅\nvt. 突然加大油门"},
      {"fuck", "vi. 性交\nn. 些微, 杂种\nint. 他妈的, 混帐", false, {}, "n. 些微, 杂种\nint. 混帐"},
      {"breast", "n. 胸部, 乳房, 胸怀\nvt. 以胸对着, 面对", true, evidence(20, 0, 0, 0), "n. 胸部, 乳房, 胸怀\nvt. 以胸对着, 面对"},
      // Prostitution only as the first sense, never beside another.
      {"tart", "a. 酸的, 尖酸的\nn. 果馅饼, 妓女", false, {}, "a. 酸的, 尖酸的\nn. 果馅饼"},
      {"john", "n. 盥洗室, 厕所, 嫖客", false, {}, "n. 盥洗室, 厕所"},
      {"prostitute", "n. 妓女, 男娼\nvt. 使沦为妓女\na. 卖淫的, 堕落的", false, {}, "n. 妓女\na. 堕落的"},
  };
  for (const Row& r : rows) {
    const std::string got = preparedTranslation(r.translation, r.withEvidence ? &r.evidence : nullptr, filter);
    EXPECT_EQ(got, r.expected) << r.word;
  }
  // A capitalised word is a name: May the month keeps n. 五月 first.
  const PosEvidence month = evidence(3, 0, 0, 0);
  EXPECT_EQ(preparedTranslation("n. 五月\naux. 可以", &month, filter, true), "n. 五月\naux. 可以");
  EXPECT_EQ(preparedTranslation("n. 五月\naux. 可以", &month, filter, false), "aux. 可以\nn. 五月");
}

// A specialist's sense keeps its field where it is all the source has.
TEST(Senses, SpecialistSensesShowTheirField) {
  TextStats stats;
  EXPECT_EQ(fullMeaning("[计] 卸载, 下栽"), QStringLiteral("【计】卸载，下栽"));
  EXPECT_EQ(bookMeaning("[计] 卸载, 下栽", 60, stats), g("【计】卸载，下栽"));
  EXPECT_EQ(fullMeaning("n. 苹果\n[医] 苹果"), QStringLiteral("n. 苹果"));  // a general line: the field line goes
  EXPECT_EQ(fullMeaning("adv. [表]分开, 单独"), QStringLiteral("adv. 【表】分开，单独"));  // a field after the part of speech
  const struct {
    const char* translation;
    const char* shown;
    bool unmarked;
  } rows[] = {
      {"[计] 卸载, 下栽", "卸载，下栽", true},
      {"[计] 卸载, 下栽", "【计】卸载，下栽", false},
      {"n. 苹果\n[医] 苹果", "n. 苹果", false},
      {"n. 可乐", "n. 可乐", false},
  };
  // As the data check counts them over the built books.
  for (const auto& r : rows) {
    Entry e;
    e.translation = r.translation;
    EXPECT_EQ(specialistWithoutLabel(e, r.shown), r.unmarked) << r.shown;
  }
}

// English explanations: the part of speech as the Chinese lines write it, no
// bare letter, no old cross-reference, no stray quote.
TEST(Senses, EnglishExplanationLines) {
  const struct {
    const char* definition;
    const char* expected;
  } rows[] = {
      {"r during the time", "adv. during the time"},
      {"s within a short distance", "adj. within a short distance"},
      {"a. involving the mind\nn the act of going", "adj. involving the mind\nn. the act of going"},
      {"r. on a ship", "adv. on a ship"},
      {"v. i. See Thee.\ndefinite article. A word placed before nouns", "definite article. A word placed before nouns"},
      {"pron. Them. See Hem.\npron. The objective case of he. See He.", "pron. The objective case of he."},
      {"pron. See the Note under Her, pron.", ""},
      {"The pronoun of the second person. See the Note under Ye.", "The pronoun of the second person."},
      {"n. & adv. See Aught.\nimp., p. p., or auxi Was or were under obligation to pay;",
       "Was or were under obligation to pay"},
      {"imp. of Can", ""},
      {"-ing form of fund-raise", ""},
      {"n. a quoted \"word", "n. a quoted word"},
      {"imp., p. p., or auxi To be necessary, fit, becoming, or\n   expedient; -- used without a subject expressed.\n of Owe",
       "To be necessary, fit, becoming, or expedient; -- used without a subject expressed."},
      {"adj. of persons", "adj. of persons"},
      {"interj. Same as Ha.", ""},
      {"n. Same as Equivalence.", ""},
      {"adj. the same as before", "adj. the same as before"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(englishText(r.definition).toStdString(), r.expected) << r.definition;
    for (const QString& line : englishText(r.definition).split(u'\n', Qt::SkipEmptyParts))
      EXPECT_FALSE(badGlossLine(line.toStdString())) << line.toStdString();
  }
  const struct {
    const char* line;
    bool bad;
  } checks[] = {
      {"r during the time", true},        {"s within a short distance", true}, {"a. involving the mind", true},
      {"v. i. See Thee.", true},          {"pron. Them. See Hem.", true},      {"n. & adv. See Aught.", true},
      {"pron. See the Note under Her, pron.", true},
      {"imp. of Can", true},              {"n. a quoted \"word", true},        {"adv. during the time", false},
      {"adj. of persons", false},         {"n. the act of going", false},      {"v. have", false},
  };
  for (const auto& c : checks) EXPECT_EQ(badGlossLine(c.line), c.bad) << c.line;
}

// Whole sentences: at least five words and a finite verb.
TEST(Senses, ExamplesAreWholeSentencesTheClozeCanBlank) {
  Source src;
  QString error;
  ASSERT_TRUE(loadSourceText("word,phonetic,translation,exchange\n"
                             "sit,,v. 坐,p:sat/d:sat/3:sits\n"
                             "keep,,v. 保持,p:kept/d:kept/3:keeps\n"
                             "dream,,v. 做梦,p:dreamed/d:dreamed/3:dreams\n"
                             "gun,,v. 射击,p:gunned/d:gunned/3:guns\n"
                             "want,,v. 想要,p:wanted/d:wanted/3:wants\n"
                             "suck,,v. 吸,p:sucked/d:sucked/3:sucks\n"
                             "like,,v. 喜欢,p:liked/d:liked/3:likes\n"
                             "dish,,v. 盛,p:dished/d:dished/3:dishes\n"
                             "weed,,v. 除草,p:weeded/d:weeded/3:weeds\n",
                             src, &error));
  const VerbForms verbs = VerbForms::of(src);
  const struct {
    const char* sentence;
    bool whole;
  } sentences[] = {
      {"he sat on the edge of the bed", true},
      {"suck the poison from the wound", true},  // an imperative
      {"weed-grown yard of an abandoned farmhouse", false},  // a compound, no imperative
      {"I like big red apples very much", true},
      {"she was dressed weirdly for the party", true},
      {"We abandoned the old car in the empty parking lot", true},
      {"a long narrow opening in the wall", false},
      {"his abandonment of the ship", false},
      {"an abrupt change in the weather", false},
      {"a limited circle of like minds", false},  // a participle as an adjective
      {"wanted a proper dinner; not just a snack", false},  // no subject
      {"our shattered dreams of peace and prosperity", false},
      {"under wicked fire from the enemy's guns", false},
      {"An apple a day keeps the doctor away", true},
      {"she sits by the window every morning", true},
      {"reduced circumstances", false},
      {"a sink full of unwashed dishes", false},  // the participle makes dishes a noun
      {"`extragalactic nebula' is a former name for `galaxy'", false},
  };
  for (const auto& s : sentences) EXPECT_EQ(exampleSentence(s.sentence, &verbs), s.whole) << s.sentence;
  const struct {
    const char* sentence;
    const char* word;
    bool blankable;
  } cloze[] = {
      {"prices rise in the spring every year", "rise", true},
      {"she rose from her chair", "rise", false},
      {"they accompanied him to the door", "accompany", false},
      {"we modified the plan", "modify", false},
      {"We abandoned the old car", "abandon", true},
      {"they had to abandon the ship", "abandon", true},
      {"she is moving to Paris next year", "move", true},
  };
  for (const auto& c : cloze) EXPECT_EQ(clozeBlankable(c.sentence, c.word), c.blankable) << c.sentence;
}

namespace {

const char* const kSource =
    "word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio\n"
    "despite,,n. contemptuous disregard,\"n. 轻视, 憎恨\\nprep. 虽然, 尽管\",,,,cet4,686,742,,,\n"
    "goose,,,\"n. 鹅, 雌鹅\\nvt. 与...性交, 突然加大油门\",,,,zk,6076,5529,d:goosed/p:goosed/3:gooses,,\n"
    "rush,,,\"n. 匆促, 冲进\\nvi. 冲, 奔\",,,,zk,2531,1956,p:rushed/d:rushed/3:rushes,,\n"
    "accompany,,,vt. 陪伴,,,,zk,2000,2000,p:accompanied/d:accompanied/3:accompanies,,\n"
    "screw,,\"n. a simple machine\\nn. someone who guards prisoners\",\"n. 螺旋, 螺钉\\nvt. 拧\",,,,cet4,5393,4750,p:screwed/3:screws,,\n"
    "hump,,,n. 驼峰,,,,toefl,9000,9000,,,\n"
    "bonk,,,n. 发出巨响,,,,,0,0,,,\n"
    "fuck,,,\"vt. 与...性交\",,,,,0,0,,,\n"
    "idiot,,,n. 白痴,,,,cet6,5000,5000,,,\n"
    "retard,,,\"vt. 妨碍, 延迟\",,,,cet6,9000,9000,,,\n"
    "imbecile,,,n. 低能者,,,,,20000,20000,,,\n"
    "breast,,,\"n. 胸部, 乳房\",,,,cet4,2793,1652,,,\n"
    "bosom,,,n. 胸,,,,cet6,7000,7000,,,\n"
    "tit,,,n. 山雀,,,,,0,0,,,\n"
    "slit,,,n. 裂缝,,,,cet4,8000,8000,,,\n"
    "twat,,,n. 笨蛋,,,,,0,0,,,\n"
    "gash,,,n. 伤口,,,,cet6,9000,9000,,,\n"
    "us,,n. North American republic,pron. 我们,,,,zk,50,50,,,\n"
    "spice,,,n. 香料,,,,cet4,4000,4000,,,\n"
    "up,,,adv. 向上,,,,zk,60,50,,,\n"
    "spice up,,,使增加香味或兴趣,,,,,0,0,,,\n"
    "make love,,,做爱,,,,,0,0,,,\n"
    "ass,,,\"n. 驴, 傻瓜, 笨蛋, 屁股\",,,,cet6,3000,3000,,,\n"
    "donkey,,,n. 驴,,,,zk,4000,4000,,,\n"
    "bum,,,n. 屁股,,,,cet6,9000,9000,,,\n"
    "backside,,,n. 后部,,,,cet6,9000,9000,,,\n"
    "fool,,,n. 傻瓜,,,,zk,2000,2000,,,\n";

const char* const kNoun =
    "06000001 04 n 02 despite 0 contempt 0 000 | lack of respect; \"the despite in which outsiders were held\"\n"
    "01300001 05 n 01 goose 0 000 | web-footed long-necked birds\n"
    "00300001 04 n 03 rush 0 hit 0 thrill 0 000 | the swift release of a store of affective force; "
    "\"he got a quick rush from injecting heroin\"\n"
    "00300002 04 n 02 rush 0 haste 0 000 | the act of moving hurriedly; \"in the rush he dropped his hat\"\n"
    "04000001 06 n 01 screw 0 000 | a simple machine\n"
    "10000001 18 n 02 prison_guard 0 screw 0 000 | someone who guards prisoners\n"
    "10000002 18 n 04 idiot 0 imbecile 0 retard 0 cretin 0 000 | a person of subnormal intelligence\n"
    "05000001 08 n 04 breast 0 bosom 0 tit 0 titty 0 000 | either of two soft fleshy milk-secreting glandular organs\n"
    "05000002 08 n 04 cunt 0 pussy 0 slit 0 twat 0 000 | obscene terms for female genitals\n"
    "05000003 08 n 02 slit 0 gash 0 000 | a long narrow opening\n"
    "08000001 15 n 02 United_States 0 US 0 000 | North American republic\n"
    "05000010 08 n 04 buttocks 0 backside 0 bum 0 ass 0 000 | the fleshy part of the human body that you sit on\n"
    "02000010 05 n 02 donkey 0 ass 0 000 | domestic beast of burden\n"
    "10000010 18 n 02 ass 0 fool 0 000 | a pompous fool\n";
const char* const kVerb =
    "01300002 35 v 01 goose 0 000 | pinch in the buttocks; \"he goosed the unsuspecting girl\"\n"
    "02000001 38 v 01 rush 0 000 | move fast; \"He rushed down the hall to receive his guests\"\n"
    "02000002 42 v 01 accompany 0 000 | go or travel along with; \"The nurse accompanied the old lady everywhere\"; "
    "\"they always accompany their children to school\"\n"
    "01426415 35 v 05 screw 0 fuck 0 hump 0 bonk 0 bed 0 000 | have sexual intercourse with; \"they screw all night\"\n";
const char* const kIndex[][2] = {
    {"data.noun", kNoun},
    {"data.verb", kVerb},
    {"data.adj", ""},
    {"data.adv", ""},
    {"index.noun",
     "despite n 1 0 1 0 06000001\ncontempt n 1 0 1 0 06000001\ngoose n 1 0 1 1 01300001\n"
     "rush n 2 0 2 1 00300002 00300001\nhaste n 1 0 1 0 00300002\nscrew n 2 0 2 0 10000001 04000001\n"
     "prison_guard n 1 0 1 0 10000001\nidiot n 1 0 1 1 10000002\nimbecile n 1 0 1 0 10000002\n"
     "retard n 1 0 1 0 10000002\nbreast n 1 0 1 1 05000001\nbosom n 1 0 1 0 05000001\ntit n 1 0 1 0 05000001\n"
     "slit n 2 0 2 1 05000003 05000002\ngash n 1 0 1 0 05000003\ntwat n 1 0 1 0 05000002\n"
     "us n 1 0 1 0 08000001\nass n 3 0 3 1 05000010 02000010 10000010\nbum n 1 0 1 0 05000010\n"
     "backside n 1 0 1 0 05000010\ndonkey n 1 0 1 0 02000010\nfool n 1 0 1 0 10000010\n"},
    {"index.verb",
     "goose v 1 0 1 0 01300002\nrush v 1 0 1 1 02000001\naccompany v 1 0 1 1 02000002\n"
     "screw v 1 0 1 1 01426415\nhump v 1 0 1 0 01426415\nbonk v 1 0 1 0 01426415\n"},
    {"index.adj", ""},
    {"index.adv", ""},
    {"cntlist.rev",
     "goose%1:05:00:: 1 3\nrush%1:04:00:: 1 8\nrush%2:38:00:: 1 20\naccompany%2:42:00:: 1 10\n"
     "screw%2:35:00:: 1 11\nidiot%1:18:00:: 1 2\nbreast%1:08:00:: 1 5\nslit%1:08:00:: 1 2\nass%1:08:00:: 1 3\n"},
};

struct Built {
  QTemporaryDir dir;
  Source src;
  WordNet net;
  ContentFilter filter;
  std::vector<ktcomm::DictEntry> entries;
  DictStats stats;
  bool ok = false;
  Built() {
    for (const auto& [name, text] : kIndex) {
      QFile f(dir.filePath(QString::fromLatin1(name)));
      if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0) return;
    }
    // A few entries of the maintained list, in its shape.
    QFile list(dir.filePath(QStringLiteral("en.json")));
    if (!list.open(QIODevice::WriteOnly) ||
        list.write("[\n  \"ass\",\n  \"bum\",\n  \"tit\",\n  \"titty\",\n  \"twat\"\n]\n") < 0)
      return;
    list.close();
    std::string why;
    if (!filter.addListFile(QFile::encodeName(list.fileName()).toStdString(), &why)) return;
    QString error;
    if (!loadSourceText(kSource, src, &error) || !loadWordNet(dir.path(), net, &error)) return;
    applyContentFilter(net, filter);
    prepareTranslations(src, &net, filter);
    const std::unordered_set<std::string> books = {"despite", "goose", "rush", "accompany", "screw", "idiot",
                                                   "breast", "slit", "us", "spice"};
    DictExtras extras;
    extras.wordnet = &net;
    extras.filter = &filter;
    extras.bookWords = &books;
    TextStats text;
    PhoneticStats phon;
    entries = wordEntries(src, selectPhrases(src, commonWords(src), &filter), {}, text, phon, stats, extras);
    ok = true;
  }
  const ktcomm::DictEntry* entry(const char* w) const {
    for (const ktcomm::DictEntry& e : entries)
      if (e.headword == w) return &e;
    return nullptr;
  }
};

}  // namespace

TEST(Senses, WhatTheDictionaryShows) {
  Built b;
  ASSERT_TRUE(b.ok);
  const struct {
    const char* word;
    int section;
    std::vector<std::string> lines;  // UTF-8
  } rows[] = {
      // despite: the preposition first; its noun sense is a minor one, so no example from it.
      {"despite", ktcomm::SectionMeaning, {"prep. 虽然，尽管", "n. 轻视，憎恨"}},
      {"despite", ktcomm::SectionExamples, {}},
      // goose: the sexual sense gone from the meaning; its untagged verb sense gives no example.
      {"goose", ktcomm::SectionMeaning, {"n. 鹅，雌鹅", "vt. 突然加大油门"}},
      {"goose", ktcomm::SectionExamples, {}},
      // rush: only the senses the tagged corpus saw give examples (not the heroin one),
      // those of the first Chinese line's part of speech (n.) first.
      // They stand among the phrase lines, the word as "～" (WordNet has no translations).
      {"rush", ktcomm::SectionPhrases,
       {"In the ～ he dropped his hat.  【词义】n. 匆促，冲进", "He rushed down the hall to receive his guests.  【词义】vi. 冲，奔"}},
      // accompany: an example the engine cannot blank ("accompanied") is left out.
      {"accompany", ktcomm::SectionPhrases, {"They always ～ their children to school.  【词义】vt. 陪伴"}},
      // screw: no sexual sense anywhere; the English explanations in the Chinese lines' order,
      // the source's choice first among untagged senses.
      {"screw", ktcomm::SectionEnglish, {"n. a simple machine", "n. someone who guards prisoners"}},
      {"screw", ktcomm::SectionRelated, {}},
      {"screw", ktcomm::SectionExamples, {}},
      // idiot: neither retard nor imbecile (bare, each is an insult a school book would not print).
      {"idiot", ktcomm::SectionRelated, {}},
      // breast: bosom, not tit; slit: gash, nothing of the obscene synset.
      {"breast", ktcomm::SectionRelated, {"同义词：bosom"}},
      {"slit", ktcomm::SectionRelated, {"同义词：gash"}},
      // ass: a book word with its meanings; its senses beside the list's words
      // (bum) give nothing, its first sense does (the fool, never tagged, is a
      // minor one).
      {"ass", ktcomm::SectionMeaning, {"n. 驴，傻瓜，笨蛋，屁股"}},
      {"ass", ktcomm::SectionRelated, {"同义词：donkey"}},
      {"ass", ktcomm::SectionEnglish, {"n. domestic beast of burden", "n. a pompous fool"}},
      // us: the pronoun has no explanation of the United States.
      {"us", ktcomm::SectionEnglish, {}},
      // A book word without examples keeps its phrase lines: the cloze drill
      // splits their Chinese off as its hint.
      {"spice", ktcomm::SectionPhrases, {"～ up  使增加香味或兴趣"}},
  };
  for (const auto& r : rows) {
    const ktcomm::DictEntry* e = b.entry(r.word);
    ASSERT_NE(e, nullptr) << r.word;
    std::vector<std::string> want;
    for (const std::string& l : r.lines) want.push_back(g(l.c_str()));
    EXPECT_EQ(e->sections[r.section], want) << r.word << " section " << r.section;
  }
  // fuck: every sense blocked, so the word has no entry at all.
  EXPECT_EQ(b.entry("fuck"), nullptr);
  EXPECT_GE(b.stats.examplesNotBlankable, 1);
  EXPECT_GE(b.stats.relatedBlocked, 2);  // retard, tit
  // Every example is a whole sentence the cloze can blank; no related word is blocked.
  const VerbForms verbs = VerbForms::of(b.src);
  for (const ktcomm::DictEntry& e : b.entries) {
    const auto& ex = e.sections[ktcomm::SectionExamples];
    std::vector<std::string> sentences;
    for (std::size_t i = 0; i < ex.size(); i += 2) sentences.push_back(ex[i]);
    // The database's sentences among the phrase lines, the word put back.
    for (const std::string& line : e.sections[ktcomm::SectionPhrases]) {
      std::string english, hint, sample;
      corvex::SplitClozeLine(line, english, hint);
      if (!hint.starts_with(g("【词义】"))) continue;
      corvex::vcMakeSampleSentence(line, sample, e.headword);
      sentences.push_back(sample);
    }
    for (const std::string& s : sentences) {
      EXPECT_TRUE(exampleSentence(s, &verbs)) << s;
      EXPECT_TRUE(clozeBlankable(s, e.headword)) << s;
      EXPECT_FALSE(b.filter.blockedText(s)) << s;
    }
    for (const std::string& w : relatedWordsOf(e.sections[ktcomm::SectionRelated]))
      EXPECT_FALSE(b.filter.blockedRelatedWord(w)) << e.headword << ": " << w;
  }
}

// The phrase dictionary holds no phrase the filter blocks.
TEST(Senses, PhrasesTheFilterBlocksAreLeftOut) {
  Source src;
  QString error;
  ASSERT_TRUE(loadSourceText(kSource, src, &error));
  std::unordered_set<std::string> common = commonWords(src);
  common.insert("make");
  common.insert("love");
  const ContentFilter filter;
  std::vector<std::string> kept;
  for (int i : selectPhrases(src, common, &filter)) kept.push_back(src.entries[static_cast<std::size_t>(i)].word);
  EXPECT_EQ(kept, std::vector<std::string>{"spice up"});
}

// A word whose first Chinese line is of a closed class WordNet lacks: no line
// of another part of speech stands as its explanation unless that part of
// speech is in its Chinese lines and no minor use of it (tagged often enough
// against the word's frequency rank).
TEST(Senses, ClosedClassWordsTakeNoMinorSenseAsTheirExplanation) {
  WordNet net;
  parseWordNetData("00100001 03 n 01 till 0 000 | unstratified soil deposited by a glacier\n"
                   "00100002 04 n 02 saving 0 economy 0 000 | an act of economizing\n"
                   "00100003 23 n 01 million 0 000 | the number that is represented as a one followed by 6 zeros\n",
                   'n', net);
  parseWordNetData("00200001 35 v 01 till 0 000 | work land as by ploughing\n"
                   "00200002 32 v 01 except 0 000 | take exception to\n"
                   "00200003 34 v 01 like 0 000 | prefer or wish to do something\n",
                   'v', net);
  parseWordNetData("00400001 02 r 01 below 0 000 | in or to a place that is lower\n"
                   "00400002 02 r 01 below 0 000 | at a later place\n"
                   "00400003 02 r 01 about 0 000 | (of quantities) imprecise but fairly close to correct\n"
                   "00400004 02 r 01 besides 0 000 | making an additional point; anyway\n",
                   'r', net);
  parseWordNetData("", 'a', net);
  parseWordNetCounts("except%2:32:00:: 1 2\nsaving%1:04:00:: 1 7\nlike%2:34:00:: 1 60\n"
                     "below%4:02:00:: 1 33\nabout%4:02:00:: 1 79\nbesides%4:02:00:: 1 11\nmillion%1:23:00:: 1 16\n",
                     net);
  parseWordNetIndex("till n 1 0 1 0 00100001\nsaving n 1 0 1 1 00100002\nmillion n 1 0 1 1 00100003\n", 'n', net);
  parseWordNetIndex("till v 1 0 1 0 00200001\nexcept v 1 0 1 1 00200002\nlike v 1 0 1 1 00200003\n", 'v', net);
  parseWordNetIndex("below r 2 0 2 1 00400001 00400002\nabout r 1 0 1 1 00400003\nbesides r 1 0 1 1 00400004\n", 'r',
                    net);
  resolveWordNet(net);
  const struct {
    const char* word;
    const char* translation;
    const char* definition;
    int frq;
    const char* expected;
  } rows[] = {
      // The verb is tagged twice: a minor use, and the source's verb line is none either.
      {"except", "prep. 除了\nvt. 把...除外", "v take exception to", 1836, ""},
      // Never tagged: neither the farming verb nor the glacier's soil.
      {"till", "prep. 直到\nvt. 耕种\nn. 冰碛", "", 4897, ""},
      // Tagged 7 times as a noun: too few to be more than a minor use.
      {"saving", "prep. 除...之外\nn. 存款", "", 2193, ""},
      // The adverb is tagged well beyond a word of rank 1450 ("see below"):
      // its tagged sense stays, the untagged one goes.
      {"below", "prep. 在下面\nadv. 在下面", "", 1450, "adv. in or to a place that is lower"},
      // 11 adverb uses are no small part of a word of rank 3012.
      {"besides", "prep. 除...之外\nadv. 而且", "", 3012, "adv. making an additional point; anyway"},
      // 79 adverb uses are a small part of a word of rank 46.
      {"about", "prep. 关于\nadv. 大约", "r. all around", 46, ""},
      // No WordNet sense: the source's own line of the closed class stays.
      {"until", "prep. 直到\nconj. 直到...时", "prep. To; up to; till; before", 270, "prep. To; up to; till; before"},
      // A numeral is explained by WordNet's noun.
      {"million", "num. 百万\nn. 百万", "", 222, "n. the number that is represented as a one followed by 6 zeros"},
      // An open class first: its senses as before.
      {"like", "vt. 喜欢\nprep. 像", "", 1000, "v. prefer or wish to do something"},
  };
  for (const auto& r : rows) {
    Entry e;
    e.word = r.word;
    e.translation = r.translation;
    e.definition = r.definition;
    e.frq = r.frq;
    EXPECT_EQ(englishExplanations(e, &net, nullptr).toStdString(), r.expected) << r.word;
  }
}

// Related words come from the word's main senses and are words a learner may
// meet: not another homograph's words, nor a rare or archaic word.
TEST(Senses, RelatedWordsOfTheMainSensesThatALearnerMeets) {
  Source src;
  QString error;
  ASSERT_TRUE(loadSourceText("word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio\n"
                             "bray,,,\"n. 驴叫声\\nv. 驴叫\",,,,,20000,20000,,,\n"
                             "whinny,,,v. 马嘶,,,,,18000,18000,,,\n"
                             "grind,,,v. 磨碎,,,,cet4,4000,4000,,,\n"
                             "mash,,,v. 捣碎,,,,,9000,9000,,,\n"
                             "curse,,,\"n. 诅咒\\nv. 诅咒\",,,,cet6,5000,5000,,,\n"
                             "swear,,,v. 诅咒,,,,zk,2000,2000,,,\n"
                             "beshrew,,,v. 诅咒,,,,,0,0,,,\n"
                             "imprecate,,,v. 诅咒,,,,toefl,0,0,,,\n"
                             "damn,,,v. 诅咒,,,,cet6,6000,6000,,,\n"
                             "bless,,,v. 祝福,,,,zk,3000,3000,,,\n"
                             "except,,,\"prep. 除了\\nvt. 把...除外\",,,,zk,1836,1836,,,\n"
                             "exclude,,,vt. 排除,,,,cet4,3000,3000,,,\n"
                             "wonderfully,,,adv. 惊人地,,,,cet6,9000,9000,,,\n"
                             "wondrous,,,a. 令人惊奇的,,,,,12808,12808,,,\n"
                             "superbly,,,adv. 极好地,,,,,11000,11000,,,\n"
                             "iron,,,n. 铁,,,,zk,900,900,,,\n"
                             "Fe,,,n. 铁,,,,,5000,5000,,,\n"
                             "ferrum,,,n. 铁,,,,,20000,20000,,,\n"
                             "minute,,,n. 分钟,,,,zk,800,800,,,\n"
                             "min,,,abbr. 分钟（minute）,,,,,3000,3000,,,\n"
                             "algae,,,n. 藻类,,,,cet6,9000,9000,0:alga/1:s,,\n"
                             "alga,,,n. 藻类,,,,,12000,12000,s:algae,,\n"
                             "seaweed,,,n. 海藻,,,,cet6,9000,9000,,,\n"
                             "despair,,,\"n. 绝望\\nv. 绝望\",,,,cet4,3000,3000,,,\n"
                             "desperation,,,n. 绝望,,,,cet6,6000,6000,,,\n"
                             "condominium,,,n. 公寓,,,,,9000,9000,,,\n"
                             "condo,,,n. 公寓,,,,,8000,8000,,,\n"
                             "flat,,,n. 公寓,,,,zk,900,900,,,\n"
                             "examination,,,n. 考试,,,,zk,900,900,,,\n"
                             "exam,,,n. 考试,,,,zk,900,900,,,\n"
                             "archaeology,,,n. 考古学,,,,cet6,9000,9000,,,\n"
                             "archeology,,,n. 考古学,,,,,12000,12000,,,\n"
                             "prehistory,,,n. 史前史,,,,,11000,11000,,,\n"
                             "embryo,,,n. 胚胎,,,,cet6,9000,9000,,,\n"
                             "fetus,,,n. 胎儿,,,,cet6,9000,9000,,,\n"
                             "foetus,,,n. 胎儿,,,,,14000,14000,,,\n",
                             src, &error));
  WordNet net;
  parseWordNetData("00500001 27 n 03 iron 0 Fe 0 ferrum 0 000 | a heavy metal\n"
                   "00500002 28 n 02 minute 0 min 0 000 | a unit of time equal to 60 seconds\n"
                   "00500003 20 n 03 algae 0 alga 0 seaweed 0 000 | simple plants that live in water\n"
                   "00500004 12 n 02 desperation 0 despair 0 001 + 00500005 n 0101 | a state of hopelessness\n"
                   "00500005 12 n 01 despair 0 000 | the feeling that everything is wrong\n"
                   "00500006 06 n 03 condominium 0 condo 0 flat 0 000 | a home in a large building\n"
                   "00500007 04 n 02 examination 0 exam 0 000 | a test of knowledge\n"
                   "00500008 09 n 03 archaeology 0 archeology 0 prehistory 0 000 | the study of the distant past\n"
                   "00500009 05 n 03 embryo 0 fetus 0 foetus 0 000 | an animal in the early stages of growth\n",
                   'n', net);
  parseWordNetData("00300001 32 v 02 whinny 0 bray 0 000 | braying characteristic of donkeys\n"
                   "00300002 35 v 03 grind 0 mash 0 bray 0 000 | reduce to small pieces\n"
                   "00300003 32 v 04 curse 0 swear 0 beshrew 0 imprecate 0 001 ! 00300005 v 0101 | utter obscenities\n"
                   "00300004 32 v 02 curse 0 damn 0 000 | wish harm upon\n"
                   "00300005 32 v 01 bless 0 000 | give a benediction to\n"
                   "00300006 31 v 02 except 0 exclude 0 000 | prevent from being included\n",
                   'v', net);
  parseWordNetData("", 'a', net);
  parseWordNetData("00400001 02 r 03 wonderfully 0 wondrous 0 superbly 0 000 | in a wonderful manner\n", 'r', net);
  parseWordNetCounts("curse%2:32:00:: 1 8\ncurse%2:32:01:: 2 2\nexcept%2:31:00:: 1 2\n", net);
  parseWordNetIndex("iron n 1 0 1 0 00500001\nFe n 1 0 1 0 00500001\nferrum n 1 0 1 0 00500001\n"
                    "minute n 1 0 1 0 00500002\nmin n 1 0 1 0 00500002\n"
                    "algae n 1 0 1 0 00500003\nalga n 1 0 1 0 00500003\nseaweed n 1 0 1 0 00500003\n"
                    "desperation n 1 0 1 0 00500004\ndespair n 2 0 2 0 00500004 00500005\n"
                    "condominium n 1 0 1 0 00500006\ncondo n 1 0 1 0 00500006\nflat n 1 0 1 0 00500006\n"
                    "examination n 1 0 1 0 00500007\nexam n 1 0 1 0 00500007\n"
                    "archaeology n 1 0 1 0 00500008\narcheology n 1 0 1 0 00500008\nprehistory n 1 0 1 0 00500008\n"
                    "embryo n 1 0 1 0 00500009\nfetus n 1 0 1 0 00500009\nfoetus n 1 0 1 0 00500009\n",
                    'n', net);
  parseWordNetIndex("wonderfully r 1 0 1 0 00400001\nwondrous r 1 0 1 0 00400001\nsuperbly r 1 0 1 0 00400001\n", 'r', net);
  parseWordNetIndex("bray v 2 0 2 0 00300001 00300002\nwhinny v 1 0 1 0 00300001\ngrind v 1 0 1 0 00300002\n"
                    "curse v 2 1 ! 2 2 00300003 00300004\nexcept v 1 0 1 1 00300006\n",
                    'v', net);
  resolveWordNet(net);
  // The table leaves swear out of curse's words; grind was never bray's.
  const RelatedTable leftOut = parseRelatedTable("curse\tswear\nbray\tgrind\n", nullptr);
  DictExtras extras;
  extras.wordnet = &net;
  extras.relatedLeftOut = &leftOut;
  TextStats text;
  PhoneticStats phon;
  DictStats stats;
  const std::vector<ktcomm::DictEntry> entries = wordEntries(src, {}, {}, text, phon, stats, extras);
  const struct {
    const char* word;
    std::vector<std::string> lines;  // UTF-8
  } rows[] = {
      // Never tagged: the first sense of each part of speech, not the other verb bray (grind, mash).
      {"bray", {"同义词：whinny"}},
      // 8 of 10 tagged uses utter obscenities: its words, not wish-harm's damn;
      // beshrew (ranked nowhere) and imprecate (only in a list of a test abroad) left out.
      // swear left out by the table.
      {"curse", {"反义词：bless"}},
      // The adjective wondrous reads as an adjective, not as an adverb.
      {"wonderfully", {"同义词：superbly"}},
      // A symbol is no word to learn beside iron; ferrum is one.
      {"iron", {"同义词：ferrum"}},
      // Nor an abbreviation, however often the corpora see it.
      {"minute", {}},
      // Not the word's own singular, nor a word twice.
      {"algae", {"同义词：seaweed"}},
      {"desperation", {"同义词：despair"}},
      // An informal clipping is left out, one an examination list has stays.
      {"condominium", {"同义词：flat"}},
      {"examination", {"同义词：exam"}},
      // The American spelling is no synonym of the British.
      {"archaeology", {"同义词：prehistory"}},
      // Of two spellings of a synonym the first is shown, not the rarer variant.
      {"embryo", {"同义词：fetus"}},
      // A preposition first: its verb, tagged twice, is a minor use.
      {"except", {}},
  };
  for (const auto& r : rows) {
    const ktcomm::DictEntry* e = nullptr;
    for (const ktcomm::DictEntry& d : entries)
      if (d.headword == r.word) e = &d;
    ASSERT_NE(e, nullptr) << r.word;
    std::vector<std::string> want;
    for (const std::string& l : r.lines) want.push_back(g(l.c_str()));
    EXPECT_EQ(e->sections[ktcomm::SectionRelated], want) << r.word;
  }
  EXPECT_EQ(relatedRowSlips(leftOut, stats.relatedRowsUsed), std::vector<std::string>{"line 2: bray has no related word grind"});
  EXPECT_EQ(stats.relatedOtherPos, 2);  // wondrous, beside wonderfully and beside superbly
  // No entry lists the rare words (swear's own list neither).
  EXPECT_GT(stats.relatedRare, 0);
  for (const ktcomm::DictEntry& d : entries)
    for (const std::string& w : relatedWordsOf(d.sections[ktcomm::SectionRelated]))
      EXPECT_TRUE(w != "beshrew" && w != "imprecate") << d.headword << ": " << w;
}
