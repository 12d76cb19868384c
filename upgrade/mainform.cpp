/*
 * Keeps the state the two windows share and runs the version window. startUpgrade checks the
 * program folder before anything else and then records it as InstallDir and as the current folder.
 * MainForm shows the purpose text and one radio button per option. A click stores that option in
 * the shared globals. OK turns the option into an upgrade mode, runs the folder window modally and
 * closes the version window only when the folder window reports a finished upgrade.
 */
#include "mainform.h"

#include "suitekit/sidekit.h"
#include "restoreform.h"
#include "upgradeplan.h"
#include "platform/services.h"

#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace uplift {

UpliftGlobals& globals() {
  // A function-local static, built on the first call and shared by both windows and by the tests.
  static UpliftGlobals g;
  return g;
}

bool startUpgrade(const QString& programFolder, const QString& folderProblem) {
  // Upgrading into a folder that cannot be written would end in a run of
  // messages about records not written: say where the trouble is instead.
  if (!folderProblem.isEmpty()) {
    lexor::messages().show(folderProblem, lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
    return false;
  }
  // Only on success are InstallDir and the current folder changed. On failure both keep their
  // earlier values.
  globals().InstallDir = programFolder;
  QDir::setCurrent(programFolder);
  return true;
}

MainForm::MainForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("学习记录升级程序（升级到澄心记 2003）"));
  // No close box: the program ends through its own button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  lbPurpose = new QLabel(QStringLiteral("    本程序的作用是尽量使《澄心记》老版本的学习记录在新版本中也能使用。"), this);
  lbQuestion = new QLabel(QStringLiteral("   《澄心记》有多个版本。请问您以前用的光盘是哪一张？注意看包装。别搞错了。"), this);
  lbOnlyThree = new QLabel(QStringLiteral("   只有下面三个版本的学习记录能够升级，其他版本由于太老而无法升级"), this);
  lbPurpose->setObjectName(QStringLiteral("lbPurpose"));
  lbQuestion->setObjectName(QStringLiteral("lbQuestion"));
  lbOnlyThree->setObjectName(QStringLiteral("lbOnlyThree"));
  for (QLabel* l : {lbPurpose, lbQuestion, lbOnlyThree}) l->setWordWrap(true);
  auto* group = new QButtonGroup(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbPurpose);
  layout->addWidget(lbQuestion);
  layout->addWidget(lbOnlyThree);
  // Button ids equal the option indices, so the id that idClicked delivers is the option itself.
  for (int i = 0; i < kOptionCount; ++i) {
    rbVersion[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromUtf8(optionCaption(i)), this);
    rbVersion[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("rbVersion(%1)").arg(i));
    group->addButton(rbVersion[static_cast<std::size_t>(i)], i);
    layout->addWidget(rbVersion[static_cast<std::size_t>(i)]);
  }
  btOk = new QPushButton(QStringLiteral("确定"), this);
  btCancel = new QPushButton(QStringLiteral("退出"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btCancel->setObjectName(QStringLiteral("btCancel"));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(btOk);
  buttons->addWidget(btCancel);
  layout->addLayout(buttons);
  setMinimumWidth(560);

  // Both are reset to -1 for each new window, so pressing OK before any click finds no choice.
  globals().UpgradeMode = -1;
  globals().option = -1;
  connect(group, &QButtonGroup::idClicked, this, [](int id) {
    // UpgradeMode holds the raw id only until btOk_Click replaces it with modeOfOption(option).
    globals().UpgradeMode = id;
    globals().option = id;
  });
  connect(btOk, &QPushButton::clicked, this, &MainForm::btOk_Click);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
  lexkit::CenterForm(*this);
}

void MainForm::btOk_Click() {
  UpliftGlobals& g = globals();
  // -1 means no radio button was clicked. The message is shown and the folder window does not
  // open.
  if (g.option < 0) {
    lexor::messages().show(QString::fromUtf8(kMsgNoEdition));
    return;
  }
  g.UpgradeMode = modeOfOption(g.option);
  RestoreForm restore(this);
  lexor::dialogs().exec(restore);
  // When the folder window is cancelled or its upgrade does not finish, this window stays open for
  // another choice.
  if (restore.upgraded()) accept();
}

}  // namespace uplift
