#pragma once
// One input read as the card print file realcard.tmp, card by card (word,
// pronunciation, meaning) as the card printing program reads it, each meaning
// handed out line by line. Shared by the fuzz program and the engine's seeded
// test.
#include "engine/state.h"
#include "engine/vcapi/vc_text_print.h"
#include "fuzz/fuzz_common.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvex::fuzz {

// A meaning handed out line by line: lines of 1 to 30 bytes, and an end
// (-1) before there can be more lines than bytes.
inline bool handsOutLines(std::string_view mean) {
  std::string line;
  vcPreparePrintedCardMean(mean, line, -1);
  for (std::size_t calls = 0; calls <= mean.size() + 1; ++calls) {
    if (vcPreparePrintedCardMean(mean, line, 0) < 0) return true;
    if (line.empty() || line.size() > 30) return false;
  }
  return false;
}

inline bool readCardPrintFile(const std::uint8_t* data, std::size_t size) {
  Limits limits;
  resetEngine();
  writeInput("realcard.tmp", std::string_view(reinterpret_cast<const char*>(data), size));
  LEXOR_FUZZ_EXPECT(vcOpenCardWordTmp() == 0);
  std::string word, pron, mean, line;
  // Every call takes at least one byte: the file ends within size + 1 cards.
  std::size_t cards = 0;
  while (vcGetWordFromRealCardFile(word) >= 0) {
    LEXOR_FUZZ_EXPECT(++cards <= size + 1);
    if (cards > size + 1) break;
    LEXOR_FUZZ_EXPECT(word.size() <= 39 && word.find('\n') == std::string::npos);
    if (vcGetPronFromRealCardFile(pron) < 0) break;
    LEXOR_FUZZ_EXPECT(pron.size() <= 39);
    const int m = vcGetMeanFromRealCardFile(mean);
    if (m < 0) break;
    LEXOR_FUZZ_EXPECT(m == static_cast<int>(mean.size()) && mean.size() <= 89 * 2);
    LEXOR_FUZZ_EXPECT(handsOutLines(mean));
  }
  vcCloseCardWordTmp();
  LEXOR_FUZZ_EXPECT(vcGetWordFromRealCardFile(word) == -1);
  // The meaning reader on the raw input too.
  LEXOR_FUZZ_EXPECT(handsOutLines(std::string_view(reinterpret_cast<const char*>(data), size)));
  resetEngine();
  return limits.ok();
}

inline std::span<const std::string> cardPrintSeeds() {
  static const std::string seeds[] = {
      "apple\r\n'aepl\r\nn. \xc6\xbb\xb9\xfb\r\nbe\r\nbi:\r\nv. \xca\xc7\r\n@@@@\r\n",
      std::string(50, 'w') + "\n" + std::string(45, '\xb0') + "\n" + std::string(120, 'm') + "\n",
      "x\n\n\n\r\r\n",
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeCardPrintInput(std::mt19937& rng) {
  return mutateSeed(rng, cardPrintSeeds(), std::string_view("\r\n@ \xb0\xa1", 6));
}

}  // namespace corvex::fuzz
