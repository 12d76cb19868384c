#pragma once

namespace lexmain {

// Registers the review area's window openers with the shell's area command
// registry, once at start-up.
void registerReviewCommands();

}  // namespace lexmain
