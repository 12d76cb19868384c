// The flasher's fuzz entries over their seeds and seeded mutations: the list
// of a hand-over run never holds more than the file, whatever the count says,
// and the tip window shows the tip it counts as current, whatever the file.
#include "fuzz/flasher_entry.h"
#include "fuzz/flashertips_entry.h"

#include <gtest/gtest.h>

namespace {

using EntryCase = corvex::fuzz::SeededEntry;

class FlasherFuzz : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FlasherFuzz, SeedsAndMutatedInputsKeepTheReaderInBounds) {
  const EntryCase& c = GetParam();
  corvex::fuzz::FuzzFolder folder;
  const std::string fault = corvex::fuzz::runSeededInputs(folder, c);
  EXPECT_TRUE(fault.empty()) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FlasherFuzz,
    ::testing::Values(EntryCase{"commandline", corvex::fuzz::runFlasherCommandLine, corvex::fuzz::flasherSeeds,
                                corvex::fuzz::makeFlasherInput},
                      EntryCase{"tips", corvex::fuzz::readFlasherTips, corvex::fuzz::flasherTipsSeeds,
                                corvex::fuzz::makeFlasherTipsInput}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

}  // namespace
