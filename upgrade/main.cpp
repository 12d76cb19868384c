// uplift2003: wires the real services and opens the version window.
#include "engine/vcapi/vcapi.h"
#include "platform/paths.h"
#include "platform/widgets/smokequit.h"
#include "platform/widgets/widgetservices.h"
#include "upgrade/mainform.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The message boxes carry the program's name; the windows' captions are their
  // own, with nothing appended by the window system.
  lexor::installWidgetServices(QStringLiteral("学习记录升级程序"));
  lexor::installSmokeQuit();
  if (!lexor::enterProgramFolderOrSay()) return 1;
  corvex::vcLoadCorvex2001();
  // The main program starts this from a user folder; the program folder is where the work goes.
  if (!uplift::startUpgrade(lexor::programFolder(), lexor::programFolderProblem())) return 0;
  uplift::MainForm form;
  form.exec();
  return 0;
}
