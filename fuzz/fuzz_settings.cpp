// Fuzz program for settings files (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/settings_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readSettings, corvex::fuzz::makeSettingsInput, corvex::fuzz::settingsSeeds)
