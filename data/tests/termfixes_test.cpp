// The source's Chinese terms that are wrong in themselves, mended by the
// table text/terms.txt wherever a translation becomes a line; WordNet's
// senses of prostitution kept beside no other first sense. A small source and lexical database in the real formats.
#include "data/lib/builder.h"
#include "data/lib/contentfilter.h"
#include "data/lib/mainsense.h"
#include "data/lib/termfixes.h"

#include "platform/codepage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace databuild;

namespace {

QString u(const std::string& gbk) { return lexor::fromGbk(gbk); }

const char* const kSource =
    "word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio\n"
    "cloak,,,\"n. 斗蓬, 大氅, 掩护\\nvt. 遮掩, 隐匿, 使披斗蓬\",,,,cet4,5000,5000,,,\n"
    "ass,,,\"n. 驴, 傻瓜, 笨蛋, 屁股\\n[计] 模拟仿真系统\",,,,cet6,6000,6000,,,\n"
    "doll,,,\"n. 洋娃娃, 无头脑的美丽女人\",,,,zk,3000,3000,,,\n"
    "play,,,\"n. 游戏, 剧本\\nv. 玩, 演奏, 传摇曳, (使)跳动\",,,,zk,100,100,,,\n"
    "ponce,,,\"n. 男妓；靠妓女为生的人, 为妓女拉客的人\",,,,,0,0,,,\n"
    "goddamn,,,\"a. 该死的, 完全的\",,,,,0,0,,,\n"
    "john,,,\"n. 盥洗室, 厕所, 嫖客\",,,,,0,0,,,\n"
    "brothel,,,n. 妓院,,,,,0,0,,,\n";

const char* const kTerms =
    "# word  wrong  right\n"
    "cloak\t斗蓬\t斗篷\n"
    "play\t传摇曳\t摇曳\n"
    "ass\t屁股\t-\n"
    "doll\t无头脑的美丽女人\t-\n"
    "ponce\t男妓\t-\n"
    "goddamn\t该死的\t〈粗〉该死的\n";

const char* const kWordNet[][2] = {
    {"data.noun",
     "04446276 06 n 02 toilet 0 john 0 000 | a room or building equipped with one or more toilets\n"
     "10218164 18 n 02 trick 0 john 0 000 | a prostitute's customer\n"
     "02857023 06 n 02 brothel 0 bordello 0 000 | a building where prostitutes are available\n"},
    {"data.verb", ""},
    {"data.adj", ""},
    {"data.adv", ""},
    {"index.noun", "john n 2 0 2 0 04446276 10218164\ntrick n 1 0 1 0 10218164\n"
                   "brothel n 1 0 1 0 02857023\ntoilet n 1 0 1 0 04446276\nbordello n 1 0 1 0 02857023\n"},
    {"index.verb", ""},
    {"index.adj", ""},
    {"index.adv", ""},
    {"cntlist.rev", ""},
};

bool writeFile(const QString& path, const char* text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text) >= 0;
}

}  // namespace

// The table's rows are read and checked against the source; a bad row fails the build.
TEST(TermTable, RowsAreReadAndChecked) {
  Source src;
  QString error;
  ASSERT_TRUE(loadSourceText(kSource, src, &error)) << error.toStdString();
  struct Case {
    const char* row;
    const char* fault;  // "" when the row is good
  };
  const Case cases[] = {
      {"cloak\t斗蓬\t斗篷", ""},
      {"doll\t无头脑的美丽女人\t-", ""},
      {"cloak\t斗蓬", "line 1: not 3 fields separated by TAB"},
      {"cloak\t\t斗篷", "line 1: an empty field"},
      {"cloak\t斗蓬\t斗蓬", "line 1: the right term is the wrong one"},
      {"cloka\t斗蓬\t斗篷", "line 1 cloka: not a word of the source"},
      {"cloak\t帐蓬\t帐篷", "line 1 cloak: the translation does not hold the term"},
      // A row that drops a meaning names the whole meaning, not a part of it.
      {"doll\t美丽女人\t-", "line 1 doll: the translation has no such meaning"},
      {"cloak\t斗蓬\t斗篷\xF0\x9F\x98\x80", "line 1 cloak: the right term is not in code page 936"},
      // Dropping a word's last meaning would take it out of its books unseen.
      {"brothel\t妓院\t-", "line 1 brothel: the rows drop every meaning of the word"},
      {"doll\t洋娃娃\t-\ndoll\t无头脑的美丽女人\t-", "line 2 doll: the rows drop every meaning of the word"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    const TermTable t = parseTermTable(c.row, &faults);
    for (std::string& f : termTableFaults(t, src)) faults.push_back(std::move(f));
    EXPECT_EQ(faults, c.fault[0] ? std::vector<std::string>{c.fault} : std::vector<std::string>{}) << c.row;
  }
  std::vector<std::string> faults;
  EXPECT_EQ(parseTermTable("cloak\t斗蓬\t斗篷\n# again\ncloak\t斗蓬\t斗篷\n", &faults).rows.size(), 1u);
  EXPECT_EQ(faults, std::vector<std::string>{"line 3: the same word and term twice"});

  // The build stops on a bad table, naming it.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("terms.txt"));
  ASSERT_TRUE(writeFile(file, "cloak\t帐蓬\t帐篷\n"));
  EXPECT_FALSE(mendSourceTerms(file, src, &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("text/terms.txt: 1 faults: line 1 cloak"))) << error.toStdString();

  // The shipped table has the right shape (its check against the source is the build's).
  QFile shipped(QStringLiteral(LEXOR_DATA_SOURCE "/text/terms.txt"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray text = shipped.readAll();
  faults.clear();
  EXPECT_FALSE(parseTermTable(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), &faults).rows.empty());
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// The main-sense table's lead puts its terms back in front of its line: a row
// that drops such a term must still take it from another line. A lead also
// gives a word whose every source term is dropped its meaning.
TEST(TermTable, RowsAgainstTheLeads) {
  Source src;
  QString error;
  ASSERT_TRUE(loadSourceText("word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio\n"
                             "a,,,\"art. 一, 一个\\nn. 第一个字母 A, 一个\",,,,zk,1,1,,,\n"
                             "despite,,,\"prep. 尽管, 不管\\nn. 轻视, 憎恨\",,,,zk,900,900,,,\n"
                             "adversely,,,\"adv. 不利, 有害\",,,,cet6,9000,9000,,,\n",
                             src, &error))
      << error.toStdString();
  std::vector<std::string> faults;
  const SenseTable senses = parseSenseTable("a\tart\t-\t一，一个\tused before a singular noun\n"
                                            "adversely\tr\t-\t不利地，有害地\tin a harmful way\n"
                                            "despite\tprep\t-\t尽管\tused to say that something is true although\n",
                                            &faults);
  ASSERT_TRUE(faults.empty()) << faults.front();
  const std::string nothing = "line 1 despite: the word's lead in senses.txt names the term, so dropping it does nothing";
  const std::string empty = "line 2 adversely: the rows drop every meaning of the word";
  struct Case {
    const char* rows;
    std::string withLeads, withoutLeads;  // the fault, empty when none
  };
  const Case cases[] = {
      // 尽管 stands only in the lead's line: the row does nothing.
      {"despite\t尽管\t-", nothing, ""},
      {"despite\t不管\t-", "", ""},
      // 一个 also leaves the letter's line.
      {"a\t一个\t-", "", ""},
      {"a\t第一个字母 A\t-\na\t一个\t-", "", ""},
      // The lead's terms take the place of the source's.
      {"adversely\t不利\t-\nadversely\t有害\t-", "", empty},
  };
  for (const Case& c : cases) {
    const TermTable t = parseTermTable(c.rows, nullptr);
    const auto expected = [](const std::string& f) { return f.empty() ? std::vector<std::string>{} : std::vector<std::string>{f}; };
    EXPECT_EQ(termTableFaults(t, src, &senses), expected(c.withLeads)) << c.rows;
    EXPECT_EQ(termTableFaults(t, src), expected(c.withoutLeads)) << c.rows;
  }
}

// A right term replaces its wrong text wherever it stands (a misspelling inside
// a longer term too), but one that completes the wrong term replaces only the
// whole term: inside a longer term the text is complete already.
TEST(TermTable, ReplacedTextInsideLongerTerms) {
  struct Case {
    const char* translation;
    TermRow row;
    const char* mended;
  };
  const Case cases[] = {
      {"n. 斗蓬, 大氅\nvt. 遮掩, 使披斗蓬", {1, "cloak", "斗蓬", "斗篷"}, "n. 斗篷, 大氅\nvt. 遮掩, 使披斗篷"},
      {"n. 槌, 议事槌, 小木槌", {1, "gavel", "槌", "小木槌"}, "n. 小木槌, 议事槌, 小木槌"},
      {"adv. 机械, 用机械, 机械学", {1, "mechanically", "机械", "机械地"}, "adv. 机械地, 用机械, 机械学"},
      {"vt. 脱, 摆脱\n[化] 脱", {1, "doff", "脱", "脱下（衣帽）"}, "vt. 脱下（衣帽）, 摆脱\n[化] 脱下（衣帽）"},
  };
  for (const Case& c : cases) EXPECT_EQ(mendedTranslation(c.translation, {&c.row}), c.mended) << c.translation;
}

// What the dictionary and the book records show once the table is applied.
TEST(TermTable, MendedLinesInTheDictionaryAndRecords) {
  QTemporaryDir dir;
  for (const auto& [name, text] : kWordNet) ASSERT_TRUE(writeFile(dir.filePath(QString::fromLatin1(name)), text));
  ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("terms.txt")), kTerms));
  Source src;
  WordNet net;
  QString error;
  ASSERT_TRUE(loadSourceText(kSource, src, &error)) << error.toStdString();
  ASSERT_TRUE(loadWordNet(dir.path(), net, &error)) << error.toStdString();
  const ContentFilter filter;
  ASSERT_TRUE(mendSourceTerms(dir.filePath(QStringLiteral("terms.txt")), src, &error)) << error.toStdString();
  applyContentFilter(net, filter);
  prepareTranslations(src, &net, filter);

  TextStats text;
  PhoneticStats phon;
  DictStats stats;
  DictExtras extras;
  extras.wordnet = &net;
  extras.filter = &filter;
  const std::vector<ktcomm::DictEntry> entries = wordEntries(src, {}, {}, text, phon, stats, extras);
  auto lines = [&](const char* w, int section) {
    QStringList out;
    for (const ktcomm::DictEntry& e : entries)
      if (e.headword == w)
        for (const std::string& l : e.sections[static_cast<std::size_t>(section)]) out << u(l);
    return out.join(u'\n');
  };
  auto record = [&](const char* w) { return u(bookMeaning(src.find(w)->translation, 90, text)); };

  struct Case {
    const char* word;
    int section;        // -1: the book record's meaning
    const char* shown;  // UTF-8: the section's lines; a part of the record's meaning
    const char* lacks;  // UTF-8: what the record's meaning must not hold
  };
  const Case cases[] = {
      {"cloak", ktcomm::SectionMeaning, "n. 斗篷，大氅，掩护\nvt. 遮掩，隐匿，使披斗篷", ""},
      {"cloak", -1, "斗篷", "斗蓬"},
      {"ass", ktcomm::SectionMeaning, "n. 驴，傻瓜，笨蛋", ""},
      {"ass", -1, "驴", "屁股"},
      {"doll", -1, "洋娃娃", "女人"},
      {"play", ktcomm::SectionMeaning, "n. 游戏，剧本\nv. 玩，演奏，摇曳，(使)跳动", ""},
      {"play", -1, "玩", "传"},
      // ponce is a pimp, not a male prostitute.
      {"ponce", ktcomm::SectionMeaning, "n. 靠妓女为生的人", ""},
      // A right term may add the label the source left out.
      {"goddamn", ktcomm::SectionMeaning, "a. 〈粗〉该死的，完全的", ""},
      // WordNet's sense of prostitution: not beside john's first sense, the
      // toilet; brothel's own first sense stays.
      {"john", ktcomm::SectionMeaning, "n. 盥洗室，厕所", ""},
      {"john", ktcomm::SectionEnglish, "n. a room or building equipped with one or more toilets", ""},
      {"brothel", ktcomm::SectionEnglish, "n. a building where prostitutes are available", ""},
  };
  for (const Case& c : cases) {
    if (c.section >= 0) {
      EXPECT_EQ(lines(c.word, c.section).toStdString(), c.shown) << c.word << " " << c.section;
      continue;
    }
    const QString r = record(c.word);
    EXPECT_TRUE(r.contains(QString::fromUtf8(c.shown))) << c.word << ": " << r.toStdString();
    EXPECT_FALSE(r.contains(QString::fromUtf8(c.lacks))) << c.word << ": " << r.toStdString();
  }
}

// Which of WordNet's definitions are senses of prostitution.
TEST(TermTable, SensesOfProstitution) {
  const std::pair<const char*, bool> cases[] = {
      {"a prostitute's customer", true},
      {"a woman who runs a house of prostitution", true},
      {"Someone who patronizes prostitutes", true},
      {"an illegal enterprise (such as extortion or fraud or drug peddling or prostitution) carried on for profit", false},
      {"the streets of a city viewed as a depressed environment in which there is poverty and crime and prostitution", false},
      {"a room or building equipped with one or more toilets", false},
  };
  for (const auto& [gloss, expected] : cases) EXPECT_EQ(prostitutionGloss(gloss), expected) << gloss;
}
