#pragma once
// Commands of the main window whose windows live in other areas of the program
// (page learning, review, cards, roots, drills). Each area registers its
// openers once at start-up, from main.cpp, so the shell never links the areas
// that build on it. A command without an opener stays disabled.
#include <QString>
#include <functional>

namespace lexmain {

void registerAreaCommand(const QString& key, std::function<void()> open);
bool hasAreaCommand(const QString& key);
// Runs the opener; false when none is registered.
bool runAreaCommand(const QString& key);
// Forgets every opener (tests).
void clearAreaCommands();

}  // namespace lexmain
