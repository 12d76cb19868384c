/*
 * These tests check QtProcesses and LocalServer. Programs started with or without waiting must
 * leave no unreaped children, which is checked through /proc. startAndWait must return the exit
 * code, or -1 for a crash, a missing or non-executable program, or a second wait begun during the
 * first. captionServerName must map any caption to a stable, bounded name carrying the uid.
 * registerCaption, isRunning and unregisterCaption work through a server socket in
 * localServerFolder, so what other instances see follows the holder's lifetime, and a socket file
 * with no listener counts as free.
 */
#include "platform/processes.h"
#include "platform/testsupport/testservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lexor;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Leaves a socket file behind that nobody listens on, as a crashed program would.
bool leaveStaleSocket(const QString& name) {
  const QByteArray path = QFile::encodeName(localServerFolder() + QLatin1Char('/') + name);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The address is zero-initialised, so sun_path needs room for the path plus a terminating NUL; a
  // path of exactly sizeof bytes is refused rather than cut short.
  if (static_cast<std::size_t>(path.size()) >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  // Binding creates the socket file. Closing without listen or unlink leaves the file with nobody
  // accepting on it, so connects to it are refused.
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  ::close(fd);
  return ok && QFile::exists(QFile::decodeName(path));
}
// Children of this process that have ended and not been reaped.
QStringList zombieChildren() {
  QStringList found;
  const QString self = QString::number(::getpid());
  // Non-process entries of /proc have no readable stat file and are skipped by the failed open.
  for (const QString& pid : QDir(u("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat(u("/proc/") + pid + u("/stat"));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QString line = QString::fromLatin1(stat.readAll());
    // pid (comm) state ppid ...: the command may hold blanks, so read after its ')'.
    const QStringList rest = line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    if (rest.size() > 1 && rest[1] == self && rest[0] == u("Z")) found << line.left(60);
  }
  return found;
}
}  // namespace

// Every way of starting a program leaves no ended child behind: a program
// started without waiting, one waited for, one that crashes, one that cannot
// be run.
TEST(QtProcesses, StartedProgramsLeaveNoZombies) {
  test::TempCwd cwd;
  test::writeBytes(cwd.file(u("not-a-program")), "plain text");
  // The test starts from no zombies, so any found later come from the cases below.
  ASSERT_TRUE(zombieChildren().isEmpty()) << qPrintable(zombieChildren().join(u("; ")));
  struct Case {
    const char* name;
    bool wait;
    QString program;
    QStringList args;
  } cases[] = {
      {"started, ends at once", false, u("/bin/true"), {}},
      {"started, crashes", false, u("/bin/sh"), {u("-c"), u("kill -9 $$")}},
      {"started, not a program", false, cwd.file(u("not-a-program")), {}},
      {"waited for, ends", true, u("/bin/true"), {}},
      {"waited for, crashes", true, u("/bin/sh"), {u("-c"), u("kill -9 $$")}},
      {"waited for, not a program", true, cwd.file(u("not-a-program")), {}},
      {"waited for, missing", true, u("/nonexistent/lexorgame"), {}},
  };
  QtProcesses p;
  for (const auto& c : cases) {
    if (c.wait) p.startAndWait(c.program, c.args, cwd.path());
    else p.start(c.program, c.args, cwd.path());
    // A child ended without waiting takes a moment to end.
    QThread::msleep(c.wait ? 0 : 300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(zombieChildren().isEmpty()) << c.name << ": " << qPrintable(zombieChildren().join(u("; ")));
  }
}

TEST(QtProcesses, StartAndWaitGivesTheExitCode) {
  test::TempCwd cwd;
  test::writeBytes(cwd.file(u("not-a-program")), "plain text");
  QDir().mkpath(cwd.file(u("work")));
  // The path is made canonical so that it compares equal to the output of pwd -P when the temp
  // path runs through links.
  const QString workDir = QDir(cwd.file(u("work"))).canonicalPath();
  struct Case {
    QString program;
    QStringList args;
    QString workDir;
    int want;
  } cases[] = {
      {u("/bin/true"), {}, {}, 0},
      {u("/bin/sh"), {u("-c"), u("exit 3")}, {}, 3},
      {u("/bin/sh"), {u("-c"), u("test \"$(pwd -P)\" = \"$1\""), u("sh"), workDir}, workDir, 0},
      {u("/bin/sh"), {u("-c"), u("kill -9 $$")}, {}, -1},       // crashed
      {u("/nonexistent/lexorgame"), {}, {}, -1},                // missing
      {cwd.file(u("not-a-program")), {}, {}, -1},               // not executable
      {QString(), {}, {}, -1},
  };
  QtProcesses p;
  for (const auto& c : cases)
    EXPECT_EQ(p.startAndWait(c.program, c.args, c.workDir), c.want) << qPrintable(c.program) << " "
                                                                    << qPrintable(c.args.join(u(" ")));
}

TEST(QtProcesses, WaitingRefusesASecondWait) {
  QtProcesses p;
  int inner = 99;
  // Fires while the outer call waits in its local event loop.
  QTimer::singleShot(50, [&] { inner = p.startAndWait(u("/bin/true"), {}, {}); });
  EXPECT_EQ(p.startAndWait(u("/bin/sh"), {u("-c"), u("sleep 0.5; exit 4")}, {}), 4);
  EXPECT_EQ(inner, -1);
  // Once the outer wait has returned, a new wait is accepted.
  EXPECT_EQ(p.startAndWait(u("/bin/true"), {}, {}), 0);  // and waits again afterwards
}

TEST(QtProcesses, StartRunsWithoutWaiting) {
  test::TempCwd cwd;
  QtProcesses p;
  EXPECT_FALSE(p.start(u("/nonexistent/tidelex2003"), {}, cwd.path()));
  EXPECT_FALSE(p.start(QString(), {}, cwd.path()));
  // The argument with blanks and Chinese text must arrive whole as $1, so arguments reach the
  // program unsplit and undecoded.
  ASSERT_TRUE(p.start(u("/bin/sh"), {u("-c"), u("echo \"$1\" > started.txt"), u("sh"), u("7b0 四级词汇 120")},
                      cwd.path()));
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(cwd.file(u("started.txt"))) && t.elapsed() < 10000) QThread::msleep(20);
  QThread::msleep(50);
  EXPECT_EQ(test::readBytes(cwd.file(u("started.txt"))), "7b0 四级词汇 120\n");
}

TEST(QtProcesses, CaptionServerNames) {
  const QString flasher = captionServerName(u("随风词窗口"));
  EXPECT_EQ(flasher, captionServerName(u("随风词窗口")));  // the same in every process
  const QString uid = QString::number(::getuid());
  const QString captions[] = {u("随风词窗口"), u("澄心记2003"), u("a/b\\c d:e"), u(""), QString(300, QLatin1Char('x'))};
  QStringList seen;
  for (const QString& c : captions) {
    const QString name = captionServerName(c);
    // Every name, even for an empty caption, separator characters or 300 characters, must be 1 to
    // 80 letters, digits or dashes.
    EXPECT_TRUE(QRegularExpression(u("^[A-Za-z0-9-]{1,80}$")).match(name).hasMatch()) << qPrintable(name);
    EXPECT_TRUE(name.contains(u("-") + uid + u("-"))) << qPrintable(name);
    // The distinct captions here must give distinct names.
    EXPECT_FALSE(seen.contains(name)) << qPrintable(name);
    seen << name;
  }
}

TEST(QtProcesses, CaptionIsHeldByOneInstanceAtATime) {
  // Adding the pid keeps captions apart when several runs of the suite overlap.
  const QString caption = u("随风词窗口 test ") + QString::number(QCoreApplication::applicationPid());
  // The first instance is held by unique_ptr so that reset can end it mid-test, as the program
  // ending would.
  auto first = std::make_unique<QtProcesses>();
  QtProcesses second;
  EXPECT_FALSE(second.isRunning(caption));
  ASSERT_TRUE(first->registerCaption(caption));
  // Registering again from the holder succeeds rather than counting as a rival.
  EXPECT_TRUE(first->registerCaption(caption));  // already ours
  EXPECT_TRUE(second.isRunning(caption));
  EXPECT_FALSE(second.registerCaption(caption));
  EXPECT_TRUE(second.isRunning(caption));  // asking twice does not disturb the holder
  EXPECT_FALSE(second.isRunning(caption + u("x")));

  first.reset();  // the first program ends
  // Destroying the holder takes its server away, so the caption is free.
  EXPECT_FALSE(second.isRunning(caption));
  EXPECT_TRUE(second.registerCaption(caption));
  QtProcesses third;
  EXPECT_TRUE(third.isRunning(caption));
  // Unregistering releases the caption while the object lives.
  second.unregisterCaption(caption);
  EXPECT_FALSE(third.isRunning(caption));
}

TEST(QtProcesses, StaleServerIsTakenOver) {
  const QString caption = u("stale ") + QString::number(QCoreApplication::applicationPid());
  // A socket file at the server's name with nobody accepting is not a running copy, and
  // registration takes the name over.
  ASSERT_TRUE(leaveStaleSocket(captionServerName(caption)));
  QtProcesses p;
  EXPECT_FALSE(p.isRunning(caption));
  EXPECT_TRUE(p.registerCaption(caption));
  QtProcesses other;
  EXPECT_TRUE(other.isRunning(caption));
  EXPECT_FALSE(other.registerCaption(caption));
}

// The socket file is where every program of the suite looks, this user's
// alone, and goes with the server; a second server of the name is refused
// while the first lives.
TEST(LocalServer, SocketFileIsPrivateAndGoesWithTheServer) {
  const QString name = captionServerName(u("private ") + QString::number(QCoreApplication::applicationPid()));
  const QString path = localServerFolder() + QLatin1Char('/') + name;
  QByteArray received;
  {
    LocalServer server([&](const QByteArray& bytes) { received += bytes; });
    ASSERT_EQ(server.listen(name), LocalServer::Listen::Ok);
    // The file may carry no read or write bits for group or others.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    LocalServer second;
    // A second listen on a live name reports InUse instead of replacing the first server.
    EXPECT_EQ(second.listen(name), LocalServer::Listen::InUse);
    EXPECT_TRUE(localServerAnswers(name));
    ASSERT_TRUE(sendToLocalServer(name, "raise\n"));
    QElapsedTimer t;
    t.start();
    while (received.size() < 6 && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(received, QByteArray("raise\n"));
  }
  // The server's destructor removes the socket file, so nothing answers afterwards.
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(localServerAnswers(name));
  EXPECT_FALSE(sendToLocalServer(name, "raise\n"));
}
