// A test build of the flasher's start: the default services (messages
// written to stderr, every dialog rejected), the start procedure with the
// given arguments, then at once the normal end. Its exit code is the start's.
#include "flasher/browseform.h"
#include "flasher/flasherstate.h"
#include "flasher/tdmain.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  const int started = tidelex::StartFlasher(app.arguments().mid(1));
  if (started != tidelex::kStartedOk) return started;
  // What the bar's range tip says, for the tests.
  std::fprintf(stdout, "tip: %s\n", tidelex::flasher().lists.RangeTip().toUtf8().constData());
  std::fflush(stdout);
  // The X11 test keeps the bar up for a while before the normal end.
  const int stay = qEnvironmentVariableIntValue("TIDELEX_PROBE_STAY_MS");
  QTimer::singleShot(stay, [] {
    if (tidelex::BrowseForm* form = tidelex::browseForm()) form->close();
  });
  return app.exec();
}
