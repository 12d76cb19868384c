// lexor2003: wires the real services and starts the program.
#include "main/cards/cardscommands.h"
#include "main/drills/drillscommands.h"
#include "main/learning/learningcommands.h"
#include "main/notebooks/notebookscommands.h"
#include "main/review/reviewcommands.h"
#include "main/roots/rootscommands.h"
#include "main/shell/startprogram.h"
#include "platform/sounddevices.h"
#include "platform/widgets/smokequit.h"
#include "platform/widgets/widgetservices.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Windows come and go while the program runs (splash, login, learning
  // windows hide the main window); the program ends by its own decision.
  app.setQuitOnLastWindowClosed(false);
  lexor::installWidgetServices();
  lexor::installSmokeQuit();
  lexor::installSystemSound();
  lexmain::registerLearningCommands();
  lexmain::registerReviewCommands();
  lexmain::registerCardsCommands();
  lexmain::registerNotebooksCommands();
  lexmain::registerDrillsCommands();
  lexmain::registerRootsCommands();
  if (!lexmain::StartProgram()) return 0;
  return app.exec();
}
