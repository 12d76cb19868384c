/*
 * Checks the unsigned sort, the duplicate remover, the in-place shuffle and the 16-bit to unsigned
 * conversion. The duplicate remover moves first occurrences to the front and returns their count.
 * Each call takes a span, so a test can pass just a prefix and check that values past it stay put.
 */
#include "common/numbers.h"

#include "platform/services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace ktcomm;

TEST(Numbers, SortAndRemoveRepeats) {
  struct Case {
    std::vector<std::uint32_t> in;
    std::vector<std::uint32_t> sorted;
    std::vector<std::uint32_t> unique;
  } cases[] = {
      {{5, 1, 5, 3, 1, 1}, {1, 1, 1, 3, 5, 5}, {1, 3, 5}},
      {{0xFFFFFFFFu, 0, 0x80000000u}, {0, 0x80000000u, 0xFFFFFFFFu}, {0, 0x80000000u, 0xFFFFFFFFu}},
      {{7}, {7}, {7}},
      {{}, {}, {}},
  };
  // Each case is taken by copy, so sorting it leaves the table itself as written.
  for (auto c : cases) {
    vcSortUINT(c.in);
    EXPECT_EQ(c.in, c.sorted);
    int n = vcRemoveSameUINT(c.in);
    ASSERT_EQ(n, static_cast<int>(c.unique.size()));
    EXPECT_EQ(std::vector<std::uint32_t>(c.in.begin(), c.in.begin() + n), c.unique);
  }
  // Only the first count values are looked at; an unsorted array keeps first occurrences.
  std::vector<std::uint32_t> v{4, 2, 4, 9, 2, 4};
  // Only the first five values are passed, and {4, 2, 4, 9, 2} compacts to {4, 2, 9}; v[5] lies
  // outside the span, so it stays 4.
  int n = vcRemoveSameUINT(std::span(v).first(5));
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::vector<std::uint32_t>(v.begin(), v.begin() + 3), (std::vector<std::uint32_t>{4, 2, 9}));
  EXPECT_EQ(v[5], 4u);
}

TEST(Numbers, ShuffleKeepsValuesAndReachesEveryOrder) {
  std::vector<std::int32_t> v{10, 20, 30, 40, 50, 60, 70};
  std::vector<std::int32_t> tail{99, 98};
  std::vector<std::int32_t> all = v;
  all.insert(all.end(), tail.begin(), tail.end());
  vcRandomIntArray(std::span(all).first(v.size()));
  EXPECT_TRUE(std::is_permutation(all.begin(), all.begin() + 7, v.begin()));
  EXPECT_EQ(all[7], 99);
  EXPECT_EQ(all[8], 98);

  // Three values: all six orders turn up, each about equally often.
  std::map<std::vector<std::uint32_t>, int> seen;
  // Over 6000 trials each of the six orders should turn up about 1000 times; the floor of 800
  // allows for chance while still failing on a strong bias.
  for (int i = 0; i < 6000; ++i) {
    std::vector<std::uint32_t> w{1, 2, 3};
    vcRandomIntArray(std::span(w));
    ++seen[w];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) EXPECT_GT(count, 800);

  std::vector<std::int32_t> none;
  vcRandomIntArray(std::span(none));
}

TEST(Numbers, WordToUnsigned) {
  struct Case {
    std::int16_t in;
    int out;
  } cases[] = {{0, 0}, {1, 1}, {32767, 32767}, {-32768, 32768}, {-1, 65535}, {-2, 65534}};
  // A negative value maps to its 16-bit pattern, so -1 becomes 65535 and -32768 becomes 32768.
  for (const auto& c : cases) EXPECT_EQ(vcWordToUnsigned(c.in), c.out) << c.in;
}
