#pragma once
// The grey, borderless, maximised backdrop behind windows that take long to
// load. No controls.
#include <QWidget>

namespace lexmain {

class BlankForm final : public QWidget {
  Q_OBJECT
 public:
  explicit BlankForm(QWidget* parent = nullptr);
  // Shown maximised, as it always is.
  void showBackdrop();
};

}  // namespace lexmain
