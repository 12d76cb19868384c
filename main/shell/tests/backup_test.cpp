// Backup and restore of a user's records, the shared notes and user books.
#include "mainfixture.h"

#include "main/shell/backupform.h"
#include "main/shell/backupplan.h"
#include "main/shell/lexorglobals.h"
#include "platform/files.h"
#include "platform/testsupport/killpoints.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace lexmain::test {
namespace {

void writeNotes(const QString& path, const std::vector<std::pair<const char*, const char*>>& notes) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS English(word TEXT PRIMARY KEY, note TEXT)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  for (const auto& [w, n] : notes) {
    const std::string sql = std::string("INSERT OR REPLACE INTO English VALUES('") + w + "','" + n + "')";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
}

std::map<std::string, std::string> readNotes(const QString& path) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT word, note FROM English",
        [](void* o, int, char** v, char**) {
          (*static_cast<std::map<std::string, std::string>*>(o))[v[0]] = v[1];
          return 0;
        },
        &out, nullptr);
  }
  sqlite3_close(db);
  return out;
}

TEST(BackupPlan, DestinationsAndRefusals) {
  const QString cur = QStringLiteral("/p/tom.ile");
  struct Case {
    const char* chosen;
    const char* dest;  // empty: refused
  } backups[] = {
      {"/d", "/d/tom.ile"},       {"/d/backup", "/d/backup/tom.ile"}, {"/d/old/TOM.ILE", "/d/old/TOM.ILE"},
      {"/p", ""},                 {"/p/tom.ile", ""},                 {"/d/tom.ile.old", "/d/tom.ile.old/tom.ile"},
      {"/d/tom.ile/", "/d/tom.ile"},
  };
  for (const Case& c : backups) {
    QString refusal;
    EXPECT_EQ(backupDestination(QString::fromUtf8(c.chosen), cur, QStringLiteral("tom.ile"), &refusal),
              QString::fromUtf8(c.dest))
        << c.chosen;
    EXPECT_EQ(refusal.isEmpty(), *c.dest != 0) << c.chosen;
  }
  struct RCase {
    const char* chosen;
    const char* refusal;
  } restores[] = {
      {"/p/TOM.ile", kMsgRestoreHere},
      {"/d/backup", kMsgNoBackupOfUser},
      // A path that merely contains the name is not the user's backup.
      {"/d/tom.ile/sub", kMsgNoBackupOfUser},
      {"/d/tom.ile.old", kMsgNoBackupOfUser},
      {"/d/old/TOM.ILE", ""},
  };
  for (const RCase& c : restores)
    EXPECT_EQ(restoreRefusal(QString::fromUtf8(c.chosen), cur, QStringLiteral("tom.ile")), QString::fromUtf8(c.refusal))
        << c.chosen;
}

using Backup = MainTest;

TEST_F(Backup, BackupAndRestoreRoundTripMergesNotes) {
  book("zjmine", 5);
  degrees("1b0", {1, 2, 3});
  lexor::test::writeBytes(user(QStringLiteral(".lexor.lock")), "");
  writeNotes(homeFile(QStringLiteral("usernote.mdb")), {{"apple", "red"}, {"pear", "green"}});
  QTemporaryDir target;
  onDialog([&](QDialog& d) {
    d.findChild<QLineEdit*>(QStringLiteral("dirBack"))->setText(target.path());
    click(d, "btBackup");
    return int(QDialog::Accepted);
  });
  {
    BackupForm form;
    lexor::dialogs().exec(form);
    form.runAfterUnload();
  }
  const QDir dest(target.filePath(QStringLiteral("tom.ile")));
  for (const char* f : {"1b0.tag", "usernote.mdb", "zjmine", "zjmine.lib"})
    EXPECT_TRUE(dest.exists(QString::fromLatin1(f))) << f;
  EXPECT_FALSE(dest.exists(QStringLiteral(".lexor.lock")));
  EXPECT_EQ(svc->messages->texts().last(), QString::fromUtf8(kMsgBackupDone));
  EXPECT_EQ(userSetting(QStringLiteral("BackupPath")), target.path());

  // Lose the records; the notes change meanwhile.
  QFile::remove(user(QStringLiteral("1b0.tag")));
  QFile::remove(books(QStringLiteral("zjmine")));
  QFile::remove(books(QStringLiteral("zjmine.lib")));
  writeNotes(homeFile(QStringLiteral("usernote.mdb")), {{"apple", "ripe"}, {"plum", "new"}});
  svc->messages->shown.clear();
  onDialog([&](QDialog& d) {
    // The last backup folder was saved; its tom.ile is offered at once.
    EXPECT_EQ(QDir::cleanPath(d.findChild<QLineEdit*>(QStringLiteral("dirBack"))->text()), dest.path());
    click(d, "btBackup");
    return int(QDialog::Accepted);
  });
  {
    RestoreForm form;
    lexor::dialogs().exec(form);
    form.runAfterUnload();
  }
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("1b0.tag"))));
  EXPECT_TRUE(QFile::exists(books(QStringLiteral("zjmine"))));
  EXPECT_TRUE(QFile::exists(books(QStringLiteral("zjmine.lib"))));
  const std::map<std::string, std::string> want = {{"apple", "red"}, {"pear", "green"}, {"plum", "new"}};
  EXPECT_EQ(readNotes(homeFile(QStringLiteral("usernote.mdb"))), want);
  EXPECT_EQ(svc->messages->texts().last(), QString::fromUtf8(kMsgRestoreDone));
}

TEST_F(Backup, RefusedFoldersKeepTheDialogOpen) {
  struct Case {
    bool restore;
    QString folder;
    const char* message;
  } cases[] = {
      {false, homeFile(QStringLiteral("tom.ile")), kMsgBackupHere},
      {false, home(), kMsgBackupHere},
      {true, homeFile(QStringLiteral("tom.ile")), kMsgRestoreHere},
      {true, home(), kMsgNoBackupOfUser},
  };
  for (const Case& c : cases) {
    svc->messages->shown.clear();
    const QString folder = c.folder;
    bool stillOpen = false;
    onDialog([&](QDialog& d) {
      d.findChild<QLineEdit*>(QStringLiteral("dirBack"))->setText(folder);
      click(d, "btBackup");
      stillOpen = d.result() == 0;
      return int(QDialog::Rejected);
    });
    if (c.restore) {
      RestoreForm form;
      lexor::dialogs().exec(form);
      form.runAfterUnload();
    } else {
      BackupForm form;
      lexor::dialogs().exec(form);
      form.runAfterUnload();
    }
    EXPECT_EQ(svc->messages->texts(), QStringList{QString::fromUtf8(c.message)}) << c.folder.toStdString();
    EXPECT_TRUE(stillOpen);
  }
  EXPECT_EQ(userSetting(QStringLiteral("BackupPath")), QStringLiteral("<none>"));
}

TEST_F(Backup, FailedCopiesAreNamedInTheFinalMessage) {
  degrees("1b0", {1});
  QTemporaryDir target;
  onDialog([&](QDialog& d) {
    d.findChild<QLineEdit*>(QStringLiteral("dirBack"))->setText(target.path());
    click(d, "btBackup");
    return int(QDialog::Accepted);
  });
  BackupForm form;
  lexor::dialogs().exec(form);
  lexor::AtomicFile::setFailCommitForTesting(true);
  form.runAfterUnload();
  lexor::AtomicFile::setFailCommitForTesting(false);
  EXPECT_TRUE(svc->messages->texts().last().startsWith(QString::fromUtf8(kMsgBackupDone) +
                                                       QString::fromUtf8(kMsgSomeNotCopied)))
      << svc->messages->texts().last().toStdString();
  EXPECT_TRUE(svc->messages->texts().last().contains(QStringLiteral("1b0.tag")));
}

// A restore killed at any rename or sync leaves the user's old records or the
// whole restored set, never some of each.
TEST(BackupRestore, AKilledRestoreLeavesTheOldRecordsOrAllRestoredOnes) {
  QTemporaryDir root;
  // The restored user folder is one of the program folder's, where the
  // journal a killed restore left is finished.
  const lexor::test::ProgramFolderAt home(root.path());
  const QString backup = root.filePath(QStringLiteral("backup/tom.ile")), current = root.filePath(QStringLiteral("tom.ile"));
  const lexor::test::FolderState old = {{QStringLiteral("tom.ile/1b0.tag"), "old tags"},
                                        {QStringLiteral("tom.ile/1b0.pag"), "old pages"},
                                        {QStringLiteral("backup/tom.ile/1b0.tag"), "backed-up tags"},
                                        {QStringLiteral("backup/tom.ile/1b0.pag"), "backed-up pages"},
                                        {QStringLiteral("backup/tom.ile/card.lib"), "$cards$"}};
  const lexor::test::KillReport r = lexor::test::killAtEveryPoint({
      [&] {
        lexor::test::emptyFolder(root.path());
        lexor::test::putFiles(root.path(), old);
        lexor::test::installTestServices();
        lexor::test::testServices().messages->answers = {lexor::MsgAnswer::Yes, lexor::MsgAnswer::Yes};
      },
      [&] { copyFileList(folderFiles(backup), current); },
      [&] { return lexor::test::filesUnder(current); },
      [&] { lexor::readFile(QDir(current).filePath(QStringLiteral("any"))); }});
  EXPECT_EQ(r.problems, QStringList());
  EXPECT_GT(r.points, 4);
}

}  // namespace
}  // namespace lexmain::test
