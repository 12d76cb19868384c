// Fuzz program for the pronunciation sound index and sample files (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/soundlib_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readSoundLibrary, corvex::fuzz::makeSoundLibraryInput, corvex::fuzz::soundLibrarySeeds)
