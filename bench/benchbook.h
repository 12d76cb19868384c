#pragma once
// The numbered book the book and review benchmarks open: its words and their
// degrees, 0 to 5 in turn.
#include "engine/fixtures/bookfixture.h"

#include <string_view>
#include <vector>

namespace lexbench {

inline void makeDegreeBook(const corvex::fixtures::ProgramFolder& p, std::string_view id, int words) {
  p.makeBook(id, corvex::fixtures::numberedWords(words));
  std::vector<int> degrees(static_cast<std::size_t>(words));
  for (int k = 0; k < words; ++k) degrees[static_cast<std::size_t>(k)] = (k * 7) % 6;
  p.writeDegrees(id, degrees);
}

}  // namespace lexbench
