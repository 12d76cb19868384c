#pragma once

namespace lexmain {

// Registers the review area's window openers with the shell's area command
// registry, once at start-up.
void registerReviewCommands();

// The area command "BrowseForm": timed browsing over the range the opener
// chose (see browseform.h), modally; nothing for an empty range.
void OpenBrowsing();

}  // namespace lexmain
