// tidelex2003: wires the real services and starts the flasher.
#include "flasher/tdmain.h"
#include "platform/sounddevices.h"
#include "platform/paths.h"
#include "platform/widgets/smokequit.h"
#include "platform/widgets/widgetservices.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The word window is a tool window; the program ends when it unloads.
  app.setQuitOnLastWindowClosed(false);
  lexor::installWidgetServices(QStringLiteral("随风记"));
  lexor::installSmokeQuit();
  if (!lexor::enterProgramFolderOrSay()) return 1;
  lexor::installSystemSound();
  const int started = tidelex::StartFlasher(app.arguments().mid(1));
  if (started != tidelex::kStartedOk) return started;
  return app.exec();
}
