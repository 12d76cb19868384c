#pragma once

namespace lexmain {

class CardForm;

// Registers the cards area's window openers with the shell's area command
// registry, once at start-up.
void registerCardsCommands();

// The main window's card command: loads the card window and, when card.lib
// could be opened, hides the main window and shows it without waiting. The
// window, or nullptr when its load failed.
CardForm* openCardWindow();

}  // namespace lexmain
