// LexorTest: wires the real services and starts the test centre.
#include "platform/paths.h"
#include "platform/widgets/smokequit.h"
#include "platform/widgets/widgetservices.h"
#include "testcentre/testrun.h"
#include "testcentre/teststart.h"

#include <QApplication>

// Sets up the widget services with the main caption and the smoke-quit hook first; if entering the
// program folder fails it returns 1 without starting, otherwise LexorTestMain runs with the real
// test windows and the self-test kind read from the arguments.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lexor::installWidgetServices(QString::fromUtf8(lextest::kMainCaption));
  lexor::installSmokeQuit();
  if (!lexor::enterProgramFolderOrSay()) return 1;
  return lextest::LexorTestMain(app, lextest::runTestWindows, lexor::programFolderProblem(),
                                lextest::selfTestKind(app.arguments()));
}
