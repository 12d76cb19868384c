// The upgrade's fuzz entry over its seeds and seeded mutations of them: no
// fault, the old installation only read, nothing made outside the program
// folder after any input.
#include "fuzz/upgrade_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(UpgradeFuzz, SeededArchivesStayInsideTheProgramFolder) {
  corvex::fuzz::FuzzFolder folder;
  std::mt19937 rng(2003);
  std::vector<std::vector<std::uint8_t>> inputs;
  for (const std::string& seed : corvex::fuzz::upgradeSeeds()) inputs.emplace_back(seed.begin(), seed.end());
  for (int i = 0; i < 40; ++i) inputs.push_back(corvex::fuzz::makeUpgradeInput(rng));
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    folder.enter();
    EXPECT_TRUE(corvex::fuzz::runUpgradeArchive(inputs[i].data(), inputs[i].size()))
        << "input " << i << ": " << corvex::fuzz::Limits::breach();
    folder.enter();
    ASSERT_TRUE(folder.nothingOutside()) << "input " << i;
  }
  folder.leave();
}

}  // namespace
