// Fuzz program for the readers of book files (see driver.h for how to run it).
#include "fuzz/bookfiles_entry.h"
#include "fuzz/driver.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readBookFiles, corvex::fuzz::makeInput, corvex::fuzz::bookSeeds)
