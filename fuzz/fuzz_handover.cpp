// Fuzz program for the word hand-over file tdtask.dat (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/handover_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readHandOver, corvex::fuzz::makeHandOverInput, corvex::fuzz::handOverSeeds)
