// Fuzz program for test tasks and test records (see driver.h for how to run it).
#include "fuzz/driver.h"
#include "fuzz/testtasks_entry.h"

LEXOR_FUZZ_TARGET(corvex::fuzz::readTestTasks, corvex::fuzz::makeTestTaskInput, corvex::fuzz::testTaskSeeds)
