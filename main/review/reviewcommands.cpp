#include "main/review/reviewcommands.h"

#include "main/shell/areacommands.h"

namespace lexmain {

void registerReviewCommands() {}

}  // namespace lexmain
