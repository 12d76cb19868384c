// lexor2003: wires the real services and starts the program.
#include "main/cards/cardscommands.h"
#include "main/drills/drillscommands.h"
#include "main/drills/pronunciationcommands.h"
#include "main/learning/learningcommands.h"
#include "main/notebooks/notebookscommands.h"
#include "main/review/reviewcommands.h"
#include "main/review/reviewdatecommands.h"
#include "main/roots/rootscommands.h"
#include "main/shell/startprogram.h"
#include "platform/sounddevices.h"
#include "platform/paths.h"
#include "platform/widgets/smokequit.h"
#include "platform/widgets/widgetservices.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Windows come and go while the program runs (splash, login, learning
  // windows hide the main window); the program ends by its own decision.
  app.setQuitOnLastWindowClosed(false);
  // Message boxes that name no caption carry the program's title.
  lexor::installWidgetServices(QStringLiteral("澄心记2003"));
  lexor::installSmokeQuit();
  if (!lexor::enterProgramFolderOrSay()) return 1;
  lexor::installSystemSound();
  lexmain::registerLearningCommands();
  lexmain::registerReviewCommands();
  lexmain::registerReviewDateCommands();
  lexmain::registerCardsCommands();
  lexmain::registerNotebooksCommands();
  lexmain::registerDrillsCommands();
  lexmain::registerPronunciationCommands();
  lexmain::registerRootsCommands();
  if (!lexmain::StartProgram()) return 0;
  return app.exec();
}
