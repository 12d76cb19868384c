// Fuzz program for the user-note database (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/notedb_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readNoteDatabase, corvex::fuzz::makeNoteDatabaseInput,
                  corvex::fuzz::noteDatabaseSeeds)
