// Seeded random old-edition records through the converters: whatever the
// bytes, the output has the size its layout promises and only valid values.
#include "engine/vcapi/vc_side_convert.h"
#include "platform/records.h"

#include <gtest/gtest.h>
#include <random>

using namespace corvex;

namespace {

// The length is uniform from 0 to maxLen inclusive, so empty input is tried; each byte is the low
// 8 bits of one generator output.
std::vector<std::uint8_t> randomBytes(std::mt19937& rng, std::size_t maxLen) {
  std::vector<std::uint8_t> v(std::uniform_int_distribution<std::size_t>(0, maxLen)(rng));
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

TEST(ConvertRandom, OutputsKeepTheirLayouts) {
  // The fixed seed makes all 400 cases repeat exactly, so a failing i can be replayed.
  std::mt19937 rng(1998);
  for (int i = 0; i < 400; ++i) {
    SCOPED_TRACE(i);
    const auto a = randomBytes(rng, 1300), b = randomBytes(rng, 300);
    const std::size_t n = a.size();

    const auto tags = convert2000TagBytes(a);
    // Only whole 4-byte tags after the 400-byte header are kept: n = 407 gives 404 bytes, and n =
    // 300 still gives the 400-byte header.
    ASSERT_EQ(tags.size(), 400 + (n > 400 ? (n - 400) / 4 * 4 : 0));
    const lexor::RecordReader tr(tags);
    for (std::size_t off = 0; off < tags.size(); off += 4) ASSERT_LE(*tr.u32(off), off < 400 ? 0u : 5u);

    ASSERT_EQ(convert98TagBytes(a).size(), n / 2 * 4);
    // Even input under 2 bytes yields one 4-byte word.
    ASSERT_EQ(convert98PagBytes(a).size(), 4 + (n / 2 > 0 ? n / 2 - 1 : 0) * 4);
    ASSERT_EQ(convert98DayBytes(a).size(), n / 6 * 8);

    Convert2001Report report;
    const auto pages = convert2001PagBytes(a, b, &report);
    const std::size_t pageCount = n > 400 ? (n - 400) / 4 : 0;
    ASSERT_EQ(pages.size(), (pageCount + 1) * 24);
    ASSERT_EQ(report.pages, static_cast<int>(pageCount));
    // Each whole 8-byte date record is either applied or listed as ignored.
    ASSERT_EQ(report.datesApplied + static_cast<int>(report.ignoredPages.size()), static_cast<int>(b.size() / 8));
    const lexor::RecordReader pr(pages);
    for (std::size_t p = 0; p <= pageCount; ++p) {
      // Bookmark and state are the ninth and tenth 16-bit values of each 24-byte record, as page()
      // lays them out.
      const auto bookmark = *pr.u16(p * 24 + 16), state = *pr.u16(p * 24 + 18);
      ASSERT_TRUE(bookmark == 5 || bookmark == 6);
      ASSERT_TRUE(state >= 1 && state <= 3);
    }
  }
}

}  // namespace
