// The review list without a window: sources, ranges, the one widening,
// pages, shuffle and the status texts.
#include "main/review/reviewlist.h"

#include "engine/vcapi/vc_base_tags.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace lexmain::test {
namespace {

using List = std::vector<std::int32_t>;

// Builds the consecutive word numbers first to first+count-1; a count of zero or less gives an
// empty list.
List run(int first, int count) {
  List l;
  for (int w = first; w < first + count; ++w) l.push_back(w);
  return l;
}

// Appends the parts in the order given and keeps duplicates, so an expected list can repeat a
// page.
List concat(std::initializer_list<List> parts) {
  List out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

ReviewSource pages(List p) {
  ReviewSource s;
  s.kind = ReviewSource::Kind::Pages;
  s.pages = std::move(p);
  return s;
}

ReviewSource roots(std::vector<ReviewSource::Root> r) {
  ReviewSource s;
  s.kind = ReviewSource::Kind::Roots;
  s.roots = std::move(r);
  return s;
}

// Each page holds seven words, so page 2 of a 30-word book is words 14 to 20 and page 2 of a
// 17-word book is only 14, 15 and 16. A root is a start and a count: {18, 5} in a 20-word book is
// cut to 18 and 19, and a root whose start is negative or past the end, or whose count is
// negative, gives nothing.
TEST(ReviewCandidates, SourcesStayInsideTheBook) {
  struct Case {
    const char* name;
    ReviewSource source;
    int words;
    List expected;
  };
  const Case cases[] = {
      {"pages in review order", pages({2, 0}), 30, concat({run(14, 7), run(0, 7)})},
      {"short last page", pages({2}), 17, run(14, 3)},
      {"page past the end", pages({3, 9, -1}), 17, {}},
      {"page named twice", pages({1, 1}), 14, concat({run(7, 7), run(7, 7)})},
      {"roots", roots({{5, 3}, {0, 2}}), 20, {5, 6, 7, 0, 1}},
      {"root running past the end", roots({{18, 5}}), 20, {18, 19}},
      {"root records out of range", roots({{-3, 5}, {25, 4}, {2, -1}}), 20, {0, 1}},
      {"whole notebook", ReviewSource{}, 4, run(0, 4)},
      // Index and tags of a notebook may differ; the caller passes the smaller.
      {"whole notebook, nothing to read", ReviewSource{}, 0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(reviewCandidates(c.source, c.words), c.expected) << c.name;
}

// The tag array has kTagHeaderLongs header entries before the first word. tmp is a parallel array
// of the same size that holds each word's temporary degree at the same offset as its tag.
struct Book {
  std::vector<std::int32_t> tags;
  std::vector<std::int32_t> tmp;
  explicit Book(const std::vector<int>& degrees, const std::vector<int>& temporary = {}) {
    tags.assign(corvex::kTagHeaderLongs + degrees.size(), 0);
    tmp.assign(tags.size(), 0);
    for (std::size_t w = 0; w < degrees.size(); ++w) {
      // Other bits of a tag never count as degree.
      tags[corvex::kTagHeaderLongs + w] = 0x70F00;
      corvex::vcSetPriority(tags[corvex::kTagHeaderLongs + w], degrees[w]);
      // Words past the end of the temporary list keep temporary degree 0.
      if (w < temporary.size()) tmp[corvex::kTagHeaderLongs + w] = temporary[w];
    }
  }
};

TEST(ReviewListBuild, RangesAndTheOneWidening) {
  // Main degrees are 3 for words 1 and 3; their temporary degrees are 2 and 4. Main 3-3 therefore
  // selects {1, 3}, and temporary 2-4 accepts both of them.
  const Book book({0, 3, 5, 3, 1, 2}, {0, 2, 0, 4, 0, 0});
  const auto all = run(0, 6);
  struct Case {
    const char* name;
    ReviewRanges ranges;
    List expected;
    ReviewRanges after;
    Widening widened;
  };
  // A widened range takes its value from a default ReviewRanges. The "main 3-3 with temporary 5-5"
  // case shows that the widened temporary range becomes 0-5 while main 3-3 stays. Words 1 and 3
  // match main, but their temporary degrees 2 and 4 miss 5, so only the temporary range widens.
  const ReviewRanges full{};
  const Case cases[] = {
      {"both full", full, all, full, Widening::None},
      {"main 3-3", {{3, 3}, {0, 5}}, {1, 3}, {{3, 3}, {0, 5}}, Widening::None},
      {"main 3-5, temporary 2-4", {{3, 5}, {2, 4}}, {1, 3}, {{3, 5}, {2, 4}}, Widening::None},
      {"main 4-4: none of degree 4, both ranges widen", {{4, 4}, {0, 5}}, all, full, Widening::Both},
      {"inverted main range widens both", {{4, 2}, {0, 5}}, all, full, Widening::Both},
      {"main 3-3 with temporary 5-5: only the temporary range widens", {{3, 3}, {5, 5}}, {1, 3},
       {{3, 3}, {0, 5}}, Widening::Temporary},
      {"inverted temporary range", {{0, 5}, {3, 1}}, all, full, Widening::Temporary},
  };
  for (const auto& c : cases) {
    const auto r = buildReviewList(all, book.tags, book.tmp, c.ranges);
    EXPECT_EQ(r.list, c.expected) << c.name;
    EXPECT_EQ(r.ranges, c.after) << c.name;
    EXPECT_EQ(r.widened, c.widened) << c.name;
  }
}

// With no candidates nothing can match, so both ranges are reset and the widening is still
// reported once as Both.
TEST(ReviewListBuild, EmptySourceIsWidenedOnceAndStaysEmpty) {
  const Book book({1, 2});
  const auto r = buildReviewList({}, book.tags, book.tmp, {{3, 3}, {2, 2}});
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(r.widened, Widening::Both);
  EXPECT_EQ(r.ranges, ReviewRanges{});
  // Candidates without a tag are never read, however the source named them.
  const auto beyond = buildReviewList(List{0, 1, 5, 900}, book.tags, book.tmp, ReviewRanges{});
  EXPECT_EQ(beyond.list, (List{0, 1}));
}

TEST(ReviewListPages, SevenWordsAPage) {
  // The page count is words divided by seven, rounded up: 15 words give 3 pages and 20000 give
  // 2858.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {7, 1}, {8, 2}, {14, 2}, {15, 3}, {20000, 2858}};
  for (const auto& [words, pages] : cases) EXPECT_EQ(listPageCount(words), pages) << words;
  EXPECT_EQ(listCountText(12, 80), QStringLiteral("共12页80词"));
  EXPECT_EQ(rangeText({{1, 4}, {0, 5}}), QStringLiteral("主范围：1-4 临时：0-5"));
  EXPECT_EQ(pageNumberText(0), QStringLiteral("第 1 页"));
  // The current page is counted as remaining. From page index 2 of a 15-word list, 15 - 2*7 leaves
  // one page with one word.
  EXPECT_EQ(remainingText(3, 15, 2), QStringLiteral("还有1页1词"));
  EXPECT_EQ(remainingText(3, 15, 0), QStringLiteral("还有3页15词"));
}

TEST(ReviewListShuffle, KeepsEveryWordOnceAndTheirDegrees) {
  const Book book({0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 5, 5, 5});
  List list = run(0, 15);
  const List before = list;
  bool moved = false;
  // A single shuffle may leave the order unchanged, so up to five rounds are tried before the test
  // fails.
  for (int round = 0; round < 5 && !moved; ++round) {
    shuffleList(list);
    moved = list != before;
  }
  EXPECT_TRUE(moved);
  List sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, before);
  // The degrees travel with the words: the list filtered by a range holds the same words.
  const auto fives = buildReviewList(list, book.tags, book.tmp, {{5, 5}, {0, 5}});
  List five = fives.list;
  std::sort(five.begin(), five.end());
  EXPECT_EQ(five, (List{5, 11, 12, 13, 14}));
}

TEST(ReviewListCards, PositionsInListOrder) {
  const List index{100, 200, 300, 400};
  // Each list entry picks the index value at that position, in list order. Entry 7 is beyond the
  // four index entries and is dropped.
  EXPECT_EQ(listPositions(List{3, 0, 2, 7}, index), (List{400, 100, 300}));
}

}  // namespace
}  // namespace lexmain::test
