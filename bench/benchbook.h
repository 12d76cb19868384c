#pragma once
// The numbered book the book and review benchmarks open: its words and their
// degrees, 0 to 5 in turn.
#include "engine/fixtures/bookfixture.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <fcntl.h>
#include <memory>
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

// The baselines' plain read() of each file, whole, into storage kept from
// one iteration to the next and never filled first: the engine keeps its
// arrays the same way, so neither side pays for zero-filling.
class PlainReader {
 public:
  explicit PlainReader(std::vector<std::string> files) : m_files(std::move(files)), m_buffers(m_files.size()) {}

  // False (and the run marked as an error) when a file cannot be read.
  bool read(benchmark::State& state) {
    for (std::size_t i = 0; i < m_files.size(); ++i) {
      const int fd = ::open(m_files[i].c_str(), O_RDONLY);
      struct stat st {};
      if (fd < 0 || ::fstat(fd, &st) != 0) {
        state.SkipWithError("cannot read the book's files");
        return false;
      }
      Buffer& b = m_buffers[i];
      const auto size = static_cast<std::size_t>(st.st_size);
      if (b.capacity < size) {
        b.data.reset(new std::uint8_t[size]);  // default-initialised: not filled
        b.capacity = size;
      }
      if (::read(fd, b.data.get(), size) != static_cast<ssize_t>(size)) state.SkipWithError("short read");
      ::close(fd);
      benchmark::DoNotOptimize(b.data.get());
    }
    return true;
  }

 private:
  struct Buffer {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t capacity = 0;
  };
  std::vector<std::string> m_files;
  std::vector<Buffer> m_buffers;
};

}  // namespace lexbench
