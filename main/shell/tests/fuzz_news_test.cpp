// Seeded random and mutated inputs through the fuzz entry of the news, tips
// and hints files: none may crash or break the limits the entry checks.
#include "fuzz/news_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(NewsFilesFuzz, SeedsAndMutatedInputsKeepEveryReaderInBounds) {
  corvex::fuzz::FuzzFolder folder;
  for (const std::string& whole : corvex::fuzz::newsSeeds()) {
    const std::vector<std::uint8_t> input(whole.begin(), whole.end());
    ASSERT_TRUE(corvex::fuzz::readNewsAndTips(input.data(), input.size())) << corvex::fuzz::Limits::breach();
  }
  std::mt19937 rng(2003);
  for (int i = 0; i < 300; ++i) {
    const auto input = corvex::fuzz::makeNewsInput(rng);
    ASSERT_TRUE(corvex::fuzz::readNewsAndTips(input.data(), input.size()))
        << "input " << i << ": " << corvex::fuzz::Limits::breach();
  }
}

}  // namespace
