#pragma once
// The main window of a side program that ends through its exit button: the
// close box is greyed once the window is shown. A window manager that shows
// the close box all the same gets the exit button's work for it (when the
// button is enabled), so the box never sits there doing nothing; finish()
// closes the window and ends the program.
#include <QWidget>

class QApplication;
class QPushButton;

namespace lexkit {

class ExitOnlyWindow : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // Closes the window for good and says so (finished()).
  void finish();

 signals:
  // The program ends.
  void finished();

 protected:
  // Enter clicks the push button that has the focus, as on every window,
  // and `defaultButton` elsewhere.
  void pressOnEnter(QPushButton* defaultButton);
  // The button a close request from the desktop presses.
  void setExitButton(QPushButton* button) { m_exitButton = button; }
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool m_noCloseSet = false;
  bool m_closeAllowed = false;
  QPushButton* m_exitButton = nullptr;
};

// Shows the window and runs the program until the window has finished.
int runUntilFinished(QApplication& app, ExitOnlyWindow& window);

}  // namespace lexkit
