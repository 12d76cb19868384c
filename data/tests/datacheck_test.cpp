// The check of built data over a book and a word dictionary written here, with
// one word for each kind of fault, and the headword rule on small sources.
#include "data/lib/bookwrite.h"
#include "data/lib/datacheck.h"
#include "data/lib/selection.h"
#include "data/lib/headwords.h"
#include "data/lib/phonetic.h"
#include "data/lib/wordnet.h"

#include "common/dictwriter.h"
#include "platform/codepage.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace databuild;

namespace {

std::string g(const char* utf8) { return lexor::toGbk(QString::fromUtf8(utf8)); }

const char* const kSource =
    "word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio\n"
    "apple,'æpl,,n. 苹果,,,,cet4,2446,2695,s:apples,,\n"
    "apples,'æplz,,n. 苹果（apple的复数）,,,,cet4,0,0,0:apple/1:s,,\n"
    "reservior,,,\"n. 贮水池,贮藏处\",,,,cet4,0,0,,,\n"
    "building,'bildiŋ,,n. 建筑物,,,,cet4,501,420,0:build/1:i,,\n"
    "build,bild,,v. 建造,,,,cet4,400,400,,,\n"
    "concerning,kən'sə:niŋ,,prep. 关于,,,,cet4,3395,2659,0:concern/1:i,,\n"
    "concern,kən'sə:n,,\"n. 关心\\nvt. 涉及\",,,,cet4,900,900,,,\n"
    "cheers,,,interj. 干杯,,,,cet4,14296,10460,0:cheer/1:s3,,\n"
    "cheer,tʃiə,,\"n. 愉快\\ninterj. 加油\",,,,cet4,4621,5070,,,\n"
    "regards,,,n. 问候,,,,cet4,20654,25706,0:regard/1:3,,\n"
    "regard,ri'gɑ:d,,\"n. 关心, 问候\\nvt. 视为\",,,,cet4,2084,945,,,\n"
    "CORE,kɒ:,n. the center of an object,n. 核心,,,,cet4,2380,1900,,,\n"
    "PM,,,\"出纳员, 军需官\",,,,,824,3146,,,\n"
    "TV,,,电视,,,,zk cet4,730,1457,,,\n"
    "may,mei,,\"n. 五月\\naux. 可以\",,,,cet4,83,119,,,\n"
    "cance,,, [人名] 坎斯,,,,cet4,0,0,,,\n"
    "attent,ә'tent,v. t. Attentive; heedful.,[古]注意的,,,,cet4,0,0,,,\n"
    "systematical,,a. Of or pertaining to system.,a. 有系统的,,,,cet4,0,0,,,\n"
    "mathematic,,a. See Mathematical.,[计] 数学的,,,,cet4,0,0,,,\n"
    "ice-cream,,,a. 冰淇淋的,,,,cet4,0,0,,,\n"
    "n't,nt,,adv. 不,,,,,0,29,,,\n"
    "i.e.,'ai'i:,e that is to say,adv. 也就是,,,,cet4,0,0,,,\n"
    "give up,,,放弃,,,,cet4,0,0,,,\n"
    "goose,gu:s,,n. 鹅,,,,cet4,5000,5000,,,\n"
    "mammal,'mæməl,,n. 哺乳动物,,,,cet4,6000,6000,,,\n"
    "damn,dæm,,v. 诅咒,,,,cet4,3000,3000,,,\n"
    "download,,,\"[计] 卸载, 下栽\",,,,gk,6382,27269,,,\n"
    // A verb with its forms, untagged: the test of whole sentences knows "keeps".
    "keep,ki:p,,v. 保持,,,,,0,0,p:kept/d:kept/3:keeps,,\n"
    // An abbreviation without its dot; variants that only point at their word.
    "Dr,,,\"n. 博士, 医生\",,,,gk,0,820,,,\n"
    "hah,hɑ:,interj. Same as Ha.,\"int. 哈, 嘿\",,,,,17063,27709,,,\n"
    "equivalency,i'kwivәlәnsi,n. Same as Equivalence.,\"n. 均等, 等价\",,,,,20467,0,,,\n";

HeadwordLexicon lexicon() {
  HeadwordLexicon lex;
  lex.loaded = true;
  lex.lemmas = {"apple", "build", "building", "concern", "cheer", "regard", "core", "pm", "tv", "may", "ice", "cream", "goose", "mammal", "damn", "download"};
  lex.capitalised = {{"may", "May"}};
  lex.lowered = {{"core", "core"}};
  return lex;
}

Source source() {
  Source src;
  QString error;
  EXPECT_TRUE(loadSourceText(kSource, src, &error)) << error.toStdString();
  return src;
}

std::vector<int> entriesOf(const Source& src, const std::vector<std::string>& words) {
  std::vector<int> out;
  for (const std::string& w : words) out.push_back(src.findIndex(w));
  return out;
}

}  // namespace

TEST(Headwords, OneRuleLeavesOutWhatIsNoWordAndMendsTheLetterCase) {
  const Source src = source();
  const HeadwordLexicon lex = lexicon();
  const HeadwordRules rules{&lex, [](std::string_view w) { return w == "damn"; }};
  HeadwordCounts counts;
  const Headwords h = wordBookHeadwords(
      src,
      entriesOf(src, {"apple", "apples", "reservior", "building", "build", "concerning", "concern", "cheers", "cheer",
                      "regards", "regard", "CORE", "PM", "TV",
                      "may", "cance", "attent", "systematical", "mathematic", "ice-cream", "n't", "i.e.", "give up",
                      "damn", "Dr", "hah", "equivalency"}),
      rules, &counts);
  // Kept: lemmas, inflections that are words of their own (a lemma of the
  // database, a part of speech or a meaning the lemma lacks), a taught and
  // explained word the database lacks, a compound of words; respelled: the
  // common word in capitals, the month.
  EXPECT_EQ(h.spellings, (std::vector<std::string>{"apple", "building", "build", "concerning", "concern", "cheers",
                                                   "cheer", "regard", "core", "TV", "May", "systematical", "ice-cream"}));
  const struct {
    HeadwordFault fault;
    std::vector<std::string> words;
  } left[] = {
      {HeadwordFault::Inflection, {"apples", "regards"}},  // marked as a plural; no meaning of its own
      {HeadwordFault::NotAWord, {"reservior", "cance", "attent", "mathematic", "n't", "hah", "equivalency"}},
      {HeadwordFault::AllCapitals, {"PM"}},
      {HeadwordFault::Abbreviation, {"i.e.", "Dr"}},
      {HeadwordFault::MultiWord, {"give up"}},
      {HeadwordFault::Blocked, {"damn"}},
  };
  for (const auto& l : left) {
    EXPECT_EQ(counts.examples[static_cast<std::size_t>(l.fault)], l.words) << headwordFaultName(l.fault);
    EXPECT_EQ(counts.left[static_cast<std::size_t>(l.fault)], static_cast<long>(l.words.size()));
  }
  EXPECT_EQ(counts.respelled, 2);

  // Without the lexical database only the source's own marks count: the
  // plural, known by no rank or explanation of its own, goes as no word.
  const HeadwordRules bare{};
  const Headwords b = wordBookHeadwords(src, entriesOf(src, {"apple", "apples", "CORE", "may"}), bare);
  EXPECT_EQ(b.spellings, (std::vector<std::string>{"apple", "CORE", "may"}));
}

// A form is judged by the meaning the books show: "ruins" whose source puts
// a misprint first is a word of its own, but once the main-sense table leads
// it with ruin's meaning it is ruin's plural and leaves the book.
TEST(Headwords, AFormLedByItsLemmasMeaningIsAnInflection) {
  Source src;
  QString error;
  ASSERT_TRUE(loadSourceText("word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio\n"
                             "ruin,ˈruːin,,\"n. 废墟, 毁灭\\nv. 毁坏\",,,,cet4,3000,3000,s:ruins,,\n"
                             "ruins,ˈruːinz,,\"n. 虚墟, 遗迹\",,,,,9000,9000,0:ruin/1:s,,\n",
                             src, &error))
      << error.toStdString();
  HeadwordLexicon lex;
  lex.loaded = true;
  lex.lemmas = {"ruin"};
  HeadwordRules rules{&lex, {}};
  const std::vector<int> both = entriesOf(src, {"ruin", "ruins"});
  EXPECT_EQ(wordBookHeadwords(src, both, rules).spellings, (std::vector<std::string>{"ruin", "ruins"}));
  rules.shown = [](const Entry& e) { return e.word == "ruins" ? std::string("n. 废墟, 虚墟, 遗迹") : e.translation; };
  EXPECT_EQ(wordBookHeadwords(src, both, rules).spellings, (std::vector<std::string>{"ruin"}));
}

// AM heads no sense of the database, but the source's meaning of it is a
// form of "be": it is written as that word, am. PM stays in capitals.
TEST(Headwords, CapitalsThatAreAFormOfAWordAreWrittenInLowerCase) {
  WordNet net;
  long bad = 0;
  parseWordNetData("02604760 42 v 01 be 0 000 | have the quality of being\n", 'v', net, &bad);
  resolveWordNet(net);
  Source src;
  QString error;
  ASSERT_TRUE(loadSourceText("word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio\n"
                             "AM,æm,,\"be的单数第一人称\\n[计] 调幅\",,,,gk,1192,3465,,,\n"
                             "PM,,,\"出纳员, 军需官\",,,,,824,3146,,,\n",
                             src, &error))
      << error.toStdString();
  const HeadwordLexicon lex = headwordLexicon(net, {}, src);
  const HeadwordRules rules{&lex, {}};
  EXPECT_EQ(headwordSpelling("AM", rules), "am");
  EXPECT_EQ(headwordSpelling("PM", rules), "PM");
}

TEST(Headwords, TimeSynsetsOfTheLexicalDatabase) {
  const char* const data =
      "  1 licence\n"
      "15211484 28 n 01 May 0 000 | the month following April and preceding June\n"
      "15163979 28 n 02 Monday 0 Mon 0 000 | the second day of the week\n"
      "15163980 28 n 01 weekday 0 000 | any day except Sunday\n"
      "15184000 28 n 02 New_Year's_Day 0 New_Year's 0 000 | the first day of the year\n"
      "15211500 20 n 01 may 0 000 | thorny Eurasian shrub\n";
  EXPECT_EQ(timeSynsetsOfDataNoun(data),
            (TimeSynsets{{"May"}, {"Monday", "Mon"}, {"weekday"}, {"New Year's Day", "New Year's"}}));
}

TEST(DataCheck, CountsEachKindOfFaultOverTheBuiltData) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bdclib")) && QDir(dir.path()).mkpath(QStringLiteral("dictlib")));
  const Source src = source();
  auto rec = [](const char* word, const char* codes, const char* meaning) {
    return BookWord{word, codes, g(meaning)};
  };
  const std::vector<BookWord> book = {
      rec("apple", "'9pl", "n. 苹果"),           rec("apples", "'9plz", "n. 苹果"), rec("reservior", "'rez2v", "n. 贮水池"),
      rec("give up", "'giv", "放弃"),                 rec("CORE", "k0:", "n. 核心"),     rec("may", "mei", "n. 五月"),
      rec("goose", "gu:s", "n. 鹅；与...性交"), rec("mammal", "m9m2l", "n. 哺乳动物"), rec("damn", "d9m", "v. 诅咒"),
      rec("download", "'daunl2ud", "卸载，下栽"),
  };
  QString error;
  ASSERT_TRUE(writeBook(dir.filePath(QStringLiteral("bdclib")), "1b0", book, &error)) << error.toStdString();
  std::vector<ktcomm::DictEntry> entries(3);
  entries[0].headword = "apple";
  entries[0].sections[ktcomm::SectionEnglish] = {"r during the day", "v. i. See Thee.", "n. fruit with red skin"};
  // A written pair (its translation after it) is no fragment, though the
  // test for the database's examples would find no finite verb in it.
  entries[0].sections[ktcomm::SectionExamples] = {"Green apples taste sour in the summer.", g("青苹果在夏天尝起来很酸。"),
                                                  "An apple a day keeps the doctor away", g("【词义】n. 苹果"),
                                                  "the fruit is red and sweet today", g("【词义】n. 苹果"),
                                                  "an apple", g("【词义】n. 苹果"),
                                                  "was the best apple in the orchard", g("【词义】n. 苹果")};
  // The database's sentences stand among the phrase lines, checked as
  // examples are: a fragment, and (in a school book) a topic kept out.
  entries[0].sections[ktcomm::SectionPhrases] = {g("～ pie  苹果馅饼"), g("an ～ pie  【词义】n. 苹果"),
                                                 g("He peeled an ～ and drank a beer.  【词义】n. 苹果"),
                                                 g("A～ trees are easy to grow in the hills.  【词义】n. 苹果")};
  entries[1].headword = "goose";
  entries[1].sections[ktcomm::SectionExamples] = {"he goosed the unsuspecting girl at the party", g("【词义】v. 戳")};
  entries[1].sections[ktcomm::SectionRelated] = {g("同义词：twat, fool")};
  entries[2].headword = "may";
  // The drill's sentence of a phrase line is its English part: "～ be" blanks,
  // a line without the word or its placeholder gives nothing to ask.
  entries[2].sections[ktcomm::SectionPhrases] = {g("～ be  也许"), g("be able to  能够")};
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, dir.filePath(QStringLiteral("dictlib/mivoec.idx")),
                                      dir.filePath(QStringLiteral("dictlib/mivoec.lib")), &error))
      << error.toStdString();

  const HeadwordLexicon lex = lexicon();
  DataCheckInput in;
  in.folder = dir.path();
  in.books = {{"1b0", true}};
  in.source = &src;
  in.headwords = {&lex, {}};
  in.phoneticFault = [](QStringView ipa, std::string_view word) { return phoneticFault(ipa, word); };
  in.blockedWord = [](std::string_view w) { return w == "damn"; };
  in.blockedRelatedWord = [](std::string_view w) { return w == "twat" || w == "damn"; };
  in.blockedText = [](std::string_view t) { return t.find("goosed") != std::string_view::npos; };
  in.blockedSense = [](std::string_view m) { return m.find("性交") != std::string_view::npos; };
  // The sound of apple has a vowel its phonetic lacks; CORE's agrees; the others have none.
  in.spokenIpa = [](std::string_view w) {
    return std::string(w == "apple" ? "ˈæpəl" : w == "CORE" ? "kˈɔː" : w == "mammal" ? "mˈæməl" : "");
  };
  // The spelling table leads Mammal (a record spelled otherwise), the
  // pronunciation table gives apple another phonetic than its record's and
  // its entry's.
  in.headwords.leadSpelling = [](std::string_view w) { return std::string(foldWord(w) == "mammal" ? "Mammal" : ""); };
  in.tablePhonetic = [](std::string_view w) { return std::string(w == "apple" ? "ˈæpəl" : ""); };
  DataCheck check;
  ASSERT_TRUE(checkBuiltData(in, check, &error)) << error.toStdString();
  EXPECT_EQ(check.bookWords, 10);
  const struct {
    CheckKind kind;
    long count;
    const char* example;  // the first example's word
  } cases[] = {
      {CheckKind::Inflection, 1, "apples"},       {CheckKind::NotAWord, 1, "reservior"},
      {CheckKind::MultiWord, 1, "give up"},       {CheckKind::Capitals, 1, "CORE"},
      {CheckKind::LowerCaseName, 1, "may"},       {CheckKind::BlockedHeadword, 1, "damn"},
      {CheckKind::SexualSense, 1, "goose"},       {CheckKind::ObsceneExample, 1, "goose"},
      {CheckKind::RelatedObscene, 1, "goose"},    {CheckKind::BareLetter, 1, "apple"},
      {CheckKind::CrossReference, 1, "apple"},    {CheckKind::Fragment, 3, "apple"},
      {CheckKind::SchoolTopic, 1, "apple"},
      {CheckKind::UnlabelledSpecialist, 1, "download"},
      {CheckKind::NotBlankable, 1, "apple"},      {CheckKind::PhraseCloze, 1, "may"},
      {CheckKind::Phonetic, 1, "mammal"},
      {CheckKind::SoundDiffers, 1, "apple"},
      {CheckKind::SpellingLead, 1, "mammal"},
      {CheckKind::TablePhonetic, 2, "apple"},  // the record and the dictionary entry
      {CheckKind::SchoolNoEnglish, 9, "apples"},  // 1b0 is a school book; only apple has 英释
  };
  for (const auto& c : cases) {
    const CheckRow& r = check.row(c.kind);
    EXPECT_TRUE(r.checked) << r.name;
    EXPECT_EQ(r.count, c.count) << r.name;
    ASSERT_FALSE(r.examples.empty()) << r.name;
    EXPECT_EQ(r.examples[0].substr(0, r.examples[0].find(':')), c.example) << r.name;
  }
  // All but the fragments and the specialist sense.
  EXPECT_EQ(check.failures().size(), 19u);

  // A folder without the dictionary is an error, not a clean check.
  in.folder = dir.filePath(QStringLiteral("nothing"));
  EXPECT_FALSE(checkBuiltData(in, check, &error));
}

TEST(DataCheck, FragmentsAndFieldTermsWithoutTheirField) {
  const struct {
    const char* sentence;
    const char* word;
    const char* sense;
    bool fragment;
  } examples[] = {
      {"grateful for the tree's shade on a hot day", "grateful", "【词义】a. 感激的", true},
      {"was sure (or certain) she had seen it", "sure", "【词义】a. 确信", true},
      {"absorb the costs for something", "absorb", "【词义】vt. 吸收", true},
      {"an apple", "apple", "【词义】n. 苹果", true},
      {"acceptance of Newtonian mechanics was unquestioned for 200 years", "acceptance", "【词义】n. 接受", false},
      {"actually, we all help clear up after a meal", "actually", "【词义】adv. 实际上", false},
      {"he learned to tolerate the heat", "tolerate", "【词义】vt. 宽容", false},
      {"The fauvists juxtaposed strong colors", "juxtapose", "【词义】vt. 并置", false},
      {"answered with an unimpassioned defense", "unimpassioned", "【词义】a. 冷静的", true},
      {"surprised by the news, she left early", "surprise", "【词义】vt. 使惊奇", true},
  };
  for (const auto& c : examples) EXPECT_EQ(fragmentExample(c.sentence, c.word, g(c.sense)), c.fragment) << c.sentence;

  Entry e;
  e.translation = "[计] 卸载, 下栽";
  EXPECT_TRUE(specialistWithoutLabel(e, "卸载，下栽"));
  EXPECT_FALSE(specialistWithoutLabel(e, "[计] 卸载"));  // the record names its field
  EXPECT_FALSE(specialistWithoutLabel(e, "【计】卸载，下栽"));  // as the build writes it
  e.translation = "n. 可乐\n[化] 可乐果, 可乐果属";
  EXPECT_FALSE(specialistWithoutLabel(e, "n. 可乐"));
  e.translation = "n. 结肠, 冒号\n[医] 结肠";
  EXPECT_FALSE(specialistWithoutLabel(e, "n. 结肠，冒号"));  // also an everyday line's term
}

TEST(DataCheck, EnglishExplanationLines) {
  const struct {
    const char* line;
    bool bare, reference;
  } cases[] = {
      {"r during the day", true, false},
      {"s having a sweet taste", true, false},
      {"a involving the whole", true, false},
      {"s. outstanding", true, false},
      {"adj. having a sweet taste", false, false},
      {"n. a person who acts", false, false},
      {"v. i. See Thee.", false, true},
      {"pron. Them. See Hem.", false, true},
      {"n. & adv. See Aught.", false, true},
      {"pron. See the Note under Her, pron.", false, true},
      {"n. a pointer to see the others", false, false},
      {"adj. See also the table below for sizes", false, false},
      {"interj. Same as Ha.", false, true},
      {"n. Same as Equivalence.", false, true},
      {"adj. the same as before", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bareLetterLine(c.line), c.bare) << c.line;
    EXPECT_EQ(crossReferenceLine(c.line), c.reference) << c.line;
  }
}
