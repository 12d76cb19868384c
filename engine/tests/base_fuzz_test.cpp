// Seeded random and mutated inputs through the fuzz entry of the book-file
// readers: none may crash, read out of bounds or break a reader's limits.
#include "base_helpers.h"
#include "fuzz/bookfiles_entry.h"

namespace {

TEST(BookFilesFuzz, SeededInputsKeepEveryReaderInBounds) {
  corvex::fuzz::FuzzFolder folder;
  std::mt19937 rng(20031);
  for (int i = 0; i < 1500; ++i) {
    const auto input = corvex::fuzz::makeInput(rng);
    ASSERT_TRUE(corvex::fuzz::readBookFiles(input.data(), input.size())) << "input " << i;
  }
}

}  // namespace
