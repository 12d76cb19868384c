// The fuzz entries of the main program's outside files over their seeds and
// seeded mutations: news and tip files through the library and the windows,
// and the restore of a backup. None may crash, break the limits its entry
// checks, or leave a file outside the program folder.
#include "fuzz/backup_entry.h"
#include "fuzz/news_entry.h"
#include "fuzz/shelltips_entry.h"

#include <gtest/gtest.h>

namespace {

using EntryCase = corvex::fuzz::SeededEntry;

class ShellFuzzEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ShellFuzzEntries, SeedsAndMutatedInputsKeepEveryReaderInBounds) {
  const EntryCase& c = GetParam();
  corvex::fuzz::FuzzFolder folder;
  const std::string fault = corvex::fuzz::runSeededInputs(folder, c);
  EXPECT_TRUE(fault.empty()) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ShellFuzzEntries,
    ::testing::Values(
        EntryCase{"news", corvex::fuzz::readNewsAndTips, corvex::fuzz::newsSeeds, corvex::fuzz::makeNewsInput, 300},
        EntryCase{"tipwindows", corvex::fuzz::readShellTips, corvex::fuzz::shellTipsSeeds,
                  corvex::fuzz::makeShellTipsInput, 200},
        EntryCase{"backup", corvex::fuzz::runBackupRestore, corvex::fuzz::backupSeeds, corvex::fuzz::makeBackupInput,
                  150}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

}  // namespace
