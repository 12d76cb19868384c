// The program's random numbers: bounded, even, and repeatable after a seed.
#include "platform/services.h"
#include "platform/testsupport/testservices.h"

#include <gtest/gtest.h>
#include <vector>

namespace lexor {
namespace {

TEST(Random, BoundedEvenAndRepeatableAfterASeed) {
  test::installTestServices();
  IRandom& r = rng();
  EXPECT_EQ(r.below(0), 0u);
  EXPECT_EQ(r.below(1), 0u);

  // A bound just above a power of two is where a plain modulo would favour
  // the low half: both halves must come up equally often.
  constexpr std::uint32_t kBound = (1u << 31) + 1;
  int low = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t v = r.below(kBound);
    ASSERT_LT(v, kBound);
    low += v < kBound / 2;
  }
  EXPECT_GT(low, 9500);
  EXPECT_LT(low, 10500);

  std::vector<int> counts(7, 0);
  for (int i = 0; i < 70000; ++i) ++counts[r.below(7)];
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);

  auto draw = [&r] {
    std::vector<std::uint32_t> v;
    for (int i = 0; i < 8; ++i) v.push_back(r.below(1000));
    return v;
  };
  r.seed(42);
  const std::vector<std::uint32_t> first = draw();
  r.seed(42);
  EXPECT_EQ(draw(), first);
  r.seed(43);
  EXPECT_NE(draw(), first);
}

}  // namespace
}  // namespace lexor
