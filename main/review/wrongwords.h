#pragma once
// The review of the wrong-word notebook: a word answered wrongly in several
// drills or tests stands in the notebook once for each, but the review lists
// it once.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace lexmain {

// The candidates in their order, each word (by its text, letter case
// included) only at its first place.
std::vector<std::int32_t> firstOfEachWord(std::span<const std::int32_t> candidates,
                                          const std::function<std::string(std::int32_t)>& wordOf);

}  // namespace lexmain
