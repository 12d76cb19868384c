#pragma once
// MakeCardsForm: the box that receives cards made from many words at once.
// MakeCardsBox is -1 from the load until OK (0-7 a card box, 8 the trash).
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace lexmain {

class MakeCardsForm final : public QDialog {
  Q_OBJECT
 public:
  explicit MakeCardsForm(QWidget* parent = nullptr);
  void lsCardBox_Click();
  void btOK_Click();

  QLabel* pnPriority = nullptr;
  QLabel* Label1 = nullptr;
  QListWidget* lsCardBox = nullptr;
  QLabel* pnTotal = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
};

}  // namespace lexmain
