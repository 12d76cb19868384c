// Fuzz program for the readers of book files. Built with clang and
// -fsanitize=fuzzer it is a libFuzzer target; otherwise a plain program that
// feeds random and mutated inputs for a number of seconds:
//   fuzz_bookfiles [seconds] [seed]     or     fuzz_bookfiles file...
#include "bookfiles_entry.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
corvex::fuzz::FuzzFolder& folder() {
  static auto* f = [] {  // kept for the whole run
    auto* made = new corvex::fuzz::FuzzFolder();
    made->leave();
    return made;
  }();
  return *f;
}

void check(const std::uint8_t* data, std::size_t size) {
  // The readers work in the user folder; the fuzzer's own paths are relative
  // to the folder it was started in.
  folder().enter();
  const bool ok = corvex::fuzz::readBookFiles(data, size);
  folder().leave();
  if (!ok) {
    std::fprintf(stderr, "a reader broke its limits on an input of %zu bytes\n", size);
    std::abort();
  }
}
}  // namespace

#ifdef LEXOR_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check(data, size);
  return 0;
}
#else
int main(int argc, char** argv) {
  if (argc > 1 && std::atoi(argv[1]) == 0 && argv[1][0] != '0') {
    for (int i = 1; i < argc; ++i) {  // replay files
      QFile f(QString::fromLocal8Bit(argv[i]));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QByteArray b = f.readAll();
      check(reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size()));
    }
    return 0;
  }
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  std::mt19937 rng(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    auto input = corvex::fuzz::makeInput(rng);
    check(input.data(), input.size());
    ++runs;
  }
  std::printf("%ld inputs, no fault\n", runs);
  return 0;
}
#endif
