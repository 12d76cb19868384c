// Seeded random and mutated inputs through the fuzz entries of the readers of
// outside and user files: wave files, the sound library, test tasks and
// records, the hand-over file, the card print file, the user-book commands'
// readers and settings files. None may crash, read out of bounds or break the
// limits its entry checks.
#include "fuzz/cardprint_entry.h"
#include "fuzz/handover_entry.h"
#include "fuzz/settings_entry.h"
#include "fuzz/soundlib_entry.h"
#include "fuzz/testtasks_entry.h"
#include "fuzz/userbooks_entry.h"
#include "fuzz/wave_entry.h"

#include <gtest/gtest.h>

namespace {

using namespace corvex::fuzz;

struct Family {
  const char* name;
  bool (*entry)(const std::uint8_t*, std::size_t);
  std::vector<std::uint8_t> (*make)(std::mt19937&);
  std::span<const std::string> (*seeds)();
};

const Family kFamilies[] = {
    {"wave", readWave, makeWaveInput, waveSeeds},
    {"sound library", readSoundLibrary, makeSoundLibraryInput, soundLibrarySeeds},
    {"test tasks", readTestTasks, makeTestTaskInput, testTaskSeeds},
    {"hand-over", readHandOver, makeHandOverInput, handOverSeeds},
    {"card print file", readCardPrintFile, makeCardPrintInput, cardPrintSeeds},
    {"user books", [](const std::uint8_t* d, std::size_t n) { return readUserBooks(d, n); }, makeUserBookInput,
     userBookSeeds},
    {"settings", readSettings, makeSettingsInput, settingsSeeds},
};

TEST(FileFamiliesFuzz, SeedsAndMutatedInputsKeepEveryReaderInBounds) {
  ensureGuiApplication();
  FuzzFolder folder;
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    for (const std::string& whole : f.seeds()) {
      const std::vector<std::uint8_t> input(whole.begin(), whole.end());
      ASSERT_TRUE(f.entry(input.data(), input.size())) << "a seed: " << Limits::breach();
    }
    std::mt19937 rng(2003);
    for (int i = 0; i < 300; ++i) {
      const auto input = f.make(rng);
      ASSERT_TRUE(f.entry(input.data(), input.size())) << "input " << i << ": " << Limits::breach();
    }
    ASSERT_TRUE(f.entry(nullptr, 0)) << "no bytes: " << Limits::breach();
  }
}

}  // namespace
