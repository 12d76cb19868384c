// lexor2003: wires the real services and starts the program.
#include "main/learning/learningcommands.h"
#include "main/shell/startprogram.h"
#include "platform/sounddevices.h"
#include "platform/widgets/widgetservices.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Windows come and go while the program runs (splash, login, learning
  // windows hide the main window); the program ends by its own decision.
  app.setQuitOnLastWindowClosed(false);
  lexor::installWidgetServices();
  lexor::installSystemSound();
  lexmain::registerLearningCommands();
  if (!lexmain::StartProgram()) return 0;
  return app.exec();
}
