// The imports' fuzz entry over its seeds and seeded mutations: no fault, no
// code outside the documented ones, nothing made outside the program folder.
#include "fuzz/imports_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportsFuzz, SeededInputsStayInBoundsAndInsideTheProgramFolder) {
  corvex::fuzz::FuzzFolder folder;
  std::mt19937 rng(2002);
  std::vector<std::vector<std::uint8_t>> inputs;
  for (const std::string& seed : corvex::fuzz::importsSeeds()) inputs.emplace_back(seed.begin(), seed.end());
  for (int i = 0; i < 60; ++i) inputs.push_back(corvex::fuzz::makeImportsInput(rng));
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    folder.enter();
    ASSERT_TRUE(corvex::fuzz::runImports(inputs[i].data(), inputs[i].size()))
        << "input " << i << ": " << corvex::fuzz::Limits::breach();
    ASSERT_TRUE(folder.nothingOutside()) << "input " << i;
  }
  folder.leave();
}

}  // namespace
