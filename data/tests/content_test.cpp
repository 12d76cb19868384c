// What a teacher reads in the shipped data: related words from a word's main
// senses and never vulgar, roots that are roots, glosses of the main sense,
// proper names with their capital, examples that are sentences. A small
// source and lexical database in the real formats, read by the real readers.
#include "data/lib/builder.h"

#include "platform/codepage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace databuild;

namespace {

std::string g(const char* utf8) { return lexor::toGbk(QString::fromUtf8(utf8)); }

const char* const kSource =
    "word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio\n"
    "bed,bed,,\"n. 床, 河床\\nvt. 提供宿处\",,,,zk cet4,500,500,,,\n"
    "bottom,,,n. 底部,,,,zk,600,600,,,\n"
    "know,,,v. 知道,,,,zk,50,50,,,\n"
    "cognize,,,v. 认识,,,,,0,0,,,\n"
    "ignore,,,v. 忽视,,,,cet4,900,900,,,\n"
    "love,,,\"n. 爱\\nv. 爱\",,,,zk,300,300,,,\n"
    "enjoy,,,v. 享受,,,,zk,800,800,,,\n"
    "passion,,,n. 激情,,,,cet4,2000,2000,,,\n"
    "hate,,,v. 恨,,,,zk,1000,1000,,,\n"
    "screw,,,n. 螺丝钉,,,,cet6,5000,5000,,,\n"
    "fuck,,,v. 性交,,,,,0,0,,,\n"
    "jazz,,,n. 爵士乐,,,,cet4,4000,4000,,,\n"
    "go,,,v. 去,,,,zk,30,30,,,\n"
    "travel,,,v. 旅行,,,,zk,700,700,,,\n"
    "move,,,v. 移动,,,,zk,400,400,,,\n"
    "come,,,v. 来,,,,zk,40,40,,,\n"
    "Adam,,,n. 亚当,,,,,0,0,,,\n"
    "ecstasy,,,n. 狂喜,,,,cet6,6000,6000,,,\n"
    "make,,,\"vt. 制造, 创造\\nn. 品牌\",,,,zk,60,60,,,\n"
    "create,,,v. 创造,,,,cet4,1100,1100,,,\n"
    "produce,,,v. 生产,,,,cet4,1200,1200,,,\n"
    "urinate,,,v. 排尿,,,,,0,0,,,\n"
    "piss,,,v. 撒尿,,,,,0,0,,,\n"
    "antique,,,\"n. 古董\\na. 古老的\",,,,cet4,7000,7000,,,\n"
    "elect,,,\"n. 当选人, 被选的人\\na. 被选的\\nvt. 选举, 选择\",,,,cet4,1794,2265,,,\n"
    "select,,,\"a. 挑选出来的, 极好的\\nv. 选择, 挑选\",,,,cet4,1614,1733,,,\n"
    "cordial,,,\"n. 兴奋剂, 补品\\na. 热忱的, 诚恳的\",,,,cet4,19234,14433,,,\n"
    "porter,,,\"n. 大楼管理员, 门房, 搬运工人\",,,,cet4,8000,8000,,,\n"
    "march,,,\"n. 三月, 行军\\nvi. 进军\",,,,zk,900,900,,,\n"
    "may,,,\"n. 五月\\naux. 可以\",,,,zk,83,119,,,\n"
    "august,,,\"n. 八月\\na. 威严的\",,,,zk,1239,22206,,,\n"
    "circumstances,,,[法] 事件,,,,,0,0,,,\n"
    "galaxy,,,n. 银河,,,,cet6,5864,3016,,,\n"
    "sit,,,v. 坐,,,,zk,300,300,p:sat/d:sat/3:sits,,\n";

// Lines as WordNet 3.0 writes them, cut down to what each case needs.
const char* const kNoun =
    "07124340 10 n 03 obscenity 0 smut 0 vulgarism 0 000 | an offensive or indecent word or phrase\n"
    "07157273 10 n 02 slang 0 argot 0 000 | informal language\n"
    "00846021 04 n 02 fuck 0 screw 0 001 ;u 07124340 n 0000 | slang for sexual intercourse\n"
    "00846022 04 n 01 piss 0 001 ;u 07124340 n 0000 | liquid excretory product\n"
    "02818832 06 n 01 bed 0 000 | a piece of furniture that provides a place to sleep; "
    "\"he sat on the edge of the bed\"\n"
    "09217638 17 n 02 bed 0 bottom 0 000 | a depression forming the ground under a body of water\n"
    "02678738 06 n 03 Adam 0 ecstasy 0 go 0 000 | street names for methylenedioxymethamphetamine\n"
    "07543288 12 n 02 love 0 passion 0 000 | a strong positive emotion of regard and affection\n"
    "13329489 21 n 01 circumstances 0 000 | a person's financial situation; \"reduced circumstances\"; "
    "\"he found himself in straitened circumstances\"\n"
    "08271042 14 n 01 galaxy 0 000 | a collection of star systems; \"`extragalactic nebula' is a former name for `galaxy'\"\n";
const char* const kVerb =
    "01426415 35 v 07 love 0 know 0 screw 4 fuck 0 jazz 0 bed 0 sleep_together 0 000 | have sexual intercourse with\n"
    "00594621 31 v 02 know 0 cognize 0 001 ! 00595630 v 0101 | be cognizant or aware of a fact\n"
    "00595630 31 v 01 ignore 0 000 | fail to notice\n"
    "01775182 37 v 01 love 0 001 ! 01774136 v 0101 | have a great affection or liking for\n"
    "01774136 37 v 01 hate 0 000 | dislike intensely\n"
    "01828754 37 v 02 love 0 enjoy 0 000 | get pleasure from\n"
    "01835514 38 v 03 travel 0 go 0 move 0 001 ! 01849221 v 0201 | change location\n"
    "01849221 38 v 01 come 0 000 | move toward\n"
    "00074038 29 v 03 make 0 urinate 0 piss 0 000 | eliminate urine\n"
    "01617210 36 v 02 make 0 create 0 000 | make or cause to be or to become\n"
    "01621573 36 v 02 produce 0 make 0 000 | create or manufacture a man-made product\n"
    "02395104 41 v 01 elect 0 000 | select by a vote for an office\n"
    "00674607 31 v 01 select 0 000 | pick out from a number of alternatives\n";
const char* const kAdj =
    "01417228 00 s 01 antique 0 000 | made in or typical of earlier times\n"
    "01463137 00 s 01 elect 0 000 | selected as the best\n"
    "02346620 00 s 01 select 0 000 | of superior grade\n"
    "01075525 00 s 01 cordial 0 000 | politely warm and friendly\n";
const char* const kIndex[][2] = {
    {"data.noun", kNoun},
    {"data.verb", kVerb},
    {"data.adj", kAdj},
    {"data.adv", ""},
    {"index.noun",
     "bed n 2 0 2 2 02818832 09217638\nbottom n 1 0 1 0 09217638\ngo n 1 0 1 0 02678738\n"
     "love n 1 0 1 1 07543288\ncircumstances n 1 0 1 1 13329489\ngalaxy n 1 0 1 1 08271042\n"
     "fuck n 1 0 1 0 00846021\nscrew n 1 0 1 0 00846021\npiss n 1 0 1 0 00846022\n"},
    {"index.verb",
     "know v 2 0 2 1 00594621 01426415\nlove v 3 0 3 2 01775182 01828754 01426415\n"
     "bed v 1 0 1 0 01426415\ngo v 1 0 1 1 01835514\nmake v 3 0 3 2 01617210 01621573 00074038\n"
     "elect v 1 0 1 1 02395104\nselect v 1 0 1 1 00674607\n"},
    {"index.adj", "antique a 1 0 1 1 01417228\nelect a 1 0 1 1 01463137\nselect a 1 0 1 1 02346620\n"
                  "cordial a 1 0 1 1 01075525\n"},
    {"index.adv", ""},
    {"cntlist.rev",
     "bed%1:06:00:: 1 51\nbed%1:17:00:: 2 2\nknow%2:31:01:: 1 585\nlove%2:37:00:: 1 43\nlove%2:37:01:: 2 26\n"
     "love%1:12:00:: 1 42\ngo%2:38:00:: 1 343\nmake%2:36:01:: 1 243\nmake%2:36:00:: 2 52\n"
     "elect%2:41:00:: 1 21\nelect%5:00:00:chosen:01 1 1\nselect%2:31:00:: 1 58\nselect%5:00:02:superior:02 1 2\n"
     "cordial%5:00:00:friendly:01 1 1\nantique%5:00:00:old:01 1 2\ncircumstances%1:26:02:: 1 2\ngalaxy%1:14:01:: 1 2\n"},
};

struct Fixture {
  QTemporaryDir dir;
  Source src;
  WordNet net;
  bool ok = false;
  Fixture() {
    for (const auto& [name, text] : kIndex) {
      QFile f(dir.filePath(QString::fromLatin1(name)));
      if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0) return;
    }
    QString error;
    ok = loadSourceText(kSource, src, &error) && loadWordNet(dir.path(), net, &error);
  }
};

enum class Check { Related, Examples, RootGloss, CategorySpelling, ShippedRootList };

struct Case {
  const char* word;
  Check check;
  std::vector<std::string> expected;  // UTF-8
};

}  // namespace

TEST(ShippedContent, WhatATeacherReads) {
  Fixture fx;
  ASSERT_TRUE(fx.ok);
  const Case cases[] = {
      // Only the main senses, the most tagged until they make up two thirds
      // of the word's tagged uses: never a sense no one tagged (the sexual
      // one of bed, know, love; the drug of go; the urine of make), nor a
      // minor one (the riverbed: 2 of bed's 53; love's "get pleasure from":
      // 26 of 111; make's "create or manufacture": 52 of 295); and only
      // words a learner may meet (not cognize, ranked nowhere).
      {"bed", Check::Related, {}},
      {"know", Check::Related, {"反义词：ignore"}},
      {"love", Check::Related, {"同义词：passion", "反义词：hate"}},
      {"go", Check::Related, {"同义词：travel, move", "反义词：come"}},
      {"make", Check::Related, {"同义词：create"}},
      // A synset marked obscene gives nothing, and its lemmas appear nowhere;
      // nor is a word a synonym in a sense that is not its own first one (make
      // beside urinate: a learner reads make as 做).
      {"fuck", Check::Related, {}},
      {"urinate", Check::Related, {}},
      // Examples are sentences: not fragments, not glosses that quote words.
      // (The source has only a specialist's line for circumstances: its field is shown.)
      {"circumstances", Check::Examples, {"He found himself in straitened ～.  【词义】【法】事件"}},
      {"galaxy", Check::Examples, {}},
      {"bed", Check::Examples, {"He sat on the edge of the ～.  【词义】n. 床，河床"}},
      // The gloss of a root word: its main part of speech, then its first meaning.
      // (elect: 当选人 first; select: 挑选出来的 first; cordial: 兴奋剂 first)
      {"lect", Check::RootGloss, {"lect（选择）：elect 选举；select 选择"}},
      {"cord", Check::RootGloss, {"cord（心）：cordial 热忱的"}},
      {"march", Check::CategorySpelling, {"March"}},
      {"may", Check::CategorySpelling, {"May"}},
      {"august", Check::CategorySpelling, {"August"}},
      // Only words whose etymology has the root: antique is not anti-, and
      // the source's porter is the doorkeeper (porta), not the carrier of port.
      {"antique", Check::ShippedRootList, {"anti-"}},
      {"porter", Check::ShippedRootList, {"port"}},
  };

  TextStats text;
  PhoneticStats phon;
  DictStats stats;
  DictExtras extras;
  extras.wordnet = &fx.net;
  const std::vector<ktcomm::DictEntry> entries = wordEntries(fx.src, {}, {}, text, phon, stats, extras);
  auto entry = [&](const char* w) -> const ktcomm::DictEntry* {
    for (const ktcomm::DictEntry& e : entries)
      if (e.headword == w) return &e;
    return nullptr;
  };

  std::vector<RootLine> rootLines, categoryLines;
  QString error;
  ASSERT_TRUE(parseRootList("词根\tlect\t选择\telect select\n词根\tcord\t心\tcordial\n",
                            rootLines, &error));
  ASSERT_TRUE(parseCategoryList("星期和月份\tDays and Months\tMarch May August\n", categoryLines, &error));
  QFile shipped(QStringLiteral(LEXOR_DATA_SOURCE "/text/roots.txt"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray shippedText = shipped.readAll();
  std::vector<RootLine> shippedLines;
  ASSERT_TRUE(parseRootList(std::string_view(shippedText.constData(), static_cast<std::size_t>(shippedText.size())),
                            shippedLines, &error));

  BuildOptions options;
  BuildReport report;
  BuildContext ctx{options, report};
  ctx.source = fx.src;
  ctx.roots = planRoots(ctx.source, rootLines);
  ctx.categories = planRoots(ctx.source, categoryLines);
  noteMainPartsOfSpeech(ctx, fx.net);

  for (const Case& c : cases) {
    std::vector<std::string> got, want;
    const bool plain = c.check == Check::CategorySpelling || c.check == Check::ShippedRootList;
    for (const std::string& e : c.expected) want.push_back(plain ? e : g(e.c_str()));
    switch (c.check) {
      case Check::Related:
      case Check::Examples: {
        const ktcomm::DictEntry* e = entry(c.word);
        ASSERT_NE(e, nullptr) << c.word;
        if (c.check == Check::Related) {
          got = e->sections[ktcomm::SectionRelated];
          break;
        }
        // The database's sentences: the phrase lines with a 【词义】 line.
        for (const std::string& l : e->sections[ktcomm::SectionPhrases])
          if (l.find(g("【词义】")) != std::string::npos) got.push_back(l);
        break;
      }
      case Check::RootGloss:
        for (const PlannedRoot& r : ctx.roots.roots)
          if (r.line.root == c.word) got.push_back(rootExplanation(ctx, r, text));
        break;
      case Check::CategorySpelling:
        for (const std::string& s : ctx.categories.bookSpellings)
          if (foldWord(s) == c.word) got.push_back(s);
        break;
      case Check::ShippedRootList:
        // want: the roots the word must not stand under; got: those it does.
        for (const RootLine& l : shippedLines)
          for (const std::string& w : l.words)
            if (w == c.word && std::find(want.begin(), want.end(), l.root) != want.end()) got.push_back(l.root);
        want.clear();
        break;
    }
    EXPECT_EQ(got, want) << c.word;
  }
}

// The build's own check finds a restricted lemma in a book word's related words.
TEST(ShippedContent, TheBuildsScanFindsRestrictedRelatedWords) {
  Fixture fx;
  ASSERT_TRUE(fx.ok);
  ktcomm::DictEntry bed, other;
  bed.headword = "bed";
  bed.sections[ktcomm::SectionRelated] = {g("同义词：bottom, screw"), g("派生词：piss")};
  other.headword = "fuck";
  other.sections[ktcomm::SectionRelated] = {g("同义词：screw")};
  const std::unordered_set<std::string> books = {"bed"};
  EXPECT_EQ(restrictedRelatedWords({bed, other}, books, fx.net), (std::vector<std::string>{"bed: screw", "bed: piss"}));
  bed.sections[ktcomm::SectionRelated] = {g("同义词：bottom")};
  EXPECT_TRUE(restrictedRelatedWords({bed}, books, fx.net).empty());
}
