// Fuzz program for the readers of merging, subtracting and sorting user books (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/userbooks_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readUserBooksOne, corvex::fuzz::makeUserBookInput, corvex::fuzz::userBookSeeds)
