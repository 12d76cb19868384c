#pragma once
// One input read as every base file of a book at once: library, index, tags,
// pages, date file and meaning library. Shared by the fuzz program and the
// engine's seeded test, so both drive the same readers.
#include "engine/booklib.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "fuzz/fuzz_common.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace corvex::fuzz {

// What every reader must keep to, whatever the input. False when a reader broke it.
inline bool recordHolds(const std::string& raw, std::size_t span) {
  if (raw.size() > span || raw.find('$') != std::string::npos) return false;
  booklib::BookRecord r = booklib::parseRecord(raw);
  if (r.word.size() > booklib::kWordWhole || r.fullWord.size() > booklib::kWordSpan) return false;
  if (!r.pron.empty() && (r.pron.front() != '[' || r.pron.back() != ']' || r.pron.size() > booklib::kPronClose + 1))
    return false;
  return r.meaning.size() <= raw.size();
}

// Reads the input as every file; false when an invariant broke (a crash or an
// out-of-bounds access is caught by the sanitizers instead).
inline bool readBookFiles(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"../bdclib/fz.lib", "../bdclib/fz", "fz.tag", "fz.pag", "fz.day", "../dictlib/fz.idx"})
    writeInput(QString::fromLatin1(name), text);
  resetEngine();
  bool ok = true;

  for (std::size_t i = 0; i < std::min<std::size_t>(size, 16); ++i) booklib::parseRecord(text.substr(i));

  // Library and index: every position the index names, and the first bytes.
  const int length = vcOpenBookLib("fz");
  const int words = vcOpenBookIdxAndReturnNum("fz");
  std::vector<std::int32_t> positions(static_cast<std::size_t>(std::clamp(words, 0, 32)));
  if (words >= 0) vcReadBookIndex(positions);
  for (int p = -1; p < std::min(length, 24); ++p) positions.push_back(p);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::int32_t pos = positions[i];
    for (std::size_t span : {booklib::kWordSpan, booklib::kCommentSpan}) {
      auto raw = booklib::readRecord(pos, span);
      if (raw) ok = ok && recordHolds(*raw, span);
    }
    if (i % 8 == 0) {
      booklib::readBytes(pos, 190);
      vcIsWordToFindInBook(pos, "apple");
    }
  }
  vcGetBookWordNum("fz");

  // Tags.
  const int tagCount = vcOpenBookTagAndReturnNum("fz");
  if (tagCount >= 0) {
    std::vector<std::int32_t> tags(static_cast<std::size_t>(kTagHeaderLongs + tagCount));
    ok = ok && vcReadWordTagThenCloseTag(tags) == 0;
    for (std::size_t k = kTagHeaderLongs; k < tags.size(); ++k) {
      int d = vcGetPriority(tags[k]);
      ok = ok && d >= 0 && d <= 5;
      vcSetPriority(tags[k], d + 1);
    }
  }
  vcGetBookWordNumFromTagFile("fz");

  // Pages, their searches and schedules.
  const int pageCount = vcGetBookPageNumAndOpenPageFile("fz");
  if (pageCount >= 0) {
    std::vector<PageTag> pages(static_cast<std::size_t>(pageCount) + 1);
    ok = ok && vcReadPageTagThenCloseIt(pages) == 0;
    const int today = size >= 2 ? (data[0] | (data[1] << 8)) : 0;
    for (int kind = 0; kind <= 7; ++kind) {
      int next = vcGetNextPage(kind, -1, pageCount, pages);
      int last = vcGetLastPage(kind, pageCount, pages);
      ok = ok && next < pageCount && last < pageCount;
    }
    for (std::size_t k = 0; k < pages.size() && k < 512; ++k) {
      std::array<std::int32_t, 7> out{};
      int n = vcRecommendDays(pages[k], kDefaultWordIntervals, out);
      int m = vcRecommendDaysForTidelex(pages[k], kDefaultWordIntervals, out, today);
      ok = ok && n >= 0 && n <= 7 && m >= 0 && m <= 8;
      vcIsDefaultDaysInTidelex(pages[k], kDefaultRootIntervals, today);
      PageTag copy = pages[k];
      vcReviewPage(copy, today, kDefaultWordIntervals);
    }
    vcTurnNewToOld(pages, pageCount);
  }
  vcIfBookLearned("fz");

  // Date file.
  std::vector<DateRecord> dates;
  vcReadDateFile("fz", dates);
  std::vector<std::int32_t> pageDays(16);
  vcReadPageDate("fz", pageDays);
  vcGetDateFileDays("fz");

  // Meaning library and the sorted-file search with sizes taken from the input.
  std::string meaning;
  if (vcOpenMeanLib("../dictlib/fz.idx") == 1) {
    vcGetExplainFromMeanLib(text.substr(0, std::min<std::size_t>(size, 70)), meaning);
    vcGetExplainFromMeanLib("a", meaning);
    ok = ok && meaning.size() <= 159;
  }
  if (size >= 2) {
    std::span<const std::uint8_t> bytes(data, size);
    booklib::findRecordInSortedFile(bytes, text.substr(2, 40), data[0] + 1u, data[1] % (data[0] + 2u));
  }
  resetEngine();
  return ok;
}

// Inputs for runs without a coverage-guided fuzzer: random bytes, or a small
// valid book's bytes mutated (bytes flipped, record marks inserted, cut, copied).
inline std::span<const std::string> bookSeeds() {
  static const std::string seeds[] = {
      "$apple['aepl]~n.\xc6\xbb\xb9\xfb$be[bi:]{07}v.~sample*note$$cat[k&t]n.$",
      std::string("\x01\x00\x00\x00\x10\x00\x00\x00", 8) + std::string(400, '\0') + "\x03\0\0\0\x07\0\0\0",
      std::string(14, '\0') + "\xff\xff\x06\0\x03\0\x02\0\0\0" + std::string(10, '\0') + "\xe8\x03\x06\0\x02\0\x07\0\0\0",
      std::string("apple") + std::string(59, '\0') + "n." + std::string(158, '\0') + "zoo" + std::string(221, '\0'),
      "$" + std::string(35, 'w') + "[" + std::string(70, 'p') + "\xd6\xd0$x[$",
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeInput(std::mt19937& rng) {
  return mutateSeed(rng, bookSeeds(), std::string_view("$[]~*{}\xff\x80"));
}

}  // namespace corvex::fuzz
