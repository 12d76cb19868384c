// Several users on one machine: the single-instance servers and their
// registration lock live where no other user can put a socket or hold the
// lock, and a registration never waits without end. The other user is a
// child process running as an unprivileged user when the test runs as root.
#include "platform/processes.h"
#include "platform/testsupport/testservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

using namespace lexor;

namespace {

// When the test runs as root, the other-user child switches to this uid and gid.
constexpr uid_t kNobody = 65534;
QString u(const char* s) { return QString::fromUtf8(s); }

// Another user's process that sets something up and keeps it (a listening
// socket, a held lock) until the object goes.
class OtherUser {
 public:
  // The constructor forks. The child optionally drops to kNobody, runs setUp, reports 'y' or 'n'
  // through the ready pipe, then blocks on the hold pipe so that whatever setUp opened stays
  // alive. The constructor returns only after that report or the child's end.
  explicit OtherUser(const std::function<bool()>& setUp, bool asNobody = true) {
    int ready[2], hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
    // Buffers are flushed so that output still pending is not written by both parent and child.
    std::fflush(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(ready[0]);
      ::close(hold[1]);
      // The gid is dropped before the uid, because once the uid is dropped the gid can no longer
      // be changed. A failure exits without reporting, which the parent reads as not ready.
      if (asNobody && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(90);
      const char ok = setUp() ? 'y' : 'n';
      if (::write(ready[1], &ok, 1) != 1) ::_exit(91);
      char c;
      // read returns 0 once the parent closes m_hold, and the child then exits, releasing its
      // socket or lock.
      while (::read(hold[0], &c, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    m_hold = hold[1];
    char ok = 'n';
    // ready stays false if the fork failed, the child ended before writing, or setUp returned
    // false.
    m_ready = m_pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 'y';
    ::close(ready[0]);
  }
  ~OtherUser() {
    // The hold pipe must be closed before waitpid, or the child would keep blocking on it and the
    // wait would never end.
    if (m_hold >= 0) ::close(m_hold);
    if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
  }
  bool ready() const { return m_ready; }

 private:
  pid_t m_pid = -1;
  int m_hold = -1;
  bool m_ready = false;
};

bool listenAt(const QByteArray& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (static_cast<std::size_t>(path.size()) >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // chmod 0777 lets other users connect. The descriptor is never closed, so the socket listens as
  // long as the process lives.
  return fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
         ::chmod(path.constData(), 0777) == 0 && ::listen(fd, 8) == 0;
}

bool holdLock(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0666);
  // flock blocks until the exclusive lock is got, and the open descriptor keeps it held until the
  // process ends. Mode 0666 lets any user open the file.
  return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::flock(fd, LOCK_EX) == 0;
}

// registerCaption in a child of this user, ended after `seconds`: 1 when it
// registered, 0 when it was refused, -1 when it hung.
int registersWithin(const QString& caption, unsigned seconds) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    QtProcesses p;
    ::_exit(p.registerCaption(caption) ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  // The child exits with 1 or 0 straight from registerCaption; any signal ending counts as hung.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ServerPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_tmp.isValid() && m_runtime.isValid());
    // A shared temp folder, as /tmp is: anyone may make names in it.
    ::chmod(QFile::encodeName(m_tmp.path()).constData(), 01777);
    ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    m_oldTmp = qgetenv("TMPDIR");
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    // With XDG_RUNTIME_DIR unset, the server folder falls back to the temp folder; tests that need
    // a session folder set it themselves.
    qunsetenv("XDG_RUNTIME_DIR");
    m_caption = u("caption ") + QString::number(QCoreApplication::applicationPid());
  }
  void TearDown() override {
    qputenv("TMPDIR", m_oldTmp);
    if (m_hadRuntime) qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    else qunsetenv("XDG_RUNTIME_DIR");
  }
  QByteArray shared(const QString& name) const { return QFile::encodeName(QDir(m_tmp.path()).filePath(name)); }
  // This is the predictable per-user name in the temp folder that the next test plants things at.
  QString ownFolderName() const { return QStringLiteral("lexor2003-%1").arg(::getuid()); }

  QTemporaryDir m_tmp, m_runtime;
  QByteArray m_oldTmp, m_oldRuntime;
  bool m_hadRuntime = false;
  QString m_caption;
};

TEST_F(ServerPlaces, AnotherUsersSocketOrLockAtThePredictableNamesChangesNothing) {
  const QString name = captionServerName(m_caption);
  struct Row {
    const char* what;
    std::function<bool()> plant;  // as the other user
  } rows[] = {
      {"a listening socket named as the program's server in the temp folder",
       [&] { return listenAt(shared(name)); }},
      {"the registration lock's name in the temp folder, held",
       [&] { return holdLock(shared(QStringLiteral("lexor2003-%1.lock").arg(::getuid()))); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    OtherUser other(r.plant);
    ASSERT_TRUE(other.ready());
    QtProcesses p;
    EXPECT_FALSE(p.isRunning(m_caption)) << "no copy of the program runs";
    // Registration succeeding within 10 s shows that the planted socket and lock sit at names the
    // program does not use.
    EXPECT_EQ(registersWithin(m_caption, 10), 1);
  }
}

// Whatever another user makes at <temp>/lexor2003-<uid> is neither used nor
// obeyed: the program takes a private folder of its own under the next name,
// still starts, and still finds a second copy of itself.
TEST_F(ServerPlaces, WhatAnotherUserMadeUnderTheOwnNameIsPassedOver) {
  // Planting as a different owner needs OtherUser to switch uid, which only root can do.
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second system user (run as root)";
  const QByteArray planted = shared(ownFolderName());
  const QByteArray elsewhere = shared(u("elsewhere"));
  const QString name = captionServerName(m_caption);
  auto entries = [](const QByteArray& folder) {
    QStringList e = QDir(QFile::decodeName(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                               QDir::NoDotAndDotDot);
    e.sort();
    return e;
  };
  // A folder of the other user's, open to all, with a server and the lock in it.
  auto plantFolder = [&](const QByteArray& at) {
    return ::mkdir(at.constData(), 0777) == 0 && ::chmod(at.constData(), 0777) == 0 &&
           listenAt(at + '/' + QFile::encodeName(name)) && holdLock(at + "/lexor2003.lock");
  };
  struct Row {
    const char* what;
    std::function<bool()> plant;  // as the other user
    mode_t kind;                  // what stays at the name
  } rows[] = {
      {"a folder, with a server and the held lock in it", [&] { return plantFolder(planted); }, S_IFDIR},
      {"a link to such a folder",
       [&] { return plantFolder(elsewhere) && ::symlink(elsewhere.constData(), planted.constData()) == 0; }, S_IFLNK},
      {"a file",
       [&] {
         const int fd = ::open(planted.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
         return fd >= 0 && ::close(fd) == 0;
       },
       S_IFREG},
      {"a FIFO", [&] { return ::mkfifo(planted.constData(), 0666) == 0; }, S_IFIFO},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    {
      OtherUser other(r.plant);
      ASSERT_TRUE(other.ready());
      // The link target's contents are recorded after planting, to show at the end that nothing
      // was created through the link.
      const QStringList plantedInside = entries(elsewhere);
      const QString folder = localServerFolder();
      EXPECT_FALSE(folder.isEmpty()) << "a folder of its own under another name";
      EXPECT_NE(QFile::encodeName(folder), planted);
      struct stat st {};
      if (!folder.isEmpty()) {
        // lstat does not follow links, so the chosen folder itself must be a real directory owned
        // by this user with mode 0700.
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::getuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
      }

      QtProcesses p;
      EXPECT_FALSE(p.isRunning(m_caption)) << "the planted server is not asked";
      EXPECT_EQ(registersWithin(m_caption, 10), 1) << "the program starts";
      // Registration is tried in this process as well, so that a second instance can check that it
      // finds it.
      if (p.registerCaption(m_caption)) {
        QtProcesses second;
        EXPECT_TRUE(second.isRunning(m_caption)) << "a second copy still finds the first";
        EXPECT_FALSE(second.registerCaption(m_caption));
        p.unregisterCaption(m_caption);
      } else {
        ADD_FAILURE() << "the program does not register";
      }

      ASSERT_EQ(::lstat(planted.constData(), &st), 0);
      EXPECT_EQ(st.st_mode & S_IFMT, r.kind) << "left as the other user made it";
      // A planted folder must still hold exactly the server and lock the other user put there.
      if (r.kind == S_IFDIR) EXPECT_EQ(entries(planted), (QStringList{name, u("lexor2003.lock")}));
      EXPECT_EQ(entries(elsewhere), plantedInside) << "nothing made through the link";
    }
    QDir(QFile::decodeName(elsewhere)).removeRecursively();
    // unlink removes a link, file or FIFO; it fails on a directory, which is then removed
    // recursively.
    if (::unlink(planted.constData()) != 0) QDir(QFile::decodeName(planted)).removeRecursively();
  }
}

TEST_F(ServerPlaces, TheSessionFolderWhenPrivateElseTheOwnFolderInTemp) {
  struct Row {
    const char* what;
    mode_t runtimeMode;  // 0: XDG_RUNTIME_DIR unset
    bool inRuntime;
  } rows[] = {
      {"a private session folder", 0700, true},
      {"a session folder open to others", 0777, false},
      {"no session folder", 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.runtimeMode != 0) {
      ::chmod(QFile::encodeName(m_runtime.path()).constData(), r.runtimeMode);
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    } else {
      qunsetenv("XDG_RUNTIME_DIR");
    }
    // The expected folder is the session folder itself, or lexor2003-<uid> under the temp folder.
    const QString folder = r.inRuntime ? m_runtime.path() : QDir(m_tmp.path()).filePath(ownFolderName());
    EXPECT_EQ(localServerFolder(), folder);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    // Only the folder the program made itself is required to be 0700; the session folder keeps the
    // mode the row set.
    if (!r.inRuntime) EXPECT_EQ(st.st_mode & 0777, 0700u);
    QtProcesses p;
    ASSERT_TRUE(p.registerCaption(m_caption));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(captionServerName(m_caption))));
    QtProcesses other;
    EXPECT_TRUE(other.isRunning(m_caption));
    p.unregisterCaption(m_caption);
  }
}

TEST_F(ServerPlaces, ARegistrationLockHeldForEverIsWaitedForOnlyAWhile) {
  const QString folder = localServerFolder();
  ASSERT_FALSE(folder.isEmpty());
  // The lock is held by a child of the same user (asNobody false), at the registration lock in the
  // folder the program uses, and is never released while the child lives.
  OtherUser hung([&] { return holdLock(QFile::encodeName(QDir(folder).filePath(u("lexor2003.lock")))); },
                 /*asNobody=*/false);
  ASSERT_TRUE(hung.ready());
  // 0 means registration gave up and refused; -1 would mean it was still waiting when the 10 s
  // alarm fired.
  EXPECT_EQ(registersWithin(m_caption, 10), 0) << "given up, not hung";
}

}  // namespace
