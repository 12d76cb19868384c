#pragma once
// The one driver of every fuzz program. Built with clang and
// -fsanitize=fuzzer (LEXOR_LIBFUZZER) a program is a libFuzzer target;
// otherwise a plain program that feeds random and mutated inputs for a number
// of seconds:  <program> [seconds] [seed]   or   <program> file...
// A program is one line: LEXOR_FUZZ_TARGET(entry, makeInput, seeds), where entry
// reads an input in the user folder and returns false when a reader broke its
// limits (a crash or an out-of-bounds access is caught by the sanitizers).
#include "fuzz/fuzz_common.h"

#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace corvex::fuzz {

using Entry = bool (*)(const std::uint8_t* data, std::size_t size);
using InputMaker = std::vector<std::uint8_t> (*)(std::mt19937& rng);
using SeedList = std::span<const std::string> (*)();

inline FuzzFolder& driverFolder() {
  static auto* f = [] {  // kept for the whole run
    ensureGuiApplication();
    auto* made = new FuzzFolder();
    // Settings the readers write or read stay in the fuzz folder, never the user's.
    made->enter();
    QDir().mkpath(QStringLiteral("../config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(QStringLiteral("../config")).absolutePath()));
    made->leave();
    return made;
  }();
  return *f;
}

// The readers work in the user folder; the fuzzer's own paths are relative to
// the folder it was started in.
inline void checkInput(Entry entry, const std::uint8_t* data, std::size_t size) {
  driverFolder().enter();
  bool ok = entry(data, size);
  driverFolder().leave();
  if (ok && !driverFolder().nothingOutside()) {
    ok = false;
    Limits::breach() = "a file was made outside the input's program folder";
  }
  if (!ok) {
    std::fprintf(stderr, "a reader broke its limits on an input of %zu bytes: %s\n", size, Limits::breach().c_str());
    std::abort();
  }
}

inline int runTimed(int argc, char** argv, Entry entry, InputMaker makeInput, SeedList seeds) {
  if (argc > 1 && std::atoi(argv[1]) == 0 && argv[1][0] != '0') {
    for (int i = 1; i < argc; ++i) {  // replay files
      QFile f(QString::fromLocal8Bit(argv[i]));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QByteArray b = f.readAll();
      checkInput(entry, reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size()));
    }
    return 0;
  }
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  for (const std::string& whole : seeds())
    checkInput(entry, reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size());
  std::mt19937 rng(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    const auto input = makeInput(rng);
    checkInput(entry, input.data(), input.size());
    ++runs;
  }
  std::printf("%ld inputs, no fault\n", runs);
  return 0;
}

// Starting inputs for a coverage-guided run: when LEXOR_FUZZ_SEEDS names a
// folder, the valid files and the generator's first inputs are written there
// before the fuzzer reads it as its corpus (a bare fuzzer takes long to find
// a valid header, and longer to find records that agree with it).
inline void writeSeeds(SeedList seeds, InputMaker makeInput) {
  const QByteArray folder = qgetenv("LEXOR_FUZZ_SEEDS");
  if (folder.isEmpty()) return;
  ensureGuiApplication();
  QDir().mkpath(QString::fromLocal8Bit(folder));
  int n = 0;
  for (const std::string& seed : seeds())
    writeInput(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("valid-%1").arg(n++)), seed);
  std::mt19937 rng(1);
  for (int i = 0; i < 64; ++i) {
    const auto input = makeInput(rng);
    writeInput(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("seed-%1").arg(i)),
               std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
  }
}

}  // namespace corvex::fuzz

#ifdef LEXOR_LIBFUZZER
#define LEXOR_FUZZ_TARGET(entry, makeInput, seeds)                                    \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                                \
    corvex::fuzz::writeSeeds(seeds, makeInput);                                       \
    return 0;                                                                         \
  }                                                                                   \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    corvex::fuzz::checkInput(entry, data, size);                                      \
    return 0;                                                                         \
  }
#else
#define LEXOR_FUZZ_TARGET(entry, makeInput, seeds) \
  int main(int argc, char** argv) { return corvex::fuzz::runTimed(argc, argv, entry, makeInput, seeds); }
#endif
