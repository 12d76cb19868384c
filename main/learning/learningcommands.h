#pragma once
namespace lexmain {
// Registers the main window's page-learning commands ("NewWords",
// "GroupNewWords") with the shell.
void registerLearningCommands();
}  // namespace lexmain
