#include "main/roots/rootscommands.h"

#include "main/shell/areacommands.h"

namespace lexmain {

void registerRootsCommands() {}

}  // namespace lexmain
