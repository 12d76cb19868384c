#pragma once
// The start of the games program: the program folder, the logged-in user,
// the saved book, then the main window.
class QApplication;

namespace lexgame {
int runGames(QApplication& app);
}
