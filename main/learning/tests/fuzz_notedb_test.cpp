// The user-note database's fuzz entry over its seeds and seeded mutations: a
// damaged or foreign usernote.mdb gives no note, never a fault, and a note
// stored reads back.
#include "fuzz/notedb_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteDatabaseFuzz, SeedsAndMutatedDatabasesKeepTheNotesInBounds) {
  corvex::fuzz::FuzzFolder folder;
  const std::string fault = corvex::fuzz::runSeededInputs(folder, corvex::fuzz::readNoteDatabase,
                                                          corvex::fuzz::noteDatabaseSeeds(),
                                                          corvex::fuzz::makeNoteDatabaseInput, 200);
  EXPECT_TRUE(fault.empty()) << fault;
}

}  // namespace
