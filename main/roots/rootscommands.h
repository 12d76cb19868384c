#pragma once

namespace lexmain {

// Registers the roots area's window openers with the shell's area command
// registry, once at start-up.
void registerRootsCommands();

}  // namespace lexmain
