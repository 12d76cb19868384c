/*
 * Builds a two-choice dialog whose OK writes the chosen print mode into the shared globals and
 * accepts, while Cancel rejects and leaves PrintMode as the opener set it. Common printing is
 * preselected, so OK without a change stores 0.
 */
#include "main/learning/printmodeform.h"

#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lexmain {

PrintModeForm::PrintModeForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintModeForm"));
  setWindowTitle(QStringLiteral("打印方式"));
  auto* outer = new QVBoxLayout(this);
  auto* frame = new QGroupBox(QStringLiteral("打印方式"), this);
  auto* col = new QVBoxLayout(frame);
  opCommon = new QRadioButton(QStringLiteral("普通打印"), frame);
  opCommon->setObjectName(QStringLiteral("opCommon"));
  opCommon->setChecked(true);
  opCard = new QRadioButton(QStringLiteral("卡片打印"), frame);
  opCard->setObjectName(QStringLiteral("opCard"));
  col->addWidget(opCommon);
  col->addWidget(opCard);
  outer->addWidget(frame);
  auto* row = new QHBoxLayout;
  btOk = new QPushButton(QStringLiteral("确定"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  row->addWidget(btOk);
  row->addWidget(btCancel);
  outer->addLayout(row);
  connect(btOk, &QPushButton::clicked, this, [this] {
    // The card button gives 1. PrintMode is written only here, so Cancel, Esc and the close box
    // keep the opener's value.
    globals().PrintMode = opCommon->isChecked() ? 0 : 1;
    accept();
  });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();  // centred at the size it is shown with, not the default one
  CenterForm(*this);
}

}  // namespace lexmain
