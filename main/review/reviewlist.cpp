/*
 * Builds the review list without any window. reviewCandidates turns pages, root records or the
 * whole book into word numbers, clipped to the book. buildReviewList keeps the words whose tag
 * priority lies in the main range and whose temporary degree lies in the temporary range, and
 * widens the ranges once when nothing passes. The remaining functions format the status texts,
 * shuffle the list and map parts of the list to library positions.
 */
#include "main/review/reviewlist.h"

#include "common/numbers.h"
#include "engine/vcapi/vc_base_tags.h"

#include <algorithm>

namespace lexmain {

std::vector<std::int32_t> reviewCandidates(const ReviewSource& source, int words) {
  std::vector<std::int32_t> out;
  if (words <= 0) return out;
  std::size_t expected = static_cast<std::size_t>(words);
  if (source.kind == ReviewSource::Kind::Pages) {
    // Only a capacity hint: a page adds at most kReviewRows words, and clipping can only shrink a
    // run.
    expected = std::min(expected, source.pages.size() * kReviewRows);
  } else if (source.kind == ReviewSource::Kind::Roots) {
    std::int64_t named = 0;
    // Negative root counts add nothing, as in addRun, and the 64-bit sum cannot overflow over many
    // roots.
    for (const auto& r : source.roots) named += std::max<std::int32_t>(r.count, 0);
    expected = static_cast<std::size_t>(std::min<std::int64_t>(named, words));
  }
  out.reserve(expected);
  // Adds words first to first+count-1, clipped to 0..words-1 in 64-bit arithmetic. For example,
  // page 3 of seven rows gives 21-27, or only 21-24 when words is 25. Runs are not merged, so
  // overlapping runs repeat words.
  auto addRun = [&](std::int64_t first, std::int64_t count) {
    // Records from other programs may hold anything: clip every run to the book.
    const std::int64_t from = std::max<std::int64_t>(first, 0);
    const std::int64_t to = std::min<std::int64_t>(first + std::max<std::int64_t>(count, 0), words);
    for (std::int64_t w = from; w < to; ++w) out.push_back(static_cast<std::int32_t>(w));
  };
  switch (source.kind) {
    case ReviewSource::Kind::Pages:
      for (const std::int32_t p : source.pages) addRun(std::int64_t(p) * kReviewRows, kReviewRows);
      break;
    case ReviewSource::Kind::Roots:
      for (const auto& r : source.roots) addRun(r.first, r.count);
      break;
    case ReviewSource::Kind::Whole:
      addRun(0, words);
      break;
  }
  return out;
}

namespace {

struct Pass {
  std::vector<std::int32_t> list;
  bool found = false;
};

Pass filter(std::span<const std::int32_t> candidates, std::span<const std::int32_t> tags,
            std::span<const std::int32_t> tmp, const ReviewRanges& r) {
  Pass pass;
  pass.list.reserve(candidates.size());
  for (const std::int32_t w : candidates) {
    // The tag array opens with kTagHeaderLongs header entries, so word w sits after them; a word
    // past the array's end is dropped.
    const std::size_t at = corvex::kTagHeaderLongs + static_cast<std::size_t>(w);
    if (at >= tags.size()) continue;
    if (!r.main.contains(corvex::vcGetPriority(tags[at]))) continue;
    // Set as soon as a word is in the main range, even if the temporary range then rejects it;
    // this decides how far buildReviewList widens.
    pass.found = true;
    // A word beyond the temporary array counts as degree 0.
    const int t = at < tmp.size() ? tmp[at] : 0;
    if (r.tmp.contains(t)) pass.list.push_back(w);
  }
  return pass;
}

}  // namespace

ReviewListResult buildReviewList(std::span<const std::int32_t> candidates, std::span<const std::int32_t> tags,
                                 std::span<const std::int32_t> tmpDegrees, const ReviewRanges& ranges) {
  ReviewListResult result;
  result.ranges = ranges;
  Pass pass = filter(candidates, tags, tmpDegrees, ranges);
  // Second pass: when found is set, only the temporary range is reset to DegreeRange{}, otherwise
  // both ranges are. The result keeps the ranges that were really used.
  if (pass.list.empty()) {
    result.widened = pass.found ? Widening::Temporary : Widening::Both;
    result.ranges.tmp = DegreeRange{};
    if (!pass.found) result.ranges.main = DegreeRange{};
    pass = filter(candidates, tags, tmpDegrees, result.ranges);
  }
  result.list = std::move(pass.list);
  return result;
}

QString listCountText(int pages, int words) { return QStringLiteral("共%1页%2词").arg(pages).arg(words); }

QString rangeText(const ReviewRanges& r) {
  return QStringLiteral("主范围：%1-%2 临时：%3-%4").arg(r.main.min).arg(r.main.max).arg(r.tmp.min).arg(r.tmp.max);
}

QString pageNumberText(int page) { return QStringLiteral("第 %1 页").arg(page + 1); }

QString remainingText(int pageCount, int words, int curPage) {
  // Both counts include the current page. With 12 pages and 80 words on page 11 (0-based), the
  // text reads 1 page and 80 - 77 = 3 words.
  return QStringLiteral("还有%1页%2词").arg(pageCount - curPage).arg(words - curPage * kReviewRows);
}

void shuffleList(std::span<std::int32_t> list) { ktcomm::vcRandomIntArray(list); }

std::vector<std::int32_t> listPositions(std::span<const std::int32_t> list, std::span<const std::int32_t> index) {
  std::vector<std::int32_t> out;
  out.reserve(list.size());
  // Words outside the index are skipped, so the result can be shorter than the list.
  for (const std::int32_t w : list)
    if (w >= 0 && static_cast<std::size_t>(w) < index.size()) out.push_back(index[static_cast<std::size_t>(w)]);
  return out;
}

std::span<const std::int32_t> rangeOfList(std::span<const std::int32_t> list, int first, int count) {
  // Clamps both ends: a list of 10 with first 8 and count 5 gives places 8-9, and a first past the
  // end gives an empty span. The span views the list's own storage.
  const std::size_t from = std::min(static_cast<std::size_t>(std::max(first, 0)), list.size());
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), list.size() - from);
  return list.subspan(from, n);
}

}  // namespace lexmain
