// Fuzz program for the conversions of older editions' records (see driver.h
// for how to run it).
#include "fuzz/driver.h"
#include "fuzz/oldrecords_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readOldRecordsGroup, corvex::fuzz::makeOldRecordsInput, corvex::fuzz::oldRecordsSeeds)
