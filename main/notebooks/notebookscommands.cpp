#include "main/notebooks/notebookscommands.h"

#include "main/shell/areacommands.h"

namespace lexmain {

void registerNotebooksCommands() {}

}  // namespace lexmain
