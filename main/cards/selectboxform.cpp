/*
 * Builds the fixed-size box chooser: a list of eight numbered boxes plus the trash, a panel with
 * the highlighted box's card count, and OK and Cancel. The dialog talks to the rest of the program
 * only through globals. The constructor sets OpenCardBox and SelectBoxCancelled to -1, and OK
 * writes the chosen row. In StudyMode 3 the card window is disabled for as long as the dialog
 * exists.
 */
#include "main/cards/selectboxform.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lexmain {

namespace {

QLabel* sunkenPanel(const QString& text, QWidget* parent) {
  auto* panel = new QLabel(text, parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setAlignment(Qt::AlignCenter);
  return panel;
}

}  // namespace

SelectBoxForm::SelectBoxForm(QWidget* cardWindow) : QDialog(nullptr), m_cardWindow(cardWindow) {
  // Not a child of the card window: disabling that window would disable the dialog too.
  setObjectName(QStringLiteral("SelectBoxForm"));
  setWindowTitle(QStringLiteral("选择卡片盒"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(323, 177);
  auto& g = globals();
  g.SelectBoxCancelled = -1;

  lsCardBox = new QListWidget(this);
  lsCardBox->setObjectName(QStringLiteral("lsCardBox"));
  lsCardBox->setGeometry(10, 10, 150, 157);
  lsCardBox->setFont(QFont(QStringLiteral("宋体"), 12));
  lsCardBox->setStyleSheet(QStringLiteral("QListWidget { background: palette(window); }"));
  frameTotal = new QGroupBox(QStringLiteral("盒中共有:"), this);
  frameTotal->setGeometry(172, 10, 140, 64);
  auto* row = new QHBoxLayout(frameTotal);
  pnTotal = sunkenPanel(QStringLiteral("0"), frameTotal);
  pnTotal->setObjectName(QStringLiteral("pnTotal"));
  row->addWidget(pnTotal, 1);
  row->addWidget(sunkenPanel(QStringLiteral("张卡片"), frameTotal));
  btOK = new QPushButton(QStringLiteral("确定"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setGeometry(172, 100, 140, 28);
  btOK->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(172, 138, 140, 28);

  // Row index equals the box number, 0 to 8, with row 8 the trash; btOK_Click stores the row
  // unchanged as OpenCardBox.
  for (int i = 0; i < 8; ++i) lsCardBox->addItem(QStringLiteral("%1号卡片盒").arg(i + 1));
  lsCardBox->addItem(QStringLiteral("垃圾桶"));
  // Connected before setCurrentRow(0), so the first box's count is shown as soon as the dialog
  // opens.
  connect(lsCardBox, &QListWidget::currentRowChanged, this, [this] { lsCardBox_Click(); });
  // A double-click chooses the box the same way OK does.
  connect(lsCardBox, &QListWidget::itemDoubleClicked, this, [this] { btOK_Click(); });
  connect(btOK, &QPushButton::clicked, this, &SelectBoxForm::btOK_Click);
  connect(btCancel, &QPushButton::clicked, this, &SelectBoxForm::btCancel_Click);
  lsCardBox->setCurrentRow(0);
  // Paired with the destructor, which enables the window again under the same condition.
  if (g.StudyMode == 3 && m_cardWindow) m_cardWindow->setEnabled(false);
  g.OpenCardBox = -1;
  CenterForm(*this);
}

SelectBoxForm::~SelectBoxForm() {
  if (globals().StudyMode == 3 && m_cardWindow) m_cardWindow->setEnabled(true);
}

void SelectBoxForm::lsCardBox_Click() {
  const int box = lsCardBox->currentRow();
  // The box file is opened only to count its cards and is closed at once. A count of zero or less,
  // as for a box with no file, shows "0".
  const int count = corvex::vcOpenAndGetCardNum(box);
  corvex::vcCloseCardFile();
  // A positive count gets a leading blank: 5 shows " 5".
  pnTotal->setText(count <= 0 ? QStringLiteral("0") : QStringLiteral(" %1").arg(count));
}

void SelectBoxForm::btOK_Click() {
  auto& g = globals();
  g.OpenCardBox = lsCardBox->currentRow();
  // SelectBoxCancelled becomes 0 only in StudyMode 3; in other modes it keeps the -1 set by the
  // constructor even after a choice.
  if (g.StudyMode == 3) g.SelectBoxCancelled = 0;
  accept();
}

void SelectBoxForm::btCancel_Click() {
  globals().OpenCardBox = -1;
  globals().SelectBoxCancelled = -1;
  reject();
}

}  // namespace lexmain
