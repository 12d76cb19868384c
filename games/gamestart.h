#pragma once
// The start of the games program: the program folder, the logged-in user,
// the saved book, then the main window.
class QApplication;
class QString;

namespace lexgame {
// folderProblem: what went wrong making the per-user program folder, shown
// and the end when not empty.
int runGames(QApplication& app, const QString& folderProblem);
}
