#pragma once

namespace lexmain {

// Registers the cards area's window openers with the shell's area command
// registry, once at start-up.
void registerCardsCommands();

}  // namespace lexmain
