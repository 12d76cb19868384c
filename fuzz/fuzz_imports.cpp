// Fuzz program for the imports into books and notebooks and the recording's
// chunk walk (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/imports_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::runImportsGroup, corvex::fuzz::makeImportsInput, corvex::fuzz::importsSeeds)
