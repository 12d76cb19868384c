// Fuzz program for the tip files: the flasher's tip window, the main
// program's hint and news windows, one input read by all three (see driver.h
// for how to run it).
#define LEXOR_FUZZ_WIDGETS
#include "fuzz/driver.h"
#include "fuzz/flashertips_entry.h"
#include "fuzz/shelltips_entry.h"

namespace corvex::fuzz {
inline bool readTipFiles(const std::uint8_t* data, std::size_t size) {
  return readFlasherTips(data, size) && readShellTips(data, size);
}
inline std::span<const std::string> tipSeeds() {
  static const std::vector<std::string> seeds = [] {
    std::vector<std::string> all(flasherTipsSeeds().begin(), flasherTipsSeeds().end());
    all.insert(all.end(), shellTipsSeeds().begin(), shellTipsSeeds().end());
    return all;
  }();
  return seeds;
}
inline std::vector<std::uint8_t> makeTipInput(std::mt19937& rng) {
  return rng() % 2 ? makeFlasherTipsInput(rng) : makeShellTipsInput(rng);
}
}  // namespace corvex::fuzz

LEXOR_FUZZ_TARGET(corvex::fuzz::readTipFiles, corvex::fuzz::makeTipInput, corvex::fuzz::tipSeeds)
