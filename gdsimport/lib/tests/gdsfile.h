#pragma once
// Writes word files in either record layout for the tests.
#include "gdsimport/lib/gdsimport.h"

#include <string>
#include <vector>

namespace gdsimport::test {

struct RawRecord {
  std::string word, skipped, explanation;  // raw field bytes, zero-padded to the field size
};

inline std::string padded(const std::string& bytes, std::size_t size) {
  std::string f = bytes.substr(0, size);
  f.resize(size, '\0');
  return f;
}

// Header (filled with 'H') and records of the layout.
inline std::string wordFile(const GdsLayout& layout, const std::vector<RawRecord>& records) {
  std::string out(layout.header, 'H');
  for (const RawRecord& r : records)
    out += padded(r.word, layout.wordBytes) + padded(r.skipped, layout.skipBytes) +
           padded(r.explanation, layout.explainBytes);
  return out;
}

}  // namespace gdsimport::test
