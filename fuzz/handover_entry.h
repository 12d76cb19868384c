#pragma once
// One input read as the word hand-over file tdtask.dat, into arrays of several
// sizes. Shared by the fuzz program and the engine's seeded test.
#include "engine/state.h"
#include "engine/vcapi/vc_side_tasks.h"
#include "fuzz/fuzz_common.h"
#include "platform/records.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvex::fuzz {

inline bool readHandOver(const std::uint8_t* data, std::size_t size) {
  Limits limits;
  writeInput("tdtask.dat", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::size_t values = size / 4;
  for (std::size_t room : {std::size_t{0}, std::size_t{1}, values, values + 3, std::size_t{400}}) {
    // Values beyond the file stay as they were.
    std::vector<std::int32_t> words(room, -77);
    LEXOR_FUZZ_EXPECT(vcReadWordsFromLexorToTidlx(words) == 0);
    for (std::size_t i = 0; i < room; ++i)
      LEXOR_FUZZ_EXPECT(i < values ? words[i] == static_cast<std::int32_t>(lexor::getU32(data + 4 * i))
                                   : words[i] == -77);
  }
  // What is written reads back.
  std::vector<std::int32_t> all(values);
  for (std::size_t i = 0; i < values; ++i) all[i] = static_cast<std::int32_t>(lexor::getU32(data + 4 * i));
  LEXOR_FUZZ_EXPECT(vcWriteWordsFromLexorToTidlx(all) == 0);
  LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("tdtask.dat")) ==
                    std::string(reinterpret_cast<const char*>(data), values * 4));
  return limits.ok();
}

inline std::span<const std::string> handOverSeeds() {
  static const std::string seeds[] = {std::string("\x01\0\0\0\x02\0\0\0\xff\xff\xff\xff", 12), std::string(7, '\x80')};
  return seeds;
}
inline std::vector<std::uint8_t> makeHandOverInput(std::mt19937& rng) {
  return mutateSeed(rng, handOverSeeds(), std::string_view("\0\xff", 2), 2000);
}

}  // namespace corvex::fuzz
