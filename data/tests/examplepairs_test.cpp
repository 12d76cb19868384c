// The example pairs written for this suite: each rule of their check, the
// committed file against the rules that need no outside data, their place
// first in a word's examples, and the cloze drill showing the translation
// as its hint through the engine's own reader.
#include "data/lib/builder.h"
#include "data/lib/examplepairs.h"
#include "data/lib/wordexamples.h"

#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "engine/vcapi/vc_text_sentence.h"
#include "platform/codepage.h"
#include "platform/testsupport/testservices.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace databuild;

namespace {

std::string g(const char* utf8) { return lexor::toGbk(QString::fromUtf8(utf8)); }

}  // namespace

// A pair per rule; the first passes.
TEST(ExamplePairs, EachRuleIsChecked) {
  const ContentFilter filter;
  const struct {
    ExamplePair pair;
    const char* fault;  // part of the message; empty: none
  } rows[] = {
      {{1, "bank", "n", "She keeps her savings in the bank near her school.", "她把积蓄存在学校附近的银行里。"}, ""},
      {{1, "make", "v", "Mum is making a cake for my birthday!", "妈妈正在为我的生日做蛋糕！"}, ""},  // a form
      {{1, "bank", "x", "She keeps her savings in the bank.", "她把积蓄存在银行里。"}, "unknown part of speech"},
      {{1, "bank", "n", "She keeps her savings in the [bank].", "她把积蓄存在银行里。"}, "record format"},
      {{1, "bank", "n", "She keeps her savings in the bank.", "她把积蓄存在银行里~。"}, "record format"},
      {{1, "café", "n", "We had lunch at the café today.", "我们今天在咖啡馆吃了午饭。"}, "not plain text"},
      {{1, "bank", "n", "The bank is open.", "银行开着。"}, "of 4 words"},
      {{1, "bank", "n", "The old bank near the park and the river in our small town opens at nine every single morning.",
        "我们小镇上公园和河边的那家老银行每天早上九点开门。"},
       "of 19 words"},
      {{1, "bank", "n", "she keeps her savings in the bank.", "她把积蓄存在银行里。"}, "capital"},
      {{1, "bank", "n", "She keeps her savings in the bank", "她把积蓄存在银行里。"}, "end with"},
      {{1, "stop", "v", "The bus stopped at the corner of the street.", "公共汽车在街角停了下来。"}, "no form of the word"},
      {{1, "study", "v", "She studies English every evening at home.", "她每天晚上在家学英语。"}, "no form of the word"},
      {{1, "noise", "n", "That horseshit about the noise in the garden was wrong.", "关于花园里噪音的那些话是错的。"}, "content filter"},
      {{1, "cheap", "a", "He bought some cheap cigarettes at the shop.", "他在商店买了些便宜的香烟。"}, "school books keep out"},
      {{1, "car", "n", "The police found a gun in the car.", "警察在车里发现了一支枪。"}, "school books keep out"},
      // A pair may name its own word; the topic is judged by what is around it.
      {{1, "gun", "n", "The starter fired a gun to begin the race.", "发令员鸣枪开始比赛。"}, ""},
      {{1, "smoke", "v", "Smoking is bad for your health.", "吸烟有害健康。"}, ""},
      {{1, "gun", "n", "He hid a gun and some drugs under the bed.", "他把一支枪和一些毒品藏在床下。"}, "school books keep out"},
      {{1, "bank", "n", "She keeps her savings in the bank.", ""}, "no translation"},
      {{1, "bank", "n", "She keeps her savings in the bank.", "bank."}, "no Chinese"},
      {{1, "bank", "n", "She keeps her savings in the bank.", "她把积蓄存在银行里"}, "does not end"},
      {{1, "bank", "n", "She keeps her savings in the bank.", "她把积蓄存在银行里😀。"}, "code page 936"},
  };
  for (const auto& r : rows) {
    const std::string fault = pairFault(r.pair, filter);
    if (*r.fault == 0) EXPECT_EQ(fault, "") << r.pair.english;
    else EXPECT_NE(fault.find(r.fault), std::string::npos) << r.pair.english << ": " << fault;
  }
  std::vector<std::string> faults;
  const ExamplePairs p = parseExamplePairs("# comment\nbank\tn\tOne.\t一。\nbank\tn\tno translation\nBank\tv\tTwo.\t二。\n", &faults);
  EXPECT_EQ(faults, std::vector<std::string>{"line 3: not 4 fields separated by TAB"});
  ASSERT_EQ(p.pairs.size(), 2u);
  EXPECT_EQ(p.byWord.at("bank"), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(p.pairs[1].line, 4);
}

// Every committed pair passes the rules that need no outside data (our own
// filter lists stand for the maintained one).
TEST(ExamplePairs, CommittedPairsPassTheirRules) {
  QFile f(QStringLiteral(LEXOR_DATA_SOURCE "/text/examples.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  std::vector<std::string> faults;
  const ExamplePairs p = parseExamplePairs(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &faults);
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_FALSE(p.pairs.empty());
  const ContentFilter filter;
  for (const ExamplePair& pair : p.pairs) EXPECT_EQ(pairFault(pair, filter), "") << "line " << pair.line << ": " << pair.english;
}

// The database's examples as a book prints them.
TEST(ExamplePairs, ShapedSentences) {
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"they pulled the canoe up on the bank", "They pulled the canoe up on the bank."},
      {"Where do you bank in this town?", "Where do you bank in this town?"},
      {"stop that noise!", "Stop that noise!"},
      {"he sat on the edge of the bed;", "He sat on the edge of the bed."},
      {"the rush hour  ", "The rush hour."},
  };
  for (const auto& r : rows) EXPECT_EQ(shapedSentence(r.in), r.out);
}

// A word's written pairs come first among its examples, the translation on
// the line after its sentence, so the cloze drill shows it as its hint.
TEST(ExamplePairs, TheClozeHintIsTheTranslation) {
  Source src;
  QString error;
  ASSERT_TRUE(loadSourceText("word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio\n"
                             "lid,,,n. 盖子,,,,zk,5000,5000,s:lids,,\n"
                             "bank,,,n. 银行,,,,zk,406,663,s:banks,,\n",
                             src, &error));
  WordNet net;
  parseWordNetData("08420278 14 n 01 bank 0 000 | a financial institution; \"he cashed a check at the bank\"\n", 'n', net);
  for (char pos : {'v', 'a', 'r'}) parseWordNetData("", pos, net);
  parseWordNetIndex("bank n 1 0 1 0 08420278\n", 'n', net);
  resolveWordNet(net);
  std::vector<std::string> faults;
  const ExamplePairs pairs = parseExamplePairs("lid\tn\tPut the lid back on the jar after you use it.\t用完后把盖子盖回罐子上。\n"
                                               "bank\tn\tShe keeps her savings in the bank.\t她把积蓄存在银行里。\n",
                                               &faults);
  DictExtras extras;
  extras.wordnet = &net;
  extras.pairs = &pairs;
  TextStats text;
  PhoneticStats phon;
  DictStats stats;
  std::vector<ktcomm::DictEntry> entries = wordEntries(src, {}, {}, text, phon, stats, extras);
  EXPECT_EQ(stats.pairsShown, 2);
  ASSERT_EQ(entries.size(), 2u);
  // bank: its pair is its example; the database's, shaped and with its
  // meaning line, stands among the placeholder lines, which the drill
  // takes only for a word without pairs.
  EXPECT_EQ(entries[1].sections[ktcomm::SectionExamples],
            (std::vector<std::string>{"She keeps her savings in the bank.", g("她把积蓄存在银行里。")}));
  EXPECT_EQ(entries[1].sections[ktcomm::SectionPhrases],
            (std::vector<std::string>{g("He cashed a check at the ～.  【词义】n. 银行")}));
  QTemporaryDir dir;
  const QString idx = dir.filePath(QStringLiteral("mivoec.idx")), lib = dir.filePath(QStringLiteral("mivoec.lib"));
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, idx, lib, &error)) << error.toStdString();
  ktcomm::DictObject dict;
  ktcomm::vcInitDictObject(dict, lexor::toGbk(idx), lexor::toGbk(lib));
  ASSERT_EQ(ktcomm::vcCmOpenDict(dict), 0);
  corvex::ClozeSentence cloze;
  ASSERT_EQ(corvex::vcGetClozeSentence(dict, "lid", cloze), 1);
  EXPECT_EQ(cloze.meaning, g("用完后把盖子盖回罐子上。"));
  EXPECT_EQ(cloze.sentence, "Put the ___ back on the jar after you use it.");
  EXPECT_EQ(cloze.answer, "lid");
  // Whatever the drill draws (it draws anew each second), a word with a
  // written pair shows its translation.
  auto& clock = *lexor::test::testServices().clock;
  const QDateTime start = clock.now();
  for (int i = 0; i < 20; ++i) {
    clock.set(start.addSecs(i));
    ASSERT_EQ(corvex::vcGetClozeSentence(dict, "bank", cloze), 1);
    EXPECT_EQ(cloze.meaning, g("她把积蓄存在银行里。")) << i;
    EXPECT_EQ(cloze.sentence, "She keeps her savings in the ____.") << i;
  }
  // A word without pairs takes the database's sentence, its meaning line as the hint.
  entries[1].sections[ktcomm::SectionExamples].clear();
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, idx, lib, &error)) << error.toStdString();
  ktcomm::vcCmCloseDict(dict);
  ASSERT_EQ(ktcomm::vcCmOpenDict(dict), 0);
  ASSERT_EQ(corvex::vcGetClozeSentence(dict, "bank", cloze), 1);
  EXPECT_EQ(cloze.sentence, "He cashed a check at the ____.");
  EXPECT_EQ(cloze.meaning, g("【词义】n. 银行"));
  EXPECT_EQ(cloze.sample, "He cashed a check at the bank.");
}

// A school word's database sentences keep to its main sense's part of
// speech and out of the topics school books keep out; another word's keep
// every sense its Chinese lines have.
TEST(ExamplePairs, SchoolWordsKeepTheirSenseAndTheSchoolTopics) {
  Source src;
  QString error;
  ASSERT_TRUE(loadSourceText("word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio\n"
                             "dart,,,n. 飞镖\\nvi. 疾走,,,,zk,9000,9000,s:darts/p:darted/d:darted/i:darting/3:darts,,\n",
                             src, &error))
      << error.toStdString();
  WordNet net;
  parseWordNetData("03162818 06 n 01 dart 0 000 | a small narrow pointed missile; \"the boy threw a dart at the board\"; "
                   "\"the bird was killed with a poisoned dart\"\n",
                   'n', net);
  parseWordNetData("01899726 38 v 01 dart 0 000 | move with sudden speed; \"the cat darted across the busy road\"\n", 'v',
                   net);
  for (char pos : {'a', 'r'}) parseWordNetData("", pos, net);
  parseWordNetIndex("dart n 1 0 1 0 03162818\n", 'n', net);
  parseWordNetIndex("dart v 1 0 1 0 01899726\n", 'v', net);
  resolveWordNet(net);
  std::vector<std::string> faults;
  const SenseTable table = parseSenseTable("dart\tn\t03162818-n\t-\n", &faults);
  ASSERT_EQ(faults, std::vector<std::string>{});
  const MainSenseIndex senses{&table, nullptr};
  const std::unordered_set<std::string> school = {"dart"}, none;
  const struct {
    const std::unordered_set<std::string>* schoolWords;
    std::vector<const char*> lines;
    long topic, otherPos;
  } rows[] = {
      {&school, {"The boy threw a ～ at the board.  【词义】n. 飞镖"}, 1, 1},
      {&none,
       {"The boy threw a ～ at the board.  【词义】n. 飞镖", "The bird was killed with a poisoned ～.  【词义】n. 飞镖",
        "The cat darted across the busy road.  【词义】vi. 疾走"},
       0, 0},
  };
  for (const auto& r : rows) {
    DictExtras extras;
    extras.wordnet = &net;
    extras.senses = &senses;
    extras.schoolWords = r.schoolWords;
    TextStats text;
    PhoneticStats phon;
    DictStats stats;
    const std::vector<ktcomm::DictEntry> entries = wordEntries(src, {}, {}, text, phon, stats, extras);
    ASSERT_EQ(entries.size(), 1u);
    std::vector<std::string> want;
    for (const char* l : r.lines) want.push_back(g(l));
    EXPECT_EQ(entries[0].sections[ktcomm::SectionPhrases], want);
    EXPECT_TRUE(entries[0].sections[ktcomm::SectionExamples].empty());
    EXPECT_EQ(stats.examplesSchoolTopic, r.topic);
    EXPECT_EQ(stats.examplesSchoolOtherPos, r.otherPos);
  }
}

// The word itself becomes the placeholder, a capital that opens the
// sentence kept; its other forms and other words stay.
TEST(ExamplePairs, SampleLinesWriteThePlaceholder) {
  const struct {
    const char* sentence;
    const char* word;
    const char* line;
  } rows[] = {
      {"He cashed a check at the bank.", "bank", "He cashed a check at the ～."},
      {"Bank clerks count the money.", "bank", "B～ clerks count the money."},
      {"The banks and the bank's staff.", "bank", "The banks and the ～'s staff."},
      {"A sandbank rose from the river.", "bank", "A sandbank rose from the river."},
      {"March winds blow in March.", "March", "～ winds blow in ～."},
  };
  for (const auto& r : rows) EXPECT_EQ(withPlaceholder(r.sentence, r.word), g(r.line)) << r.sentence;
}
