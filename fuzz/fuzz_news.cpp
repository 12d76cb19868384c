// Fuzz program for news, tips and hints files (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/news_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readNewsAndTips, corvex::fuzz::makeNewsInput, corvex::fuzz::newsSeeds)
