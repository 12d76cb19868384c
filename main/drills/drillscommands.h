#pragma once

namespace lexmain {

// Registers the drills area's window openers with the shell's area command
// registry, once at start-up.
void registerDrillsCommands();

}  // namespace lexmain
