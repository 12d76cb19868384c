// Meanings shortened for book records, and the dictionary's section texts.
#include "data/lib/meaning.h"
#include "data/lib/phonetic.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace databuild;

namespace {
std::string g(const char* utf8) { return lexor::toGbk(QString::fromUtf8(utf8)); }
}  // namespace

TEST(Meaning, ParsesPartsOfSpeechAndDropsFieldLines) {
  auto lines = parseTranslation("vt. 放弃, 抛弃；遗弃\nn. 放任（一种, 状态）\n[网络] 放弃\n[医] 弃");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].pos, QStringLiteral("vt."));
  EXPECT_EQ(lines[0].items, (QStringList{QStringLiteral("放弃"), QStringLiteral("抛弃"), QStringLiteral("遗弃")}));
  EXPECT_EQ(lines[1].items, (QStringList{QStringLiteral("放任（一种, 状态）")}));
  // Only field lines: they are kept, without their label.
  auto only = parseTranslation("[计] 运行, 执行");
  ASSERT_EQ(only.size(), 1u);
  EXPECT_TRUE(only[0].pos.isEmpty());
  EXPECT_EQ(only[0].items.size(), 2);
  // A term given twice in a line is one meaning.
  auto twice = parseTranslation("vi. 发生, 发生, 恰巧\nn. 手工，手工艺，手工");
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice[0].items, (QStringList{QStringLiteral("发生"), QStringLiteral("恰巧")}));
  EXPECT_EQ(twice[1].items, (QStringList{QStringLiteral("手工"), QStringLiteral("手工艺")}));
}

TEST(Meaning, BookMeaningsFitTheirBytesSenseBySense) {
  const char* go = "vi. 去, 走, 达到, 运转\nvt. 以...打赌, 对付\nn. 去, 尝试";
  struct Case {
    const char* translation;
    std::size_t max;
    const char* expected;
    bool shortened;
  } cases[] = {
      {go, 200, "vi. 去，走，达到，运转；vt. 以...打赌，对付；n. 去，尝试", false},
      // Every part of speech gets its first meaning before any gets a second.
      {go, 40, "vi. 去，走；vt. 以...打赌，对付；n. 去", true},
      {go, 30, "vi. 去；vt. 以...打赌；n. 去", true},
      {go, 12, "vi. 去，走", true},
      {go, 9, "vi. 去", true},
      // A first meaning that alone is too long is cut between characters.
      {"n. 一个很长的意思", 9, "n. 一个很", true},
      {"n. 一个很长的意思", 10, "n. 一个很", true},
      // Separators of the record never get through.
      {"n. 价格$[美元]~*", 100, "n. 价格 (美元)  ", false},
      {"", 50, "", false},
  };
  for (const Case& c : cases) {
    TextStats st;
    std::string got = bookMeaning(c.translation, c.max, st);
    EXPECT_EQ(got, g(c.expected)) << c.translation << " / " << c.max;
    EXPECT_LE(got.size(), c.max);
    EXPECT_EQ(st.shortened, c.shortened ? 1 : 0) << c.translation << " / " << c.max;
  }
}

TEST(Meaning, CountsTextOutsideTheCodePage) {
  TextStats st;
  std::string got = bookMeaning("n. 笑脸\xF0\x9F\x98\x80", 100, st);
  EXPECT_EQ(got, g("n. 笑脸?"));
  EXPECT_EQ(st.unmapped, 1);
}

TEST(Meaning, InflectionsWithChineseLabels) {
  struct Case {
    const char* exchange;
    const char* word;
    const char* expected;
  } cases[] = {
      {"i:going/p:went/d:gone/3:goes", "go", "过去式：went\n过去分词：gone\n现在分词：going\n第三人称单数：goes"},
      {"p:ran/i:running/d:run/0:run/1:d/3:runs/s:runs", "run",
       "过去式：ran\n现在分词：running\n第三人称单数：runs\n复数：runs"},
      {"0:go/1:p", "went", "原形：go"},
      {"r:bigger/t:biggest", "big", "比较级：bigger\n最高级：biggest"},
      {"", "x", ""},
      {"s:/bad/p", "x", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(inflectionText(c.exchange, c.word), QString::fromUtf8(c.expected)) << c.exchange;
}

TEST(Meaning, PhrasesPutTheTildeInPlaceOfTheHeadWord) {
  std::vector<Phrase> ps = {{"give up", "放弃, 停止\n[法] 放弃"}, {"give it to", "给"}, {"Give way", "让路"}};
  EXPECT_EQ(phraseText("give", ps), QStringLiteral("～ up  放弃，停止\n～ it to  给\n～ way  让路"));
}

TEST(Phonetics, SynthesiserIpaInDictionaryNotation) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"wˈɪədli", "ˈwɪədli"},            // stress before its syllable
      {"ɐkˈaʊnt", "əˈkaʊnt"},            // reduced vowel; au stays
      {"ˈaksɪdənts", "ˈæksɪdənts"},      // the British short a
      {"ɪkstɹˈɔːdɪnəɹi", "ɪkˈstɹɔːdɪnəɹi"},  // only a legal onset moves with the mark
      {"ˌɪntəɹnˈaʃənəl", "ˌɪntəɹˈnæʃənəl"},
      {"lˈaɪt", "ˈlaɪt"},
      {"ɐkˈaʊnt fɔː", "əˈkaʊnt fɔː"},
      {"ɹɪtˈɜːn", "ɹɪˈtɜːn"},
      {"hˈaʊs", "ˈhaʊs"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dictionaryIpa(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
  PhoneticStats st;
  EXPECT_EQ(entryCodes("", "weirdly", "wˈɪədli", st), "'wi2dli");
  EXPECT_EQ(entryCodes("'æpl", "apple", "ˈapəl", st), "'9pl");  // the source wins when it has one
  EXPECT_EQ(st.fromSynthesiser, 1);
}
