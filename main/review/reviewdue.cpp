/*
 * Lists the indices of the pages whose first recommended day is today or earlier, as the engine
 * works it out from the page tag and the interval table. A page for which the engine returns no
 * days is left out.
 */
#include "main/review/reviewdue.h"

namespace lexmain {

std::vector<std::int32_t> dueTodayPages(std::span<const corvex::PageTag> pages, const corvex::ReviewIntervals& intervals,
                                        int today) {
  std::vector<std::int32_t> due;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::array<std::int32_t, 7> days{};
    if (corvex::vcRecommendDaysForTidelex(pages[p], intervals, days, today) > 0 && days[0] <= today)
      due.push_back(static_cast<std::int32_t>(p));
  }
  return due;
}

}  // namespace lexmain
