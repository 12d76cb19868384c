/*
 * Main window of a side program that turns down every close request until finish() allows one. On
 * first show the close box is disabled through corvex::vcNoClose. A close request that arrives
 * anyway becomes a queued click on the exit button. runUntilFinished ties the end of the
 * application to finished() and not to the last window closing.
 */
#include "suitekit/exitonlywindow.h"

#include "engine/vcapi/vc_base_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace lexkit {

void ExitOnlyWindow::finish() {
  // The flag must be set before close(), or closeEvent would refuse this close as well.
  m_closeAllowed = true;
  close();
  emit finished();
}

void ExitOnlyWindow::pressOnEnter(QPushButton* defaultButton) {
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  (focused && focused->isEnabled() ? focused : defaultButton)->click();
}

void ExitOnlyWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // windowHandle() exists only once a native window does, so the call waits for a show; the flag
  // keeps it to one call.
  if (!m_noCloseSet && windowHandle()) {
    corvex::vcNoClose(windowHandle(), -1);
    m_noCloseSet = true;
  }
}

void ExitOnlyWindow::closeEvent(QCloseEvent* event) {
  if (m_closeAllowed) {
    event->accept();
    return;
  }
  event->ignore();
  // Pressed after this close request has been turned down, so the button's
  // finish() closes the window afresh.
  if (m_exitButton && m_exitButton->isEnabled()) QTimer::singleShot(0, m_exitButton, &QPushButton::click);
}

int runUntilFinished(QApplication& app, ExitOnlyWindow& window) {
  QObject::connect(&window, &ExitOnlyWindow::finished, &app, [&app] { app.quit(); });
  // With this off, closing windows does not end the program; only finished() does.
  app.setQuitOnLastWindowClosed(false);
  window.show();
  return app.exec();
}

}  // namespace lexkit
