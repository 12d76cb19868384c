// The imports' fuzz entry over its seeds and seeded mutations: no fault, no
// code outside the documented ones, nothing made outside the program folder.
#include "fuzz/imports_entry.h"

#include <gtest/gtest.h>

namespace {

// Every import of each input, as the seeds were made for.
bool allParts(const std::uint8_t *data, std::size_t size) {
  return corvex::fuzz::runImports(data, size);
}

TEST(ImportsFuzz, SeededInputsStayInBoundsAndInsideTheProgramFolder) {
  corvex::fuzz::FuzzFolder folder;
  const std::string fault = corvex::fuzz::runSeededInputs(
      folder,
      corvex::fuzz::SeededEntry{"imports", allParts, corvex::fuzz::importsSeeds,
                                corvex::fuzz::makeImportsInput, 60});
  EXPECT_TRUE(fault.empty()) << fault;
}

} // namespace
