#include "backupform.h"

#include "backupdest.h"
#include "backupplan.h"
#include "cmlexorcommon.h"
#include "lexorglobals.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "vantorcommon.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace lexmain {

namespace {
QString programFolderOfUser() {
  const QString app = globals().AppPath;
  return app.isEmpty() ? QDir::cleanPath(QDir::current().filePath(QStringLiteral(".."))) : app;
}
}  // namespace

BackupDialogBase::BackupDialogBase(QWidget* parent, const QString& name, const QString& title)
    : QDialog(parent) {
  setObjectName(name);
  setWindowTitle(title);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::Tool);
  setFont(QFont(QStringLiteral("宋体"), 10));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  dirBack = new QLineEdit(this);
  dirBack->setObjectName(QStringLiteral("dirBack"));
  drvBack = new QPushButton(QStringLiteral("选择文件夹..."), this);
  drvBack->setObjectName(QStringLiteral("drvBack"));
  drvBack->setAutoDefault(false);
  btBackup = new QPushButton(this);
  btBackup->setObjectName(QStringLiteral("btBackup"));
  btReturn = new QPushButton(QStringLiteral("取消"), this);
  btReturn->setObjectName(QStringLiteral("btReturn"));
  btReturn->setAutoDefault(false);
  connect(drvBack, &QPushButton::clicked, this, &BackupDialogBase::drvBack_Change);
  connect(btReturn, &QPushButton::clicked, this, &BackupDialogBase::btReturn_Click);
  resize(460, 220);
}

void BackupDialogBase::Form_Load() {
  CenterForm(*this);
  const QString saved = GetUserSetting(QStringLiteral("BackupPath"), QString());
  dirBack->setText(saved.isEmpty() || !QFileInfo(lexor::resolvePath(saved)).isDir() ? QDir::homePath()
                                                                                    : lexor::resolvePath(saved));
}

void BackupDialogBase::drvBack_Change() {
  const QString folder = lexor::dialogs().existingFolder(this, windowTitle(), dirBack->text());
  if (!folder.isEmpty()) dirBack->setText(folder);
}

void BackupDialogBase::layOut(QWidget* top) {
  auto* layout = new QVBoxLayout(this);
  if (top) layout->addWidget(top);
  layout->addWidget(Label1);
  auto* pick = new QHBoxLayout;
  pick->addWidget(dirBack);
  pick->addWidget(drvBack);
  layout->addLayout(pick);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(btBackup);
  row->addWidget(btReturn);
  layout->addLayout(row);
  // A fixed size that holds the wrapped texts whole: a manager draws no
  // resize strip along the bottom of a window that cannot be resized.
  const int w = width();
  setFixedSize(w, std::max(height(), layout->hasHeightForWidth() ? layout->totalHeightForWidth(w)
                                                                 : layout->totalSizeHint().height()));
}

QString BackupDialogBase::chosenFolder() const { return QDir::cleanPath(dirBack->text().trimmed()); }

BackupForm::BackupForm(QWidget* parent)
    : BackupDialogBase(parent, QStringLiteral("BackupForm"), QStringLiteral("学习记录备份")) {
  Label2 = new QLabel(
      QStringLiteral("    提示： 最好两三天备份一次。不必每次使用完都备份。如果每次使用完都备份，那么万一某次使用由于异常"
                     "原因导致学习记录错误，则会备份下错误的学习记录"),
      this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Label2->setStyleSheet(QStringLiteral("color: #800000;"));
  Label1->setText(QStringLiteral("    在下面的框里写上，或者按“选择文件夹...”选定您希望把学习记录备份到哪个文件夹中去。"));
  btBackup->setText(QStringLiteral("备份"));
  layOut(Label2);
  connect(btBackup, &QPushButton::clicked, this, &BackupForm::btBackup_Click);
  Form_Load();
}

void BackupForm::btBackup_Click() {
  const QString cur = QDir::currentPath();
  const QString chosen = chosenFolder();
  QString refusal;
  QString dest = backupDestination(chosen, cur, globals().UserDir, &refusal);
  // Before any folder is made there: never into a user folder, this
  // learner's or another's.
  if (!dest.isEmpty()) refusal = backupFolderRefusal(dest, programFolderOfUser(), cur);
  if (dest.isEmpty() || !refusal.isEmpty()) {
    lexor::messages().show(refusal);
    return;
  }
  // The backup folder itself is put in place whole once the copies are done.
  if (!QDir().mkpath(QFileInfo(dest).absolutePath())) {
    lexor::messages().show(QStringLiteral("不能建立文件夹 %1，学习记录没有备份。")
                               .arg(QDir::toNativeSeparators(QFileInfo(dest).absolutePath())));
    return;
  }
  m_dest = dest;
  m_current = cur;
  m_go = true;
  done(QDialog::Accepted);
  // The folder opened first next time: the folder the user picked.
  SaveUserSetting(QStringLiteral("BackupPath"), chosen);
}

void BackupForm::runAfterUnload() {
  if (!m_go) return;
  m_go = false;
  // The hourglass comes after the question, while the files are copied.
  lexor::messages().show(backUpRecords(m_current, programFolderOfUser(), m_dest));
}

RestoreForm::RestoreForm(QWidget* parent)
    : BackupDialogBase(parent, QStringLiteral("RestoreForm"), QStringLiteral("学习记录恢复")) {
  Label1->setText(QStringLiteral("    您将当前用户的学习记录保存在哪个文件夹了？"));
  btBackup->setText(QStringLiteral("恢复"));
  layOut(nullptr);
  connect(btBackup, &QPushButton::clicked, this, &RestoreForm::btBackup_Click);
  // Restoring replaces the current records, so Enter never restores; nor
  // does it close the dialog and drop the folder the user chose in silence:
  // it does nothing, and 恢复 or 取消 (Esc) decide.
  KeepEnterHarmless(*this, nullptr);
  Form_Load();
  // A backup lies in the user's folder inside the folder last chosen, and
  // only that folder is taken: offer it when it is there.
  const QString inside = QDir(dirBack->text()).filePath(globals().UserDir);
  if (!globals().UserDir.isEmpty() && !isUserBackupFolder(dirBack->text(), globals().UserDir) &&
      QFileInfo(inside).isDir())
    dirBack->setText(QDir::toNativeSeparators(inside));
}

void RestoreForm::btBackup_Click() {
  const QString cur = QDir::currentPath();
  const QString chosen = chosenFolder();
  const QString refusal = restoreRefusal(chosen, cur, globals().UserDir);
  if (!refusal.isEmpty()) {
    lexor::messages().show(refusal);
    return;
  }
  m_chosen = chosen;
  m_current = cur;
  m_go = true;
  done(QDialog::Accepted);
}

void RestoreForm::runAfterUnload() {
  if (!m_go) return;
  m_go = false;
  lexor::messages().show(restoreRecords(m_chosen, m_current, programFolderOfUser()));
}

}  // namespace lexmain
