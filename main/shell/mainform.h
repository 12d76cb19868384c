#pragma once
// The main window, as far as login needs it: the window that names the
// logged-in user.
#include <QWidget>

class QLabel;

namespace lexmain {

class MainForm final : public QWidget {
  Q_OBJECT
 public:
  explicit MainForm(QWidget* parent = nullptr);

  QLabel* lbUser;

 protected:
  // Closing the main window ends the program.
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace lexmain
