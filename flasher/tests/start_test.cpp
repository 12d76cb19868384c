// The start procedure run as a process (the test build of the program) in a
// temporary program folder with a settings store of its own.
#include "engine/fixtures/bookfixture.h"
#include "flasher/tdmain.h"
#include "flasher/texts.h"
#include "platform/desktop.h"
#include "platform/settingsstore.h"
#include "platform/testsupport/testservices.h"
#include "suitekit/sidekit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tidelex {
namespace {

// Result of one probe run. code stays -1 when the probe timed out or did not end normally, so such
// a run never matches 0 or any end code a case expects.
struct ProbeRun {
  int code = -1;
  QString err;
  QString out;
};

// The probe program is looked for in the folder of the running test binary.
QString probe() { return QCoreApplication::applicationDirPath() + QStringLiteral("/tidelex2003_startprobe"); }

QProcessEnvironment probeEnv(const QString& home, const QString& config) {
  // Probes of tests running side by side must not take each other for a
  // running flasher: each test process gives its probes their own socket folder.
  static QTemporaryDir sockets;
  // The test's own environment is taken over, with only the keys below replaced. Offscreen lets
  // the probe make its windows without any display.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TMPDIR", sockets.path());
  env.insert("XDG_RUNTIME_DIR", sockets.path());
  env.insert("LEXOR_HOME", home);
  env.insert("XDG_CONFIG_HOME", config);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

// Each run gets the fixture's program folder as LEXOR_HOME and the test services' config folder as
// XDG_CONFIG_HOME.
ProbeRun runProbe(const QString& home, const QStringList& args) {
  QProcess p;
  p.setProcessEnvironment(probeEnv(home, lexor::test::testServices().configHome));
  p.start(probe(), args);
  ProbeRun r;
  // After 60 s the probe is killed and reaped before returning, so no child outlives the QProcess.
  // Its streams are not read, and err and out stay empty.
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  // A crash is turned into -1 instead of whatever exitCode reports.
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.err = QString::fromUtf8(p.readAllStandardError());
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  return r;
}

// Records the learner name in the settings store under lexor2003, section User, key name.
void setUser(const QString& name) {
  lexor::settings().set(QStringLiteral("lexor2003"), QStringLiteral("User"), QStringLiteral("name"), name);
}

class StartUp : public ::testing::Test {
 public:
  // Each test starts from a fresh program folder holding book 1b0: 40 numbered words, all at
  // degree 1. A failed ASSERT here stops the test before its body runs.
  void SetUp() override {
    ASSERT_FALSE(prog.makeBook("1b0", corvex::fixtures::numberedWords(40)).empty());
    ASSERT_TRUE(prog.writeDegrees("1b0", std::vector<int>(40, 1)));
  }
  corvex::fixtures::ProgramFolder prog;
};

// The cases share one fixture and run in order. Each setup overwrites the recorded user. The last
// case removes the book folder, so it must stay last for the earlier cases to find their book.
TEST_F(StartUp, FailureMatrix) {
  struct Case {
    const char* what;
    std::function<void(StartUp&)> setup;
    QStringList args;
    QString message;
    int code;
  } cases[] = {
      {"no recorded user", [](StartUp&) { setUser(QStringLiteral("230026")); }, {"1b0", "Book", "0"},
       QString::fromUtf8(lexkit::kMsgNoUser), kEndNoUser},
      {"no user folder", [](StartUp&) { setUser(QStringLiteral("nobody")); }, {"1b0", "Book", "0"},
       QString::fromUtf8(lexkit::kMsgNoUser), kEndNoUser},
      {"book that does not open", [](StartUp&) { setUser(QStringLiteral("tester")); }, {"9b9", "None", "3"},
       texts::kBookWontOpen, kEndBookWontOpen},
      {"no book folder",
       [](StartUp& s) {
         setUser(QStringLiteral("tester"));
         QDir(s.prog.bookFolder()).removeRecursively();
       },
       {"1b0", "Book", "0"}, QString::fromUtf8(lexkit::kMsgNotBesideMain), kEndNotBesideMain},
  };
  for (Case& c : cases) {
    c.setup(*this);
    const ProbeRun r = runProbe(prog.root(), c.args);
    // The probe's standard error goes with every failure, so the cause shows in the test log.
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << c.what << "\n" << r.err.toStdString();
  }
}

// With the book id alone the title does not come from the arguments. With three arguments the
// second one is the title shown.
TEST_F(StartUp, ABookIdAloneStillNamesItsBook) {
  setUser(QStringLiteral("tester"));
  struct Case {
    QStringList args;
    const char* title;
  } cases[] = {
      {{"1b0"}, "四级词汇"},
      {{"1b0", "Book one", "0"}, "Book one"},
  };
  for (const Case& c : cases) {
    const ProbeRun r = runProbe(prog.root(), c.args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The match runs up to the comma after the title, so a shorter title that only starts the same
    // way does not pass.
    EXPECT_TRUE(r.out.contains(QStringLiteral("tip: 用户：tester, ") + QString::fromUtf8(c.title) + QStringLiteral(", ")))
        << r.out.toStdString();
  }
}

TEST_F(StartUp, AStartThatWorksEndsWithItsSettingsStored) {
  setUser(QStringLiteral("tester  "));  // trailing blanks: the folder of the trimmed name
  // Per-user settings live under lexor2003 in a section named after the user folder, here
  // tester.ile.
  lexor::settings().set(QStringLiteral("lexor2003"), QStringLiteral("tester.ile"), QStringLiteral("GroupPageNum"),
                        QStringLiteral("4"));
  lexor::settings().set(texts::kApp, texts::kSection, QStringLiteral("StartupMode"), QStringLiteral("1"));
  lexor::settings().set(texts::kApp, texts::kSection, QStringLiteral("1b0StartWordNo"), QStringLiteral("28"));
  const ProbeRun r = runProbe(prog.root(), {"1b0", "Book one", "0"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  // No sound device here: said, and the start goes on.
  EXPECT_TRUE(r.err.contains(texts::kNoSoundCard)) << r.err.toStdString();
  // A fresh IniSettings reads the settings folder anew, so only what the probe stored is seen, not
  // values cached in this process's store.
  lexor::IniSettings fresh(lexor::settingsFolder());
  // This test never sets Position; the run is expected to have stored 2.
  EXPECT_EQ(fresh.get(texts::kApp, texts::kSection, QStringLiteral("Position"), "<none>"), QStringLiteral("2"));
  EXPECT_EQ(fresh.get(texts::kApp, texts::kSection, QStringLiteral("1b0StartWordNo"), "<none>"), QStringLiteral("28"));
}

// ---- the real bar under X11 with a window manager that honours struts ------
TEST_F(StartUp, DockedBarUnderX11TakesTheWorkAreaHidesOnCtrlF11AndGivesTheAreaBack) {
  // All three programs are needed; if any one is missing the test is skipped, not failed.
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString openbox = QStandardPaths::findExecutable("openbox");
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  if (xvfb.isEmpty() || openbox.isEmpty() || xdotool.isEmpty())
    GTEST_SKIP() << "Xvfb, openbox or xdotool is not installed; the bar is not tried on X11";
  QString display;
  // Display numbers are searched from a start between 300 and 699 that depends on the pid, for
  // example pid 100 gives 300 + 700 % 400 = 600. A number is taken only if neither its socket nor
  // its lock file exists.
  for (int n = 300 + (getpid() * 7) % 400; n < 1000; ++n)
    if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
      display = QStringLiteral(":%1").arg(n);
      break;
    }
  QProcess x, wm, bar;
  // The screen size 1024x768 is the full work area the checks below compare against.
  x.start(xvfb, {display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  ASSERT_TRUE(x.waitForStarted());
  // Asks the process to end, kills it after 5 s, then reaps it. A process that is not running is
  // left alone.
  auto stop = [](QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) p.kill();
    p.waitForFinished(1000);
  };
  std::shared_ptr<lexor::IDesktop> desk;
  QElapsedTimer t;
  t.start();
  while (!(desk = lexor::makeX11Desktop(display)) && t.elapsed() < 5000) QThread::msleep(50);
  ASSERT_TRUE(desk);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  wm.setProcessEnvironment(env);
  // Without key bindings of its own, so every hot key is free for the bar.
  QTemporaryDir wmConfig;
  QFile rc(wmConfig.filePath("rc.xml"));
  ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
  rc.write("<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><keyboard/></openbox_config>\n");
  rc.close();
  wm.start(openbox, {"--config-file", rc.fileName()});
  // Polls f every 50 ms for up to 10 s, processing events before each try, and returns whether f
  // came true.
  auto waitUntil = [](auto f) {
    QElapsedTimer w;
    w.start();
    while (w.elapsed() < 10000) {
      QCoreApplication::processEvents();
      if (f()) return true;
      QThread::msleep(50);
    }
    return false;
  };
  // A work area equal to the whole screen means the window manager answers and no strut is held
  // yet.
  ASSERT_TRUE(waitUntil([&] { return desk->workArea() == lexor::WorkArea{0, 0, 1024, 768}; }));
  setUser(QStringLiteral("tester"));
  lexor::settings().set(texts::kApp, texts::kSection, QStringLiteral("Position"), QStringLiteral("1"));
  lexor::settings().set(QStringLiteral("tidelex2003"), QStringLiteral("Settings"), QStringLiteral("Show Tips at Startup"),
                        QStringLiteral("0"));
  QProcessEnvironment benv = probeEnv(prog.root(), lexor::test::testServices().configHome);
  benv.insert("QT_QPA_PLATFORM", "xcb");
  benv.insert("DISPLAY", display);
  // The bar is expected to end by itself within the 20 s wait below.
  benv.insert("TIDELEX_PROBE_STAY_MS", "6000");
  bar.setProcessEnvironment(benv);
  bar.start(probe(), {"1b0", "Book", "0"});
  // A bottom below 768 means the docked bar's strut has taken rows from the work area.
  EXPECT_TRUE(waitUntil([&] { return desk->workArea().bottom < 768; })) << desk->workArea().bottom;
  // xdotool prints one id per visible window titled with the caption, so any output means the bar
  // is shown.
  auto visible = [&] {
    QProcess q;
    q.setProcessEnvironment(env);
    q.start(xdotool, {"search", "--onlyvisible", "--name", texts::kCaption});
    q.waitForFinished(5000);
    return !q.readAllStandardOutput().trimmed().isEmpty();
  };
  auto key = [&] {
    QProcess q;
    q.setProcessEnvironment(env);
    q.start(xdotool, {"key", "ctrl+F11"});
    q.waitForFinished(5000);
  };
  EXPECT_TRUE(waitUntil(visible));
  // The first Ctrl+F11 hides the bar and the second shows it again.
  key();
  EXPECT_TRUE(waitUntil([&] { return !visible(); }));
  key();
  EXPECT_TRUE(waitUntil(visible));
  EXPECT_TRUE(bar.waitForFinished(20000)) << QString::fromUtf8(bar.readAllStandardError()).toStdString();
  EXPECT_EQ(bar.exitCode(), 0) << QString::fromUtf8(bar.readAllStandardError()).toStdString();
  // After the bar has ended with code 0, its strut must be gone and the full screen comes back.
  EXPECT_TRUE(waitUntil([&] { return desk->workArea() == lexor::WorkArea{0, 0, 1024, 768}; }));
  // The desktop connection is dropped before Xvfb goes, and the processes stop in the reverse
  // order of their start.
  desk.reset();
  stop(bar);
  stop(wm);
  stop(x);
}

}  // namespace
}  // namespace tidelex
