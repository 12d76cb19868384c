#pragma once
// What the close box of a side program's main window does where the window
// manager shows it despite the no-close hint: the desktop's close request,
// as the window system delivers it.
#include "suitekit/exitonlywindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

namespace lexkit::test {

// True when a close request from the desktop ended the window.
inline bool closeBoxFinishes(ExitOnlyWindow& window) {
  bool finished = false;
  auto c = QObject::connect(&window, &ExitOnlyWindow::finished, [&] { finished = true; });
  window.show();
  window.windowHandle()->close();
  QElapsedTimer t;
  t.start();
  while (!finished && t.elapsed() < 300) QCoreApplication::processEvents();
  QObject::disconnect(c);
  return finished && !window.isVisible();
}

}  // namespace lexkit::test
