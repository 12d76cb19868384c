// lexorgame: wires the real services and starts the games program.
#include "games/gamestart.h"
#include "platform/paths.h"
#include "platform/sounddevices.h"
#include "platform/widgets/smokequit.h"
#include "platform/widgets/widgetservices.h"

#include <QApplication>

// A program folder that cannot be entered ends with 1; otherwise the exit code is the one runGames
// returns.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lexor::installWidgetServices(QStringLiteral("澄心记游戏天地"));
  lexor::installSmokeQuit();
  if (!lexor::enterProgramFolderOrSay()) return 1;
  // Sound is installed only after the folder check succeeds.
  lexor::installSystemSound();
  return lexgame::runGames(app, lexor::programFolderProblem());
}
