// Which phrases the dictionaries take, and which a word lists.
#include "data/lib/dictbuild.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace databuild;

namespace {

Entry entry(std::string word, std::string translation, std::string tags = "", int frq = 0) {
  Entry e;
  e.word = std::move(word);
  e.translation = std::move(translation);
  e.tags = std::move(tags);
  e.frq = frq;
  return e;
}

}  // namespace

TEST(DictBuild, PhrasesOfCommonWordsWithGeneralMeanings) {
  Source src;
  src.entries = {entry("give", "给", "cet4", 90),  entry("up", "向上", "", 60),      entry("way", "路", "zk", 95),
                 entry("rare", "罕见", "", 30000),   entry("give up", "放弃"),          entry("give way", "让路"),
                 entry("give rare", "罕给"),         entry("Give Up", "放弃"),          entry("give up way up way", "太长"),
                 entry("up way", "[计] 上行"),       entry("way up", "[计] 上行\n上去"), entry("give  up", "两个空格"),
                 entry("give up", "")};
  src.index();
  std::vector<int> chosen = selectPhrases(src, commonWords(src));
  std::vector<std::string> words;
  for (int i : chosen) words.push_back(src.entries[static_cast<std::size_t>(i)].word);
  EXPECT_EQ(words, (std::vector<std::string>{"give up", "give way", "way up"}));
}

TEST(DictBuild, AWordKeepsItsMostUsefulPhrasesAlphabetically) {
  Source src;
  src.entries = {entry("give", "vt. 给", "cet4", 90), entry("up", "向上", "", 60), entry("off", "离开", "", 300)};
  std::vector<int> phrases;
  auto addPhrase = [&](std::string p) {
    src.entries.push_back(entry(std::move(p), "短语"));
    phrases.push_back(static_cast<int>(src.entries.size()) - 1);
  };
  // 31 two-word phrases with ever rarer second words, one three-word phrase
  // with common words, and the two common ones.
  for (int i = 0; i < 31; ++i) {
    const std::string w = std::string("z") + char('a' + i / 26) + char('a' + i % 26);
    src.entries.push_back(entry(w, "词", "", 19000 + i));
    addPhrase("give " + w);
  }
  addPhrase("give up off");
  addPhrase("give up");
  addPhrase("give off");
  src.index();
  TextStats text;
  PhoneticStats phon;
  DictStats stats;
  std::vector<ktcomm::DictEntry> entries = wordEntries(src, phrases, {}, text, phon, stats);
  const ktcomm::DictEntry& give = entries[0];
  ASSERT_EQ(give.headword, "give");
  const std::vector<std::string>& lines = give.sections[ktcomm::SectionPhrases];
  ASSERT_EQ(lines.size(), kPhrasesPerWord);
  auto has = [&](const char* utf8) {
    return std::find(lines.begin(), lines.end(), lexor::toGbk(QString::fromUtf8(utf8))) != lines.end();
  };
  EXPECT_TRUE(has("～ up  短语"));
  EXPECT_TRUE(has("～ off  短语"));
  EXPECT_TRUE(has("～ zaa  短语"));
  EXPECT_FALSE(has("～ up off  短语"));  // longer phrases yield first
  EXPECT_FALSE(has("～ zbd  短语"));     // the rarest yield too
  EXPECT_FALSE(has("～ zbe  短语"));
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  // The phrases themselves are no word entries.
  for (const ktcomm::DictEntry& e : entries) EXPECT_EQ(e.headword.find(' '), std::string::npos) << e.headword;
}
