/*
 * Lets the user pick one of eight card boxes or the trash, and shows how many cards the picked row
 * holds. Selecting a row recounts through the engine. OK, or a double-click on a row, writes the
 * row into MakeCardsBox and accepts; Cancel leaves MakeCardsBox at -1.
 */
#include "makecardsform.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lexmain {

MakeCardsForm::MakeCardsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MakeCardsForm"));
  SetProductCaption(*this);
  setFixedSize(330, 250);
  pnPriority = new QLabel(this);
  pnPriority->setObjectName(QStringLiteral("pnPriority"));
  pnPriority->setGeometry(12, 8, 306, 24);
  pnPriority->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Label1 = new QLabel(QStringLiteral("把卡片添加到 :"), this);
  Label1->setGeometry(12, 40, 150, 20);
  lsCardBox = new QListWidget(this);
  lsCardBox->setObjectName(QStringLiteral("lsCardBox"));
  lsCardBox->setGeometry(12, 62, 150, 176);
  auto* frame = new QGroupBox(QStringLiteral("盒中共有:"), this);
  frame->setObjectName(QStringLiteral("Frame3D1"));
  frame->setGeometry(176, 62, 142, 60);
  pnTotal = new QLabel(frame);
  pnTotal->setObjectName(QStringLiteral("pnTotal"));
  pnTotal->setGeometry(10, 26, 60, 22);
  auto* unit = new QLabel(QStringLiteral("张卡片"), frame);
  unit->setObjectName(QStringLiteral("Panel3D3"));
  unit->setGeometry(76, 26, 56, 22);
  btOK = new QPushButton(QStringLiteral("确定"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setGeometry(190, 150, 110, 30);
  btCancel = new QPushButton(QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(190, 196, 110, 30);
  // Nine rows: 0 to 7 for the boxes and 8 for the trash. The row index goes straight to the engine
  // and to MakeCardsBox.
  for (int i = 0; i < 8; ++i) lsCardBox->addItem(QStringLiteral("%1号卡片盒").arg(i + 1));
  lsCardBox->addItem(QStringLiteral("垃圾桶"));
  connect(lsCardBox, &QListWidget::currentRowChanged, this, [this](int) { lsCardBox_Click(); });
  connect(lsCardBox, &QListWidget::itemDoubleClicked, this, [this] { btOK_Click(); });
  connect(btOK, &QPushButton::clicked, this, [this] { btOK_Click(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Set after the connects, so the row-changed signal fills in the first count.
  lsCardBox->setCurrentRow(0);
  // The value stays -1 only when the dialog is cancelled or closed without OK.
  globals().MakeCardsBox = -1;
  CenterForm(*this);
}

void MakeCardsForm::lsCardBox_Click() {
  const int c = corvex::vcOpenAndGetCardNum(lsCardBox->currentRow());
  // 0 and -1 both show 0 and skip closing the card file; any other count is shown with a leading
  // space, and the file is then closed.
  if (c == -1 || c == 0) {
    pnTotal->setText(QStringLiteral("0"));
  } else {
    pnTotal->setText(QStringLiteral(" %1").arg(c));
    corvex::vcCloseCardFile();
  }
}

void MakeCardsForm::btOK_Click() {
  globals().MakeCardsBox = lsCardBox->currentRow();
  accept();
}

}  // namespace lexmain
