#include "main/drills/drillscommands.h"

#include "main/shell/areacommands.h"

namespace lexmain {

void registerDrillsCommands() {}

}  // namespace lexmain
