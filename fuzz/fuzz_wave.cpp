// Fuzz program for wave files (effect sounds, recordings, MP3 export) (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/wave_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readWave, corvex::fuzz::makeWaveInput, corvex::fuzz::waveSeeds)
