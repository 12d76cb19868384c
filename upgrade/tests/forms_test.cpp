// The version window and the folder window driven as a user would.
#include "upgrade/folderlist.h"
#include "upgrade/mainform.h"
#include "upgrade/restoreform.h"
#include "upgrade/tests/upgradefixture.h"
#include "upgrade/upgradeplan.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

using lexor::MsgAnswer;
using lexor::test::testServices;
using uplift::test::Installations;
using uplift::test::tag2001;

// Highlights the row of the folder list that stands for `folder`.
bool highlight(uplift::FolderList& list, const QString& folder) {
  // Compares against the canonical path because setPath stores canonical paths in the rows.
  // setCurrentRow then emits highlightedChanged, as a user's click would.
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->data(Qt::UserRole).toString() == QFileInfo(folder).canonicalFilePath()) {
      list.setCurrentRow(i);
      return true;
    }
  return false;
}

TEST(UpgradeWindows, StartEntersTheProgramFolderOrShowsWhyItCannot) {
  Installations f;
  // The failure case runs with the current folder set to the old user folder, so any change to the
  // current folder would show below.
  QDir::setCurrent(f.oldUser());
  // Cleared so that an InstallDir left by another test cannot satisfy the check below.
  uplift::globals().InstallDir.clear();
  // An installed suite makes a program folder for each system user; when that
  // fails the upgrade must not go on to write records there.
  const QString problem = QStringLiteral("程序不能写入文件夹 %1，请检查磁盘空间和文件夹权限。").arg(f.prog());
  EXPECT_FALSE(uplift::startUpgrade(f.prog(), problem));
  ASSERT_EQ(testServices().messages->shown.size(), 1u);
  EXPECT_EQ(testServices().messages->shown[0].text, problem);
  EXPECT_EQ(testServices().messages->shown[0].icon, lexor::MsgIcon::Error);
  // On failure startUpgrade must set neither InstallDir nor the current folder.
  EXPECT_TRUE(uplift::globals().InstallDir.isEmpty());
  EXPECT_EQ(QDir::currentPath(), QFileInfo(f.oldUser()).canonicalFilePath());

  testServices().messages->shown.clear();
  // An empty problem lets the start go on silently.
  EXPECT_TRUE(uplift::startUpgrade(f.prog(), QString()));
  EXPECT_TRUE(testServices().messages->shown.empty());
  EXPECT_EQ(uplift::globals().InstallDir, f.prog());
  EXPECT_EQ(QDir::currentPath(), QFileInfo(f.prog()).canonicalFilePath());
}

TEST(UpgradeWindows, VersionWindowNeedsAChoiceThenUpgradesThroughTheFolderWindow) {
  Installations f;
  f.books2001({"2b5"});
  uplift::globals().InstallDir = f.prog();
  // The folder window starts here, in the test folder, which holds the old and prog folders but no
  // user folder itself.
  QDir::setCurrent(f.path("."));
  uplift::MainForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("学习记录升级程序（升级到澄心记 2003）"));
  // No option is preselected, so OK must first report that no edition was chosen and must open no
  // window.
  for (QRadioButton* rb : form.rbVersion) EXPECT_FALSE(rb->isChecked());
  EXPECT_EQ(form.rbVersion[2]->text(), QStringLiteral("远航英语 Ⅲ"));
  form.btOk->click();
  EXPECT_EQ(testServices().messages->texts(), QStringList{QString::fromUtf8(uplift::kMsgNoEdition)});
  EXPECT_TRUE(testServices().dialogs->execed.isEmpty());

  form.rbVersion[1]->click();
  // The single No answers the one question this run of the upgrade asks.
  testServices().messages->answers = {MsgAnswer::No};
  QStringList usersSeen;
  // The handler stands in for the modal run. It highlights the old folder, which refills the
  // users, records the rows and presses the upgrade button.
  testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
    auto& restore = dynamic_cast<uplift::RestoreForm&>(d);
    EXPECT_EQ(restore.lsUser->count(), 0) << "the start folder holds no users";
    EXPECT_TRUE(highlight(*restore.dirBack, f.old()));
    for (int i = 0; i < restore.lsUser->count(); ++i) usersSeen << restore.lsUser->item(i)->text();
    restore.btBackup->click();
    return restore.result();
  });
  form.btOk->click();
  EXPECT_EQ(testServices().dialogs->execed, QStringList{QStringLiteral("RestoreForm")});
  EXPECT_EQ(usersSeen, QStringList{QStringLiteral("tom")});
  // The mode that option 1 maps to.
  EXPECT_EQ(uplift::globals().UpgradeMode, 1);
  // Option 1 renames book 2b5 to 2b1 in the program folder's copy.
  EXPECT_EQ(f.get("prog/tom.ile/2b1.tag"), tag2001("2b5"));
  EXPECT_EQ(form.result(), QDialog::Accepted) << "both windows close after the upgrade";
}

TEST(UpgradeWindows, EnterInTheFolderListOpensTheFolderAndStartsNothing) {
  Installations f;
  f.books2001({"3b0"});
  uplift::globals().InstallDir = f.prog();
  uplift::globals().option = 3;
  QDir::setCurrent(f.path("."));
  uplift::RestoreForm restore;
  restore.show();  // the default button acts only in a shown window
  ASSERT_TRUE(highlight(*restore.dirBack, f.old()));
  restore.dirBack->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Enter activates the highlighted row, so setPath opens the old folder. keyPressEvent must keep
  // the key from reaching the default button.
  QCoreApplication::sendEvent(restore.dirBack, &enter);
  EXPECT_EQ(restore.dirBack->path(), QFileInfo(f.old()).canonicalFilePath()) << "the folder was opened";
  EXPECT_EQ(restore.lsUser->count(), 1);
  EXPECT_TRUE(testServices().messages->shown.empty()) << testServices().messages->texts().join('|').toStdString();
  EXPECT_FALSE(restore.upgraded());
  // The new user folder exists only after an upgrade ran.
  EXPECT_FALSE(QFileInfo::exists(f.newUser())) << "no upgrade was started";

  // Enter on a user is the double click: the upgrade of that user.
  restore.lsUser->setFocus();
  testServices().messages->answers = {MsgAnswer::No};
  QCoreApplication::sendEvent(restore.lsUser, &enter);
  EXPECT_TRUE(restore.upgraded());
}

TEST(UpgradeWindows, FolderWindowEmptyListUnreadablePlaceAndCancel) {
  Installations f;
  uplift::globals().InstallDir = f.prog();
  uplift::globals().option = 3;
  // The program folder holds no .ile folder, so lsUser starts empty.
  QDir::setCurrent(f.prog());
  uplift::RestoreForm restore;
  EXPECT_EQ(restore.dirBack->path(), QFileInfo(f.prog()).canonicalFilePath());
  // With no user row, the upgrade reports that no records were found and the window stays open.
  restore.btBackup->click();
  EXPECT_EQ(testServices().messages->texts(), QStringList{QString::fromUtf8(uplift::kMsgNoRecords)});
  EXPECT_FALSE(restore.upgraded());

  // Opening a folder by a double click lists its subfolders and its users.
  ASSERT_TRUE(restore.dirBack->setPath(f.old()));
  EXPECT_EQ(restore.lsUser->count(), 1);
  QDir(f.path("locked")).mkpath(QStringLiteral("."));
  QFile::setPermissions(f.path("locked"), QFileDevice::Permissions());
  if (!QDir(f.path("locked")).isReadable()) {  // root reads everything
    EXPECT_FALSE(restore.dirBack->setPath(f.path("locked")));
    // A refused setPath leaves the open folder where it was.
    EXPECT_EQ(restore.dirBack->path(), QFileInfo(f.old()).canonicalFilePath());
  }
  QFile::setPermissions(f.path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  // Cancel rejects the window without writing the new user folder.
  restore.btReturn->click();
  EXPECT_EQ(restore.result(), QDialog::Rejected);
  EXPECT_FALSE(QFileInfo::exists(f.newUser()));
}

}  // namespace
