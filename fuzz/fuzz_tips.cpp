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

#ifdef LEXOR_LIBFUZZER
// Inputs of at most 1 KB: many lines already, and nothing in these readers
// turns on a greater size (their limits are in megabytes), while every byte
// more is decoded by each window. libFuzzer would otherwise let its inputs
// grow to 4 KB in the course of a run.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int) {
  constexpr std::size_t kLargest = 1024;
  maxSize = std::min(maxSize, kLargest);
  return LLVMFuzzerMutate(data, std::min(size, maxSize), maxSize);
}
#endif

LEXOR_FUZZ_TARGET(corvex::fuzz::readTipFiles, corvex::fuzz::makeTipInput, corvex::fuzz::tipSeeds)
