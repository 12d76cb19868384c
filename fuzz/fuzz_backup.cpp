// Fuzz program for the restore of a backup: note database and files (see
// driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/backup_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::runBackupRestore, corvex::fuzz::makeBackupInput, corvex::fuzz::backupSeeds)
