#pragma once
// The review list without a window: which words a review offers (the source),
// which of them the two degree ranges let through, the one widening of an
// empty result, pages of seven, the shuffle and the status texts.
//
// Words are word numbers (places in the book index, 0-based); a word's tag is
// element 100 + w of the tag array and its temporary degree element 100 + w of
// the temporary array.
#include "main/learning/wordlist.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace lexmain {

// Where the candidates come from.
struct ReviewSource {
  enum class Kind { Pages, Roots, Whole };
  Kind kind = Kind::Whole;
  std::vector<std::int32_t> pages;  // Pages: book pages in review order
  struct Root {
    std::int32_t first = 0;
    std::int32_t count = 0;
  };
  std::vector<Root> roots;  // Roots: first word and word count of each chosen root
};

// The candidates in source order. `words` is the number of words that have
// both an index entry and a tag; no candidate reaches it, whatever a page
// number or a root record says. A word the source names twice comes twice.
std::vector<std::int32_t> reviewCandidates(const ReviewSource& source, int words);

enum class Widening { None, Temporary, Both };

struct ReviewListResult {
  std::vector<std::int32_t> list;
  ReviewRanges ranges;  // the ranges the list was built with (after a widening)
  Widening widened = Widening::None;
  bool empty() const { return list.empty(); }
};

// Filters the candidates by both ranges. When nothing passes, the ranges are
// widened once: only the temporary range to 0-5 when some candidate lies in
// the main range, else both. An empty result after that means the source
// itself is empty; it is never widened again.
ReviewListResult buildReviewList(std::span<const std::int32_t> candidates, std::span<const std::int32_t> tags,
                                 std::span<const std::int32_t> tmpDegrees, const ReviewRanges& ranges);

// Status panel texts: "共12页80词", "主范围：0-5 临时：0-5", "第 1 页", "还有1页1词".
QString listCountText(int pages, int words);
QString rangeText(const ReviewRanges& ranges);
QString pageNumberText(int page);
QString remainingText(int pageCount, int words, int curPage);

// A uniformly random order of the list, in place; every entry stays once.
void shuffleList(std::span<std::int32_t> list);

// The library positions of the whole list, in list order (cards of the list).
std::vector<std::int32_t> listPositions(std::span<const std::int32_t> list, std::span<const std::int32_t> index);
// The word numbers of a range: `count` entries of the list from place
// `first`, cut at the end of the list.
std::span<const std::int32_t> rangeOfList(std::span<const std::int32_t> list, int first, int count);

}  // namespace lexmain
