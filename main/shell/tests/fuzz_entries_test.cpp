// The fuzz entries of the main program's outside files over their seeds and
// seeded mutations: news and tip files through the library and the windows,
// and the restore of a backup. None may crash, break the limits its entry
// checks, or leave a file outside the program folder.
#include "fuzz/backup_entry.h"
#include "fuzz/news_entry.h"
#include "fuzz/shelltips_entry.h"

#include <gtest/gtest.h>

namespace {

struct EntryCase {
  const char* name;
  bool (*entry)(const std::uint8_t*, std::size_t);
  std::span<const std::string> (*seeds)();
  std::vector<std::uint8_t> (*make)(std::mt19937&);
  int mutated;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class ShellFuzzEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ShellFuzzEntries, SeedsAndMutatedInputsKeepEveryReaderInBounds) {
  const EntryCase& c = GetParam();
  corvex::fuzz::FuzzFolder folder;
  const std::string fault = corvex::fuzz::runSeededInputs(folder, c.entry, c.seeds(), c.make, c.mutated);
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
