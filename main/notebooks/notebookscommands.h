#pragma once

namespace lexmain {

// Registers the notebooks area's window openers with the shell's area command
// registry, once at start-up.
void registerNotebooksCommands();

}  // namespace lexmain
