#include "learningcommands.h"

#include "main/shell/areacommands.h"

namespace lexmain {

void registerLearningCommands() {
  // The page-learning window registers "NewWords" and "GroupNewWords" here.
}

}  // namespace lexmain
