#pragma once
// One input read as a word file of the other vendor in both record layouts.
// Shared by the fuzz program and the converter's seeded test.
#include "fuzz/fuzz_common.h"
#include "gdsimport/lib/gdsimport.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace corvex::fuzz {

// Converts the input under both names; false when the converter broke its limits.
inline bool readGdsFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Limits limits;
  for (const char* name : {"w.gds", "w.dat"}) {
    writeInput(name, bytes);
    const gdsimport::GdsLayout& layout = gdsimport::layoutForPath(name);
    const int r = gdsimport::ConvertPgyToTxt(name, "out.txt");
    LEXOR_FUZZ_EXPECT(r == 0);
    const std::string out = readBack(QStringLiteral("out.txt"));
    // At most one word line and one explanation line per started record, each
    // no longer than its field; no zero byte ever reaches the text.
    const std::size_t body = size > layout.header ? size - layout.header : 0;
    const std::size_t records = body / layout.recordBytes() + 1;
    LEXOR_FUZZ_EXPECT(out.size() <= records * (layout.wordBytes + layout.explainBytes + 4));
    LEXOR_FUZZ_EXPECT(out.find('\0') == std::string::npos);
    LEXOR_FUZZ_EXPECT(out.empty() || out.ends_with("\r\n"));
  }
  return limits.ok();
}

inline std::span<const std::string> gdsSeeds() {
  static const std::string seeds[] = {
      std::string(290, 'H') + "apple  12" + std::string(21, '\0') + std::string(30, 's') + "n.\xc6\xbb\xb9\xfb" +
          std::string(62, '\0') + "**bow2" + std::string(24, '\0'),
      std::string(3010, '\0') + "cat" + std::string(17, '\0') + std::string(20, 'x') + "mao 7" + std::string(15, ' '),
      std::string(290, '\0') + std::string(128 * 3, '*'),
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeGdsInput(std::mt19937& rng) {
  return mutateSeed(rng, gdsSeeds(), std::string_view("\0*\r\n \x1a" "9\xb9", 8), 4000);
}

}  // namespace corvex::fuzz
