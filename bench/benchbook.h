#pragma once
// The numbered book the book and review benchmarks open: its words and their
// degrees, 0 to 5 in turn.
#include "engine/fixtures/bookfixture.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lexbench {

inline void makeDegreeBook(const corvex::fixtures::ProgramFolder& p, std::string_view id, int words) {
  p.makeBook(id, corvex::fixtures::numberedWords(words));
  std::vector<int> degrees(static_cast<std::size_t>(words));
  for (int k = 0; k < words; ++k) degrees[static_cast<std::size_t>(k)] = (k * 7) % 6;
  p.writeDegrees(id, degrees);
}

// The baselines' plain read() of each file, whole; false (and the run
// marked as an error) when one cannot be read.
inline bool readWholeFiles(benchmark::State& state, const std::vector<std::string>& files) {
  for (const std::string& name : files) {
    const int fd = ::open(name.c_str(), O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      state.SkipWithError("cannot read the book's files");
      return false;
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size));
    if (::read(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size())) state.SkipWithError("short read");
    ::close(fd);
    benchmark::DoNotOptimize(data.data());
  }
  return true;
}

}  // namespace lexbench
