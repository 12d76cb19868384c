// Fuzz program for the word-file converter (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/gdsfiles_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readGdsFile, corvex::fuzz::makeGdsInput, corvex::fuzz::gdsSeeds)
