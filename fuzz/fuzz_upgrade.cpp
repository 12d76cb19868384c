// Fuzz program for the upgrade plan over hand-made old installations (see
// driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/upgrade_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::runUpgradeArchivePicked, corvex::fuzz::makeUpgradeInput, corvex::fuzz::upgradeSeeds)
