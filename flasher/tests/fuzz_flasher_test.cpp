// The flasher's fuzz entry over its seeds and seeded mutations: the list of
// a hand-over run never holds more than the file, whatever the count says.
#include "fuzz/flasher_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(FlasherFuzz, SeededCommandLinesAreBoundedByTheHandOverFile) {
  corvex::fuzz::FuzzFolder folder;
  std::mt19937 rng(2003);
  std::vector<std::vector<std::uint8_t>> inputs;
  for (const std::string& seed : corvex::fuzz::flasherSeeds()) inputs.emplace_back(seed.begin(), seed.end());
  for (int i = 0; i < 100; ++i) inputs.push_back(corvex::fuzz::makeFlasherInput(rng));
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    folder.enter();
    ASSERT_TRUE(corvex::fuzz::runFlasherCommandLine(inputs[i].data(), inputs[i].size()))
        << "input " << i << ": " << corvex::fuzz::Limits::breach();
    ASSERT_TRUE(folder.nothingOutside()) << "input " << i;
  }
  folder.leave();
}

}  // namespace
