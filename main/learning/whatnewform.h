#pragma once
// Why the focused review cannot start (no page is being learned), and the
// first-learning tips shown once the page-learning window has opened.
#include <QDialog>

class QPushButton;

namespace lexmain {

class WhatNewForm final : public QDialog {
  Q_OBJECT
 public:
  explicit WhatNewForm(QWidget* parent = nullptr);
  QPushButton* btOK;
};

// The tip step of the page-learning window's TimerHint (one shot, 300 ms
// after the load): unless "HintNew" is "0", the tips of first learning,
// shown modally. True when the hint window was shown.
bool TimerHint_Timer(QWidget* parent);

}  // namespace lexmain
