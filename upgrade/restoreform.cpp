/*
 * The folder window. The place list picks where the folder list starts, and the folder list's
 * highlighted folder decides which old user folders are listed. The upgrade button builds an
 * UpgradeRequest from the highlighted folder, the chosen user and the shared globals. fillUsers
 * runs again on every highlight change and after each place change, keeping m_entries in step with
 * lsUser's rows. A finished upgrade sets m_upgraded and accepts the window, which the version
 * window then reads.
 */
#include "restoreform.h"

#include "common/fileops.h"
#include "folderlist.h"
#include "suitekit/sidekit.h"
#include "mainform.h"
#include "upgradeplan.h"
#include "platform/services.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace uplift {

RestoreForm::RestoreForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RestoreForm"));
  setWindowTitle(QStringLiteral("学习记录升级程序"));
  // A title bar with no close box, as in the version window, so the window ends through its own
  // buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  lbFolder = new QLabel(QStringLiteral("请指出您将老版本装在哪个文件夹了："), this);
  drvBack = new QComboBox(this);
  dirBack = new FolderList(this);
  lbUser = new QLabel(QStringLiteral("您要升级哪个用户的学习记录："), this);
  lsUser = new QListWidget(this);
  lbHint = new QLabel(QStringLiteral("    如果您不知道老版本安装在哪个文件夹,您可以鼠标右键点\"我的电脑\",然后选\"查找\","
                                     "查找 lexor*.exe , 该文件所在的文件夹就是"),
                      this);
  lbHint->setWordWrap(true);
  btBackup = new QPushButton(QStringLiteral("升级"), this);
  btReturn = new QPushButton(QStringLiteral("取消"), this);
  lbFolder->setObjectName(QStringLiteral("lbFolder"));
  drvBack->setObjectName(QStringLiteral("drvBack"));
  dirBack->setObjectName(QStringLiteral("dirBack"));
  lbUser->setObjectName(QStringLiteral("lbUser"));
  lsUser->setObjectName(QStringLiteral("lsUser"));
  lbHint->setObjectName(QStringLiteral("lbHint"));
  btBackup->setObjectName(QStringLiteral("btBackup"));
  btReturn->setObjectName(QStringLiteral("btReturn"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(lbFolder, 0, 0);
  grid->addWidget(drvBack, 1, 0);
  grid->addWidget(dirBack, 2, 0, 3, 1);
  grid->addWidget(lbUser, 0, 1);
  grid->addWidget(lsUser, 1, 1, 2, 1);
  grid->addWidget(btBackup, 3, 1);
  grid->addWidget(btReturn, 4, 1);
  grid->addWidget(lbHint, 5, 0, 1, 2);
  resize(620, 420);

  // Drives become places to start from: the home folder, the root and the
  // mounted media.
  m_places << QDir::homePath() << QDir::rootPath();
  for (const QString& m : ktcomm::mediaFolders()) m_places << m;
  // drvBack's rows and m_places share their indexes, which drvBack_Change relies on.
  for (const QString& p : m_places) drvBack->addItem(QDir::toNativeSeparators(p));

  const QString start = QDir::currentPath();
  // The list opens at the current folder, which startUpgrade set to the program folder. This
  // happens before the highlight signal is connected, so fillUsers is called by hand next.
  dirBack->setPath(start);
  fillUsers();
  connect(dirBack, &FolderList::highlightedChanged, this, [this] { fillUsers(); });
  connect(drvBack, &QComboBox::activated, this, &RestoreForm::drvBack_Change);
  // A double click on a user starts the upgrade, just as the button does.
  connect(lsUser, &QListWidget::itemDoubleClicked, this, [this] { btBackup_Click(); });
  connect(btBackup, &QPushButton::clicked, this, &RestoreForm::btBackup_Click);
  connect(btReturn, &QPushButton::clicked, this, &QDialog::reject);
  lexkit::CenterForm(*this);
}

void RestoreForm::fillUsers() {
  lsUser->clear();
  m_entries = oldUserFolders(dirBack->highlighted());
  // Rows show shownUserName of each entry, while m_entries keeps the entry itself at the same row.
  for (const QString& e : m_entries) lsUser->addItem(shownUserName(e));
  // The first user is preselected, so the upgrade button works without a click on the list.
  if (!m_entries.isEmpty()) lsUser->setCurrentRow(0);
}

void RestoreForm::drvBack_Change(int index) {
  if (index < 0 || index >= m_places.size()) return;
  // An unreadable place leaves the list on its previous folder and its users unchanged, and a
  // message is shown.
  if (!dirBack->setPath(m_places[index])) {
    lexor::messages().show(QString::fromUtf8(kMsgNoDrive));
    return;
  }
  fillUsers();
}

void RestoreForm::btBackup_Click() {
  const int row = lsUser->currentRow();
  UpgradeRequest request;
  request.option = globals().option;
  request.oldFolder = dirBack->highlighted();
  // With no row chosen, an empty user entry is passed on to runUpgrade.
  request.userEntry = row >= 0 && row < m_entries.size() ? m_entries[row] : QString();
  request.installDir = globals().InstallDir;
  // Only a true result closes the window. On false it stays open for another folder or user.
  if (runUpgrade(request)) {
    m_upgraded = true;
    accept();
  }
}

}  // namespace uplift
