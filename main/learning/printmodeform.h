#pragma once
// Chooses how a print command prints: a word list (PrintMode 0) or real
// cards (1); the opener presets -1, which cancelling leaves.
#include <QDialog>

class QPushButton;
class QRadioButton;

namespace lexmain {

class PrintModeForm final : public QDialog {
  Q_OBJECT
 public:
  explicit PrintModeForm(QWidget* parent = nullptr);
  QRadioButton* opCommon;
  QRadioButton* opCard;
  QPushButton* btOk;
  QPushButton* btCancel;
};

}  // namespace lexmain
