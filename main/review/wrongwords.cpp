/*
 * Deduplicates candidates by their wordOf text and keeps the first of each, in the order given.
 */
#include "main/review/wrongwords.h"

#include <unordered_set>

namespace lexmain {

std::vector<std::int32_t> firstOfEachWord(std::span<const std::int32_t> candidates,
                                          const std::function<std::string(std::int32_t)>& wordOf) {
  std::vector<std::int32_t> out;
  std::unordered_set<std::string> seen;
  for (const std::int32_t w : candidates)
    if (seen.insert(wordOf(w)).second) out.push_back(w);
  return out;
}

}  // namespace lexmain
