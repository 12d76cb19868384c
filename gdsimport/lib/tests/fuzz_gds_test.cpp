// Seeded random and mutated inputs through the fuzz entry of the converter.
#include "fuzz/gdsfiles_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(GdsFilesFuzz, SeededInputsKeepTheConverterInBounds) {
  corvex::fuzz::FuzzFolder folder;
  for (const std::string& seed : corvex::fuzz::gdsSeeds())
    ASSERT_TRUE(corvex::fuzz::readGdsFile(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()));
  // A short seeded run beside the other unit tests; long runs are the fuzz
  // program's (fuzz_gdsfiles).
  std::mt19937 rng(20032);
  for (int i = 0; i < 200; ++i) {
    const auto input = corvex::fuzz::makeGdsInput(rng);
    ASSERT_TRUE(corvex::fuzz::readGdsFile(input.data(), input.size())) << "input " << i;
  }
}

}  // namespace
