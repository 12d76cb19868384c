// A program folder that several learners, or several system users, share:
// what one of them put under a name the suite looks for is checked before
// it is used. Another system user's folder or link under a learner's name
// is named and never entered; a backup never goes into a user folder; a
// book library that is a link out of bdclib is not read; and a restore that
// another user's lock or unfinished set stops says so by name.
#include "mainfixture.h"

#include "engine/booklib.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/backupplan.h"
#include "main/shell/faceform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/registerform.h"
#include "main/shell/shellforms.h"
#include "main/shell/startprogram.h"
#include "platform/testsupport/killpoints.h"
#include "platform/testsupport/otheruser.h"
#include "suitekit/sidekit.h"
#include "suitekit/userfolderuse.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexmain::test {
namespace {

QByteArray enc(const QString& s) { return QFile::encodeName(s); }

// As another system user (the test runs as root): plants entries in a folder both may write.
bool asOtherUser(const std::function<bool()>& act) {
  return lexor::test::asUnprivilegedUser([&] { return act() ? 0 : 1; }) == 0;
}
bool makeFile(const QByteArray& path, const char* text, mode_t mode = 0644) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text, std::strlen(text)) == ssize_t(std::strlen(text));
  ::close(fd);
  return ok;
}
// A program of another system user holding the lock of a folder (her
// lock file, made if missing) until this goes.
class HerProgramHolds {
 public:
  explicit HerProgramHolds(const QString& lockFile) {
    if (::pipe(m_ready) != 0 || ::pipe(m_done) != 0) return;
    m_child = ::fork();
    if (m_child == 0) {
      ::close(m_done[1]);
      ::close(m_ready[0]);
      if (::setgid(lexor::test::kNobody) != 0 || ::setuid(lexor::test::kNobody) != 0) ::_exit(90);
      const int fd = ::open(enc(lockFile).constData(), O_RDWR | O_CREAT, 0644);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(91);
      char c = 1;
      (void)!::write(m_ready[1], &c, 1);
      (void)!::read(m_done[0], &c, 1);  // until the parent closes its end
      ::_exit(0);
    }
    ::close(m_done[0]);
    ::close(m_ready[1]);
    char c = 0;
    m_holding = m_child > 0 && ::read(m_ready[0], &c, 1) == 1;
  }
  ~HerProgramHolds() {
    ::close(m_done[1]);
    ::close(m_ready[0]);
    if (m_child > 0) ::waitpid(m_child, nullptr, 0);
  }
  bool holding() const { return m_holding; }

 private:
  int m_ready[2] = {-1, -1}, m_done[2] = {-1, -1};
  pid_t m_child = -1;
  bool m_holding = false;
};

uid_t ownerOf(const QString& path) {
  struct stat st {};
  return ::lstat(enc(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

class SharedFolders : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    // Every user of the machine may add entries, as in a program folder two users share.
    ASSERT_EQ(::chmod(enc(home()).constData(), 01777), 0);
    ASSERT_EQ(::chmod(enc(outside()).constData(), 0755), 0);
  }
  QString outside(const QString& rel = QString()) const { return m_outside.filePath(rel); }
  QString said() const { return svc->messages->texts().join(QLatin1Char('|')); }
  QTemporaryDir m_outside;
};

// A program folder as the login finds it, shared as SharedFolders's.
class SharedProgramFolder : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    makeProgramFolder({.soundFiles = true});
    ASSERT_EQ(::chmod(enc(home()).constData(), 01777), 0);
  }
  void restart() {
    unloadAllForms();
    settle();
    lexkit::markUserFolderInUse(QString());
    QDir::setCurrent(home());
    svc->processes->registered.clear();
    svc->messages->shown.clear();
  }
  QString said() const { return svc->messages->texts().join(QLatin1Char('|')); }
};

// Row by row another system user has put "<name>.ile" in the shared program
// folder before the learner "<name>" came: a folder of hers, a link to a
// folder of hers, or a link to a folder of the learner's own (her documents).
// Whichever way the learner's programs look for that user (the saved user
// at start-up, the login list and a typed name, a side program), the folder
// is named as another user's, never entered, marked, written or deleted.
TEST_F(SharedProgramFolder, AnotherSystemUsersFolderUnderALearnersNameIsNamedAndLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second system user: run as root";
  enum class Planted { HerFolder, LinkToHerFolder, LinkToTheLearnersDocuments };
  enum class Route { SavedUser, TypedName, SideProgram };
  struct Case {
    const char* name;  // the learner, and the name planted
    Planted planted;
    Route route;
  } cases[] = {
      {"amy", Planted::HerFolder, Route::SavedUser},
      {"ben", Planted::LinkToHerFolder, Route::SavedUser},
      {"cal", Planted::LinkToTheLearnersDocuments, Route::SavedUser},
      {"dot", Planted::HerFolder, Route::TypedName},
      {"eve", Planted::LinkToHerFolder, Route::TypedName},
      {"fay", Planted::LinkToTheLearnersDocuments, Route::TypedName},
      {"gus", Planted::HerFolder, Route::SideProgram},
      {"hal", Planted::LinkToHerFolder, Route::SideProgram},
      {"ivy", Planted::LinkToTheLearnersDocuments, Route::SideProgram},
  };
  QDir(home()).mkpath(QStringLiteral("bob.ile"));  // a learner of this system user's
  QTemporaryDir documents;
  ASSERT_TRUE(lexor::test::writeBytes(documents.filePath(QStringLiteral("diary.txt")), "the learner's own"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    const QString name = QString::fromLatin1(c.name);
    const QString planted = QDir(home()).filePath(name + QStringLiteral(".ile"));
    const QString hers = QDir(home()).filePath(name + QStringLiteral("-hers"));
    ASSERT_TRUE(asOtherUser([&] {
      if (::mkdir(enc(hers).constData(), 0755) != 0 || !makeFile(enc(hers + "/her.txt"), "hers")) return false;
      switch (c.planted) {
        case Planted::HerFolder:
          return ::mkdir(enc(planted).constData(), 0777) == 0 && makeFile(enc(planted + "/her.txt"), "hers");
        case Planted::LinkToHerFolder: return ::symlink(enc(hers).constData(), enc(planted).constData()) == 0;
        case Planted::LinkToTheLearnersDocuments:
          return ::symlink(enc(documents.path()).constData(), enc(planted).constData()) == 0;
      }
      return false;
    }));
    const QString inside = c.planted == Planted::LinkToTheLearnersDocuments ? documents.path()
                           : c.planted == Planted::LinkToHerFolder        ? hers
                                                                          : planted;
    const auto before = lexor::test::filesUnder(inside);

    if (c.route == Route::SideProgram) {
      setSetting("lexor2003", "User", "name", name);
      EXPECT_TRUE(lexkit::findSideUser(home()).dir.isEmpty());
      lexkit::sideState().AppPath = home();
      int group = 0;
      EXPECT_FALSE(lexkit::enterLoggedInUser(group));
      EXPECT_EQ(QDir::currentPath(), QDir(home()).canonicalPath());
    } else {
      setSetting("lexor2003", "User", "name", c.route == Route::SavedUser ? name : QStringLiteral("230026"));
      ASSERT_TRUE(StartProgram());
      forms().face->LeaveSplash();
      settle();
      if (!forms().registerForm) {
        ADD_FAILURE() << "logged in as the planted user, in " << QDir::currentPath().toStdString();
        continue;
      }
      RegisterForm& login = *forms().registerForm;
      QStringList offered;
      for (int i = 0; i < login.cbNameList->count(); ++i) offered << login.cbNameList->itemText(i);
      EXPECT_EQ(offered, QStringList{QStringLiteral("bob")}) << "the planted folder is not offered";
      EXPECT_EQ(login.cbNameList->currentText(), QStringLiteral("bob"));
      if (c.route == Route::TypedName) {
        login.cbNameList->setEditText(name);
        login.btOK->click();
        settle();
        EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("RegisterForm")});
      }
      EXPECT_EQ(QDir::currentPath(), QDir(home()).canonicalPath());
      EXPECT_TRUE(globals().UserDir.isEmpty());
    }
    EXPECT_TRUE(said().contains(name + QStringLiteral(".ile"))) << said().toStdString();
    EXPECT_TRUE(said().contains(QStringLiteral("nobody"))) << said().toStdString();
    EXPECT_TRUE(said().contains(QStringLiteral("不是您的学习记录"))) << said().toStdString();
    EXPECT_EQ(lexor::test::filesUnder(inside), before) << "nothing written into the folder, nothing deleted";
    EXPECT_EQ(ownerOf(planted), lexor::test::kNobody) << "left in place";
  }
  restart();
}

// A backup replaces its folder whole: into a user folder of the program
// folder, this learner's or another's, it would write over that learner's
// records, and beside one in another letter case it would make a second
// user folder the programs may enter. Each is refused, saying why, before
// anything is written or asked; a folder of its own takes the backup.
TEST_F(SharedFolders, ABackupNeverGoesIntoAUserFolder) {
  QDir(home()).mkpath(QStringLiteral("bob.ile"));
  for (const char* f : {"1b0.tag", "card.lib"}) {
    lexor::test::writeBytes(user(QLatin1String(f)), std::string("tom's ") + f);
    lexor::test::writeBytes(homeFile(QStringLiteral("bob.ile/") + QLatin1String(f)), std::string("bob's ") + f);
  }
  ASSERT_TRUE(QFile::link(homeFile(QStringLiteral("bob.ile")), outside(QStringLiteral("tom.ile"))));
  ASSERT_TRUE(QFile::link(homeFile(QStringLiteral("bob.ile")), outside(QStringLiteral("tobob"))));
  struct Case {
    const char* name;
    QString chosen;
    const char* why;  // empty: backed up
  } cases[] = {
      {"a link named as the backup folder, to another learner's folder", outside(QStringLiteral("tom.ile")),
       "就是用户文件夹"},
      {"another learner's folder", homeFile(QStringLiteral("bob.ile")), "在用户文件夹"},
      {"a link to another learner's folder", outside(QStringLiteral("tobob")), "在用户文件夹"},
      {"the learner's folder in another letter case", homeFile(QStringLiteral("TOM.ILE")), "只是字母大小写不同"},
      {"another learner's folder in another letter case", homeFile(QStringLiteral("BOB.ILE")), "只是字母大小写不同"},
      {"a folder of its own", outside(QStringLiteral("backups")), ""},
  };
  const QStringList homeBefore = QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  const auto bobBefore = lexor::test::filesUnder(homeFile(QStringLiteral("bob.ile")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    svc->messages->shown.clear();
    svc->messages->answers = {lexor::MsgAnswer::Yes};  // were an old backup to be replaced
    QString refusal;
    const QString dest = backupDestination(c.chosen, user(QString()), QStringLiteral("tom.ile"), &refusal);
    ASSERT_FALSE(dest.isEmpty()) << refusal.toStdString();
    const QString text = backUpRecords(user(QString()), home(), dest);
    if (*c.why) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.why))) << text.toStdString();
      EXPECT_TRUE(text.contains(QString::fromUtf8(kMsgBackupHere))) << text.toStdString();
      EXPECT_TRUE(svc->messages->shown.empty()) << "nothing asked";
    } else {
      EXPECT_TRUE(text.startsWith(QString::fromUtf8(kMsgBackupDone))) << text.toStdString();
      EXPECT_EQ(lexor::test::readBytes(dest + QStringLiteral("/1b0.tag")), "tom's 1b0.tag");
    }
    EXPECT_EQ(lexor::test::filesUnder(homeFile(QStringLiteral("bob.ile"))), bobBefore);
    EXPECT_EQ(QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), homeBefore)
        << "no second user folder";
  }
}

// A book's library or index that is a link out of bdclib (to a file only
// root may read, as the program may run as root) is named and not read; a
// link to another file of bdclib is one book under two names, and reads.
TEST_F(SharedFolders, ABookFileLinkedOutOfTheBookFolderIsNotRead) {
  book("1b0", 3);
  ASSERT_TRUE(lexor::test::writeBytes(outside(QStringLiteral("shadow")), "root:secret$words[x]y$"));
  ASSERT_EQ(::chmod(enc(outside(QStringLiteral("shadow"))).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(outside(QStringLiteral("shadow")), books(QStringLiteral("zji.lib"))));
  ASSERT_TRUE(QFile::link(outside(QStringLiteral("shadow")), books(QStringLiteral("zji"))));
  ASSERT_TRUE(QFile::link(QStringLiteral("1b0.lib"), books(QStringLiteral("alias.lib"))));
  const int length = int(QFileInfo(books(QStringLiteral("1b0.lib"))).size());
  EXPECT_EQ(corvex::vcOpenBookLib("zji"), -1);
  EXPECT_FALSE(corvex::booklib::readBytes(0, 64).has_value());
  EXPECT_EQ(corvex::vcOpenBookIdxAndReturnNum("zji"), -1);
  EXPECT_TRUE(said().contains(QStringLiteral("zji.lib")) && said().contains(QStringLiteral("链接"))) << said().toStdString();
  EXPECT_TRUE(said().contains(QStringLiteral("bdclib/zji"))) << said().toStdString();
  EXPECT_EQ(corvex::vcOpenBookLib("alias"), length);
  corvex::vcCloseBookLib();
}

// A restore with user books commits in the program folder. There another
// system user's unfinished set stops it, and so does her program while it
// holds the folder's lock: the message names her file and her, nothing
// changes, and her file stays as it was (her set is not asked about: it
// stops the restore before the question). Her lock that nobody holds
// serves, and the restore goes through.
TEST_F(SharedFolders, ARestoreStoppedByAnotherUsersFileNamesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second system user: run as root";
  struct Case {
    const char* name;
    const char* file;
    const char* text;  // null: her program holds it as a lock
    const char* why;   // empty: restored
    bool asked;
  } cases[] = {
      {"her program holds the lock", ".lexor.lock", nullptr, "正被系统用户 nobody 的程序使用", true},
      {"her unfinished set", ".lexor.journal", "lexor-journal 1\n", "系统用户 nobody 的程序没有做完", false},
      {"her lock that nobody holds", ".lexor.lock", "", "", true},
  };
  book("zjmine", 5);
  const QString backup = outside(QStringLiteral("tom.ile"));
  QDir().mkpath(backup);
  for (const char* f : {"1b0.tag", "zjmine.tag", "zjmine", "zjmine.lib"})
    lexor::test::writeBytes(QDir(backup).filePath(QLatin1String(f)), std::string("backed-up ") + f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"1b0.tag", "zjmine.tag"}) lexor::test::writeBytes(user(QLatin1String(f)), "current");
    book("zjmine", 5);
    const QString hers = homeFile(QLatin1String(c.file));
    std::optional<HerProgramHolds> holder;
    if (c.text) ASSERT_TRUE(asOtherUser([&] { return makeFile(enc(hers), c.text, 0644); }));
    else ASSERT_TRUE(holder.emplace(hers).holding());
    const auto userBefore = lexor::test::filesUnder(user(QString()));
    const auto booksBefore = lexor::test::filesUnder(homeFile(QStringLiteral("bdclib")));
    svc->messages->shown.clear();
    svc->messages->answers = {lexor::MsgAnswer::Yes};
    const QString text = restoreRecords(backup, user(QString()), home());
    EXPECT_EQ(!svc->messages->shown.empty(), c.asked) << said().toStdString();
    if (*c.why) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.why))) << text.toStdString();
      EXPECT_TRUE(text.contains(hers)) << text.toStdString();
      EXPECT_EQ(lexor::test::filesUnder(user(QString())), userBefore);
      EXPECT_EQ(lexor::test::filesUnder(homeFile(QStringLiteral("bdclib"))), booksBefore);
    } else {
      EXPECT_TRUE(text.startsWith(QString::fromUtf8(kMsgRestoreDone))) << text.toStdString();
      EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("zjmine.tag"))), "backed-up zjmine.tag");
    }
    if (c.text) EXPECT_EQ(lexor::test::readBytes(hers), c.text);
    EXPECT_EQ(ownerOf(hers), lexor::test::kNobody);
    holder.reset();
    QFile::remove(hers);
  }
}

}  // namespace
}  // namespace lexmain::test
