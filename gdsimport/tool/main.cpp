// Gdsimport: wires the real services, runs the start procedure and the window.
#include "gdsimport/tool/importtool.h"
#include "gdsimport/tool/mainform.h"
#include "platform/paths.h"
#include "platform/widgets/smokequit.h"
#include "platform/widgets/widgetservices.h"

#include <QApplication>

// A start that did not reach Ready has already shown its message, so the tool ends quietly with 0;
// only a program folder that cannot be entered gives 1.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationDisplayName(QString::fromUtf8(gdstool::kCaption));
  lexor::installWidgetServices();
  lexor::installSmokeQuit();
  if (!lexor::enterProgramFolderOrSay()) return 1;
  if (gdstool::startTool() != gdstool::StartOutcome::Ready) return 0;
  {
    // The form lives in its own block so it is destroyed before finishTool closes the
    // dictionaries.
    gdstool::MainForm form;
    form.exec();
  }
  gdstool::finishTool();
  return 0;
}
