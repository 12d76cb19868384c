// The upgrade's fuzz entry over its seeds and seeded mutations of them: no
// fault, the old installation only read, nothing made outside the program
// folder after any input.
#include "fuzz/upgrade_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(UpgradeFuzz, SeededArchivesStayInsideTheProgramFolder) {
  corvex::fuzz::FuzzFolder folder;
  const std::string fault = corvex::fuzz::runSeededInputs(
      folder,
      corvex::fuzz::SeededEntry{"upgrade", corvex::fuzz::runUpgradeArchive,
                                corvex::fuzz::upgradeSeeds,
                                corvex::fuzz::makeUpgradeInput, 40});
  EXPECT_TRUE(fault.empty()) << fault;
}

} // namespace
