#include "main/cards/cardscommands.h"

#include "main/shell/areacommands.h"

namespace lexmain {

void registerCardsCommands() {}

}  // namespace lexmain
