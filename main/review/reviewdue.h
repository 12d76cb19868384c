#pragma once
// The pages a book review takes when no review-date dialog chooses them:
// every learned page whose next planned review (by the interval table, moved
// by the delay of the last review done) falls on today or earlier, and every
// page whose last review was today.
#include "engine/vcapi/vc_base_pages.h"

#include <cstdint>
#include <span>
#include <vector>

namespace lexmain {

std::vector<std::int32_t> dueTodayPages(std::span<const corvex::PageTag> pages, const corvex::ReviewIntervals& intervals,
                                        int today);

}  // namespace lexmain
