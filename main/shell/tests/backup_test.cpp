// Backup and restore of a user's records, the shared notes and user books.
#include "mainfixture.h"

#include "main/shell/backupform.h"
#include "main/shell/backupplan.h"
#include "main/shell/lexorglobals.h"
#include "platform/files.h"
#include "platform/testsupport/killpoints.h"
#include "suitekit/folderswap.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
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

class Backup : public MainTest {
 protected:
  // Runs a dialog with the chosen folder, and its copy after it closed.
  template <class Form>
  void runForm(const QString& folder) {
    onDialog([folder](QDialog& d) {
      d.findChild<QLineEdit*>(QStringLiteral("dirBack"))->setText(folder);
      click(d, "btBackup");
      return int(QDialog::Accepted);
    });
    Form form;
    lexor::dialogs().exec(form);
    form.runAfterUnload();
  }
};

// The records of a user folder with bytes that tell which save they are.
void putRecords(const QString& folder, const char* which) {
  for (const char* name : {"1b0.tag", "1b0.pag", "card.lib", "cardbox1", "zjmine.tag", "zjmine.pag"})
    lexor::test::writeBytes(QDir(folder).filePath(QLatin1String(name)), std::string(which) + " " + name);
}

// A backup, then a restore, through the windows: every record file comes
// back to its own folder, the notes are merged, and each step says what it did.
TEST_F(Backup, BackupAndRestoreRoundTripMergesNotes) {
  book("zjmine", 5);
  putRecords(user(QString()), "saved");
  lexor::test::writeBytes(user(QStringLiteral(".lexor.lock")), "");
  writeNotes(homeFile(QStringLiteral("usernote.mdb")), {{"apple", "red"}, {"pear", "green"}});
  const auto userBefore = lexor::test::filesUnder(user(QString()));
  const auto booksBefore = lexor::test::filesUnder(homeFile(QStringLiteral("bdclib")));
  QTemporaryDir target;
  runForm<BackupForm>(target.path());
  const QDir dest(target.filePath(QStringLiteral("tom.ile")));
  for (const char* f : {"1b0.tag", "1b0.pag", "card.lib", "zjmine.tag", "usernote.mdb", "zjmine", "zjmine.lib"})
    EXPECT_TRUE(dest.exists(QString::fromLatin1(f))) << f;
  EXPECT_FALSE(dest.exists(QStringLiteral(".lexor.lock")));
  EXPECT_TRUE(svc->messages->texts().last().startsWith(QString::fromUtf8(kMsgBackupDone)));
  EXPECT_EQ(userSetting(QStringLiteral("BackupPath")), target.path());
  EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("tom.ile")})
      << "nothing but the backup folder is left beside it";

  // The records move on and the books are lost; the notes change meanwhile.
  putRecords(user(QString()), "later");
  QFile::remove(books(QStringLiteral("zjmine")));
  QFile::remove(books(QStringLiteral("zjmine.lib")));
  writeNotes(homeFile(QStringLiteral("usernote.mdb")), {{"apple", "ripe"}, {"plum", "new"}});
  svc->messages->shown.clear();
  svc->messages->answers = {lexor::MsgAnswer::Yes};
  svc->dialogs->dialogHandlers.push_back([&](QDialog& d) {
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
  // Each file in its own folder, as it was backed up: no book in the user
  // folder, no copy of the notes there.
  EXPECT_EQ(lexor::test::filesUnder(user(QString())), userBefore);
  EXPECT_EQ(lexor::test::filesUnder(homeFile(QStringLiteral("bdclib"))), booksBefore);
  const std::map<std::string, std::string> want = {{"apple", "red"}, {"pear", "green"}, {"plum", "new"}};
  EXPECT_EQ(readNotes(homeFile(QStringLiteral("usernote.mdb"))), want);
  ASSERT_EQ(svc->messages->shown.size(), 2u) << svc->messages->texts().join(u'|').toStdString();
  EXPECT_EQ(svc->messages->shown[0].buttons, lexor::MsgButtons::YesNoDefaultNo);
  EXPECT_TRUE(svc->messages->texts().last().startsWith(QString::fromUtf8(kMsgRestoreDone)));
  EXPECT_TRUE(svc->messages->texts().last().contains(QStringLiteral("恢复了 8 个文件（其中用户自编书的文件 2 个）")))
      << svc->messages->texts().last().toStdString();
}

// One question for the whole restore, and one transaction: Enter and No
// keep every current record and say that nothing was restored; Yes restores
// the whole set. A backup with nothing new restores nothing and says so.
TEST_F(Backup, RestoreAsksOnceAndRestoresTheWholeSetOrNothing) {
  book("zjmine", 5);
  QTemporaryDir target;
  const QString backup = target.filePath(QStringLiteral("tom.ile"));
  QDir().mkpath(backup);
  putRecords(backup, "backed-up");
  for (const char* f : {"zjmine", "zjmine.lib", "zjother", "zjother.lib", "zjnew", "zjnew.lib"})
    lexor::test::writeBytes(QDir(backup).filePath(QLatin1String(f)), std::string("backed-up ") + f);
  // Another user's book in bdclib, which this user has no records of: it stays as it is.
  for (const char* f : {"zjother", "zjother.lib"}) lexor::test::writeBytes(books(QLatin1String(f)), "another user's");
  struct Case {
    const char* name;
    std::deque<lexor::MsgAnswer> answers;  // empty: Enter, the default button
    bool restored;
  } cases[] = {
      {"Enter", {}, false},
      {"No", {lexor::MsgAnswer::No}, false},
      {"Yes", {lexor::MsgAnswer::Yes}, true},
      {"the same again", {}, false},
  };
  putRecords(user(QString()), "current");
  for (const Case& c : cases) {
    const auto userBefore = lexor::test::filesUnder(user(QString()));
    const auto booksBefore = lexor::test::filesUnder(homeFile(QStringLiteral("bdclib")));
    svc->messages->shown.clear();
    svc->messages->answers = c.answers;
    runForm<RestoreForm>(backup);
    const QStringList texts = svc->messages->texts();
    ASSERT_FALSE(texts.isEmpty()) << c.name;
    const bool asked = std::string(c.name) != "the same again";
    ASSERT_EQ(texts.size(), asked ? 2 : 1) << c.name << ": " << texts.join(u'|').toStdString();
    if (asked) EXPECT_EQ(svc->messages->shown[0].buttons, lexor::MsgButtons::YesNoDefaultNo) << c.name;
    if (c.restored) {
      EXPECT_TRUE(texts.last().startsWith(QString::fromUtf8(kMsgRestoreDone))) << c.name;
      for (const char* f : {"1b0.tag", "1b0.pag", "card.lib", "cardbox1", "zjmine.tag", "zjmine.pag"})
        EXPECT_EQ(lexor::test::readBytes(user(QLatin1String(f))), std::string("backed-up ") + f) << c.name;
      for (const char* f : {"zjmine", "zjmine.lib", "zjnew", "zjnew.lib"}) {
        EXPECT_EQ(lexor::test::readBytes(books(QLatin1String(f))), std::string("backed-up ") + f) << c.name;
        EXPECT_FALSE(QFile::exists(user(QLatin1String(f)))) << c.name << ": a book stays in bdclib";
      }
      for (const char* f : {"zjother", "zjother.lib"})
        EXPECT_EQ(lexor::test::readBytes(books(QLatin1String(f))), "another user's") << c.name;
    } else {
      EXPECT_FALSE(texts.last().contains(QString::fromUtf8(kMsgRestoreDone))) << c.name;
      EXPECT_TRUE(texts.last().startsWith(QString::fromUtf8(kMsgNothingRestored))) << c.name;
      EXPECT_EQ(lexor::test::filesUnder(user(QString())), userBefore) << c.name;
      EXPECT_EQ(lexor::test::filesUnder(homeFile(QStringLiteral("bdclib"))), booksBefore) << c.name;
    }
  }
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

TEST_F(Backup, EnterAfterChoosingAFolderBacksUp) {
  QTemporaryDir target;
  svc->dialogs->folders.push_back(target.path());
  int result = -1;
  onDialog([&](QDialog& d) {
    d.show();
    auto* choose = d.findChild<QPushButton*>(QStringLiteral("drvBack"));
    choose->click();
    // The focus is still on the button just used; Enter.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(choose, &press);
    result = d.result();
    return result;
  });
  BackupForm form;
  // The text names what the window offers: a path box and the chooser's button.
  EXPECT_TRUE(form.Label1->text().contains(form.drvBack->text()));
  EXPECT_FALSE(form.Label1->text().contains(QStringLiteral("列表框")));
  // A fixed size (no resize strip) that holds the wrapped texts whole.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_GE(form.height(), form.layout()->totalHeightForWidth(form.width()));
  lexor::dialogs().exec(form);
  form.runAfterUnload();
  EXPECT_TRUE(svc->dialogs->folders.empty());
  EXPECT_EQ(result, int(QDialog::Accepted));
  EXPECT_TRUE(QDir(target.filePath(QStringLiteral("tom.ile"))).exists());
}

// A restore killed at any rename or sync leaves the user's old records or the
// whole restored set (books and records together), never some of each; also
// for a user folder kept on another disk, linked into the program folder,
// whose journal must lie where the programs look.
TEST(BackupRestore, AKilledRestoreLeavesTheOldRecordsOrAllRestoredOnes) {
  struct Case {
    const char* name;
    bool linked;  // the user folder lies in disk/ and is a link in the program folder
    bool books;   // the backup holds a user book
  } cases[] = {{"a user folder", false, true},
               {"a linked user folder, with books", true, true},
               {"a linked user folder, records only", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir root;
    // The restored folders are the program folder's, where the journal a
    // killed restore left is finished.
    const QString prog = root.filePath(QStringLiteral("prog"));
    const lexor::test::ProgramFolderAt home(prog);
    const QString backup = root.filePath(QStringLiteral("backup/tom.ile")), current = prog + QStringLiteral("/tom.ile");
    const QString in = c.linked ? QStringLiteral("disk/tom.ile/") : QStringLiteral("prog/tom.ile/");
    lexor::test::FolderState old = {{in + QStringLiteral("1b0.tag"), "old tags"},
                                    {in + QStringLiteral("1b0.pag"), "old pages"},
                                    {QStringLiteral("prog/bdclib/zjmine"), "old index"},
                                    {QStringLiteral("prog/bdclib/zjmine.lib"), "old library"},
                                    {QStringLiteral("backup/tom.ile/1b0.tag"), "backed-up tags"},
                                    {QStringLiteral("backup/tom.ile/1b0.pag"), "backed-up pages"},
                                    {QStringLiteral("backup/tom.ile/card.lib"), "$cards$"}};
    if (c.books) {  // a user book the backed-up records need: it comes back with them
      old[QStringLiteral("backup/tom.ile/zjmine")] = "backed-up index";
      old[QStringLiteral("backup/tom.ile/zjmine.lib")] = "backed-up library";
      old[QStringLiteral("backup/tom.ile/zjmine.tag")] = "backed-up book tags";
    }
    const lexor::test::KillReport r = lexor::test::killAtEveryPoint({
        [&] {
          lexor::test::emptyFolder(root.path());
          lexor::test::putFiles(root.path(), old);
          if (c.linked) QFile::link(root.filePath(QStringLiteral("disk/tom.ile")), current);
          lexor::test::installTestServices();
          lexor::test::testServices().messages->answers = {lexor::MsgAnswer::Yes};
        },
        [&] { restoreRecords(backup, current, prog); },
        [&] { return lexor::test::filesUnder(root.path()); },
        // What the main program reads first: the current book and the user's records.
        [&] {
          lexor::readFile(QDir(prog).filePath(QStringLiteral("bdclib/any")));
          lexor::readFile(QDir(current).filePath(QStringLiteral("any")));
        }});
    EXPECT_EQ(r.problems, QStringList());
    EXPECT_GT(r.points, 4);
  }
}

// A backup killed at any point leaves the old backup folder whole or the new
// one, as the kill left it where the file system can exchange two folders; on
// one without an exchange (a FAT stick, where the old folder steps aside
// first) the next backup or a restore of it finishes what it left. Either
// way the next backup removes the scratch folders of the killed one.
TEST(BackupRestore, AKilledBackupLeavesTheOldBackupOrTheNewOne) {
  struct Case {
    const char* name;
    bool exchange;
    bool nextBackup;  // seen after the next backup's recovery, else as the kill left it
    bool ownFolder;   // the backup folder holds a folder of the learner's own
    bool restore = false;  // the next step is a restore of that backup, not a backup
  };
  for (const Case& c : {Case{"with exchange, as the kill left it", true, false, false},
                        Case{"with exchange, after the next backup", true, true, true},
                        Case{"without exchange, after the next backup", false, true, true},
                        Case{"without exchange, after a restore", false, true, true, true}}) {
    SCOPED_TRACE(c.name);
    lexkit::setNoRenameExchangeForTesting(!c.exchange);
    QTemporaryDir root;
    const QString prog = root.filePath(QStringLiteral("prog")), dest = root.filePath(QStringLiteral("backup/tom.ile"));
    lexor::test::FolderState old = {{QStringLiteral("prog/tom.ile/1b0.tag"), "new tags"},
                                    {QStringLiteral("prog/tom.ile/1b0.pag"), "new pages"},
                                    {QStringLiteral("prog/bdclib/zjmine"), "index"},
                                    {QStringLiteral("backup/tom.ile/1b0.tag"), "old tags"},
                                    {QStringLiteral("backup/tom.ile/1b0.pag"), "old pages"}};
    if (c.ownFolder) old[QStringLiteral("backup/tom.ile/mine/notes.txt")] = "kept";
    const lexor::test::KillReport r = lexor::test::killAtEveryPoint({
        [&] {
          lexor::test::emptyFolder(root.path());
          lexor::test::putFiles(root.path(), old);
          lexor::test::installTestServices();
          lexor::test::testServices().messages->answers = {lexor::MsgAnswer::Yes};
        },
        [&] { backUpRecords(prog + QStringLiteral("/tom.ile"), prog, dest); },
        // After the next backup's recovery nothing else may be left beside
        // the backup folder; as the kill left it, the scratch folders may be.
        [&] { return lexor::test::filesUnder(c.nextBackup ? root.filePath(QStringLiteral("backup")) : dest); },
        [&] {
          if (c.restore) {
            // A restore finds the backup folder whole, never "不能打开文件夹".
            lexor::test::testServices().messages->answers = {lexor::MsgAnswer::No};
            const QString said = restoreRecords(dest, prog + QStringLiteral("/tom.ile"), prog);
            if (said.contains(QStringLiteral("不能打开文件夹"))) ADD_FAILURE() << said.toStdString();
          } else if (c.nextBackup) {
            finishKilledBackups(dest);
          }
        }});
    lexkit::setNoRenameExchangeForTesting(false);
    EXPECT_EQ(r.problems, QStringList());
    EXPECT_GT(r.points, 3);
  }
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

// A trial, not a check (run by hand): backups and restores killed at random
// moments, with a user folder linked to another disk, the reopened folders
// counted as old, new, mixed or with leftovers.
TEST(BackupRestore, DISABLED_RandomMomentKills) {
  const int trials = qEnvironmentVariableIntValue("LEXOR_KILL_TRIALS") > 0 ? qEnvironmentVariableIntValue("LEXOR_KILL_TRIALS") : 50;
  QTemporaryDir root;
  const QString prog = root.filePath(QStringLiteral("prog")), current = prog + QStringLiteral("/tom.ile");
  const lexor::test::ProgramFolderAt home(prog);
  const lexor::test::FolderState old = {{QStringLiteral("disk/tom.ile/1b0.tag"), "old tags"},
                                        {QStringLiteral("disk/tom.ile/1b0.pag"), "old pages"},
                                        {QStringLiteral("prog/bdclib/zjmine"), "old index"},
                                        {QStringLiteral("backup/tom.ile/1b0.tag"), "backed-up tags"},
                                        {QStringLiteral("backup/tom.ile/1b0.pag"), "backed-up pages"},
                                        {QStringLiteral("backup/tom.ile/zjmine"), "backed-up index"},
                                        {QStringLiteral("backup/tom.ile/zjmine.tag"), "backed-up book tags"},
                                        {QStringLiteral("backup/tom.ile/card.lib"), "$cards$"}};
  auto putOld = [&] {
    lexor::test::emptyFolder(root.path());
    lexor::test::putFiles(root.path(), old);
    QFile::link(root.filePath(QStringLiteral("disk/tom.ile")), current);
    lexor::test::installTestServices();
    lexor::test::testServices().messages->answers = {lexor::MsgAnswer::Yes};
  };
  const QString backup = root.filePath(QStringLiteral("backup/tom.ile"));
  const auto restore = lexor::test::killAtRandomMoments(
      {putOld, [&] { restoreRecords(backup, current, prog); }, [&] { return lexor::test::filesUnder(root.path()); },
       [&] {
         lexor::readFile(QDir(prog).filePath(QStringLiteral("bdclib/any")));
         lexor::readFile(QDir(current).filePath(QStringLiteral("any")));
       }},
      trials, 58);
  const QString dest = root.filePath(QStringLiteral("copy/tom.ile"));
  const auto backUp = lexor::test::killAtRandomMoments(
      {putOld, [&] { backUpRecords(current, prog, dest); },
       [&] { return lexor::test::filesUnder(root.filePath(QStringLiteral("copy"))); }, [&] { finishKilledBackups(dest); }},
      trials, 58);
  for (const auto& [what, n] : {std::pair{"restore", restore}, std::pair{"backup", backUp}})
    std::printf("%-8s trials %d, killed midway %d, old %d, new %d, mixed %d, torn %d, leftovers %d\n", what, n.trials,
                n.killedMidway, n.oldSet, n.newSet, n.mixed, n.torn, n.leftovers);
}

}  // namespace
}  // namespace lexmain::test
