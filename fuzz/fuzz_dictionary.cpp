// Fuzz program for the readers of dictionaries and collection files (see
// driver.h for how to run it).
#include "fuzz/dictionary_entry.h"
#include "fuzz/driver.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readDictionaryFiles, corvex::fuzz::makeDictionaryInput,
                  corvex::fuzz::dictionarySeeds)
