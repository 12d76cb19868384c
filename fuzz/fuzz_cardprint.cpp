// Fuzz program for the card print file (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/cardprint_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readCardPrintFile, corvex::fuzz::makeCardPrintInput, corvex::fuzz::cardPrintSeeds)
