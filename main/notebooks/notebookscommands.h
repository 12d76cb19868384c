#pragma once

namespace lexmain {

// The main window's notebook command: loads NewNoteForm and runs it modally
// when it loaded; the main window reads SelectCancelled afterwards.
void openNotebookWindow();

// Registers the notebooks area's window openers with the shell's area command
// registry, once at start-up.
void registerNotebooksCommands();

}  // namespace lexmain
