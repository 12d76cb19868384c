// Fuzz program for the flasher's command line against its hand-over file
// (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/flasher_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::runFlasherCommandLine, corvex::fuzz::makeFlasherInput, corvex::fuzz::flasherSeeds)
