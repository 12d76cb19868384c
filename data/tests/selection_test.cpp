// Which words go into which book, in which order.
#include "data/lib/ecdict.h"
#include "data/lib/selection.h"

#include <gtest/gtest.h>

#include <set>

using namespace databuild;

namespace {

// index() runs only after the entries are in place, before any selection call uses the source.
Source makeSource(std::vector<Entry> entries) {
  Source s;
  s.entries = std::move(entries);
  s.index();
  return s;
}

// Maps entry indices to their words, keeping order.
std::vector<std::string> words(const Source& s, const std::vector<int>& idx) {
  std::vector<std::string> out;
  for (int i : idx) out.push_back(s.entries[static_cast<std::size_t>(i)].word);
  return out;
}

// frq and bnc default to 0; below, a word with frq 0 is the unranked one.
Entry e(std::string word, std::string tags, int frq = 0, int bnc = 0) {
  Entry x;
  x.word = std::move(word);
  x.tags = std::move(tags);
  x.frq = frq;
  x.bnc = bnc;
  return x;
}

}  // namespace

TEST(Selection, UsableWords) {
  struct Case {
    std::string word;
    bool usable;
  } cases[] = {
      {"apple", true},         {"father-in-law", true}, {"i.e.", true},  {"account for", true},
      {"", false},             {"'tween", false},       {"-able", false}, {"café", false},
      {"a$b", false},          {"a[b", false},          {"a~b", false},  {"a*b", false},
      {std::string(30, 'a'), true}, {std::string(31, 'a'), false}, {"tab\there", false},
  };
  // Spaces, inner hyphens and dots are allowed. A leading apostrophe or hyphen, a non-ASCII
  // letter, the listed symbols and a tab are not. The length limit is 30 bytes.
  for (const Case& c : cases) EXPECT_EQ(usableWord(c.word), c.usable) << c.word;
}

TEST(Selection, TaggedBooksAreAlphabeticalWithoutUnusableWords) {
  Source s = makeSource({e("banana", "cet4"), e("Apple", "cet4 cet6"), e("apple", "cet4"), e("café", "cet4"),
                         e("cherry", "cet6"), e("abandon", "gk cet4x")});
  // The tag is matched as a whole token, so "cet4x" does not count as cet4. Entries sort in byte
  // order, putting "Apple" before "apple", and café is dropped.
  EXPECT_EQ(words(s, selectByTag(s, "cet4")), (std::vector<std::string>{"Apple", "apple", "banana"}));
  EXPECT_EQ(words(s, selectByTag(s, "cet6")), (std::vector<std::string>{"Apple", "cherry"}));
  EXPECT_TRUE(selectByTag(s, "toefl").empty());
}

TEST(Selection, FrequencyLevelsFollowTheRanks) {
  // Ranks out of order, a tie broken by the second rank, an unranked word,
  // a phrase and a case twin that must not take a place twice.
  Source s = makeSource({e("of", "", 4), e("the", "", 1), e("and", "", 3, 9), e("be", "", 3, 2),
                         e("unranked", ""), e("a lot", "", 2), e("The", "", 5), e("in", "", 6), e("café", "", 3, 5)});
  std::vector<std::string> skipped;
  // Ascending frq, ties broken by bnc: be (3, 2) comes before and (3, 9). unranked, the phrase and
  // the case twin "The" are left out, while café is left out and listed in skipped. Result:
  // the(1), be, and, of(4), in(6).
  std::vector<int> ranked = selectByFrequency(s, 100, &skipped);
  EXPECT_EQ(words(s, ranked), (std::vector<std::string>{"the", "be", "and", "of", "in"}));
  EXPECT_EQ(skipped, (std::vector<std::string>{"café"}));  // reported, not dropped silently
  // A limit of 2 keeps the first two of the same order.
  EXPECT_EQ(words(s, selectByFrequency(s, 2)), (std::vector<std::string>{"the", "be"}));
}

TEST(Selection, ShippedBooksAndLevels) {
  std::vector<BookSpec> books = shippedBooks();
  std::set<std::string> ids;
  // Book ids must be unique.
  for (const BookSpec& b : books) EXPECT_TRUE(ids.insert(b.id).second) << b.id;
  struct Case {
    const char* id;
    const char* title;
    const char* tag;
    int level;
  } cases[] = {
      {"1b0", "四级词汇", "cet4", -1},
      {"1b1", "六级词汇", "cet6", -1},
      {"1b4", "2003年研究生入学考试词汇大纲", "ky", -1},
      {"4b0", "一级词汇", "", 0},
      {"4b10", "十一级词汇", "", 10},
      {"4b19", "二十级词汇", "", 19},
      {"12b0", "中考词汇", "zk", -1},
      {"12b1", "高考词汇", "gk", -1},
      {"12b2", "GRE 核心词汇", "gre", -1},
      {"12b3", "牛津核心词汇", "oxford", -1},
      {"14b0", "最新计算机统计TOEFL词汇", "toefl", -1},
      {"16b0", "最新雅思词汇精选", "ielts", -1},
  };
  for (const Case& c : cases) {
    auto it = std::find_if(books.begin(), books.end(), [&](const BookSpec& b) { return b.id == c.id; });
    ASSERT_NE(it, books.end()) << c.id;
    EXPECT_EQ(it->title, c.title);
    EXPECT_EQ(it->tag, c.tag);
    EXPECT_EQ(it->level, c.level);
  }
  EXPECT_EQ(books.size(), 29u);

  // Level k takes ranks k*1000 .. k*1000+999 of the ranked list; a level past
  // the list is empty and the last level may be short.
  std::vector<int> ranked(2500);
  for (int i = 0; i < 2500; ++i) ranked[static_cast<std::size_t>(i)] = i;
  Source none;
  BookSpec level1{"4b1", "", "", 1}, level2{"4b2", "", "", 2}, level3{"4b3", "", "", 3};
  // An empty source is enough here: level 1 of 2500 ranks yields values 1000..1999. Level 2 runs
  // out after 500 ranks, and level 3 would start at 3000, past the end, so it is empty.
  std::vector<int> l1 = selectBook(none, level1, ranked);
  ASSERT_EQ(l1.size(), 1000u);
  EXPECT_EQ(l1.front(), 1000);
  EXPECT_EQ(l1.back(), 1999);
  EXPECT_EQ(selectBook(none, level2, ranked).size(), 500u);
  EXPECT_TRUE(selectBook(none, level3, ranked).empty());
}
