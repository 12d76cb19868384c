// The start of the test centre: the checks that end it with a message, and
// a second copy refused while the first one runs, as processes.
#include "common/dictwriter.h"
#include "engine/fixtures/bookfixture.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"
#include "suitekit/sidekit.h"
#include "suitekit/userfolderuse.h"
#include "testcentre/teststart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lextest {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Passed in as the folder problem and expected back word for word as the only message.
const char kFolderProblem[] = "无法建立文件夹 /home/tom/.local/share/lexor2003";

// Cases that store no name here expect the no-user message.
void setUser(const char* name) { lexor::settings().set(u("lexor2003"), u("User"), u("name"), u(name)); }

// Word and phrase dictionaries of one entry each in <root>/dictlib.
void makeDictionaries(const corvex::fixtures::ProgramFolder& prog) {
  const QString d = prog.path(u("dictlib"));
  ktcomm::DictEntry word;
  word.headword = "apple";
  word.sections[0].push_back(corvex::fixtures::gbk("n.苹果"));
  ktcomm::DictEntry phrase;
  phrase.headword = "by the way";
  phrase.sections[0].push_back(corvex::fixtures::gbk("顺便说一句"));
  QString error;
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, {word}, d + "/mivoec.idx", d + "/mivoec.lib", &error))
      << error.toStdString();
  ASSERT_TRUE(
      ktcomm::writeDictionary(ktcomm::DictKind::Phrase, {phrase}, d + "/mivoexp.idx", d + "/mivoexp.lib", &error))
      << error.toStdString();
}

TEST(TestCentreStart, EndsWithItsMessageWhenItCannotRun) {
  struct Case {
    const char* what;
    bool dictionaries;
    bool bookFolder;
    const char* storedUser;  // nullptr: none stored
    const char* message;
    // Empty except in the folder case, where the same text is passed to LexorTestMain and expected
    // as its message.
    const char* folderProblem = "";
    bool upgrading = false;  // the upgrader holds the user folder alone
  } cases[] = {
      {"the per-user program folder could not be made", true, true, "tester", kFolderProblem, kFolderProblem},
      {"no book folder beside the program", true, false, "tester", lexkit::kMsgNotBesideMain},
      {"no dictionaries", false, true, "tester", lexkit::kMsgBadDictionaries},
      {"no user logged in", true, true, nullptr, lexkit::kMsgNoUser},
      {"the no-user mark", true, true, "230026", lexkit::kMsgNoUser},
      {"the logged-in user has no folder", true, true, "nobody", lexkit::kMsgNoUser},
      {"an upgrade writes into the user folder", true, true, "tester",
       "用户“tester”的学习记录正在被学习记录升级程序使用。请等升级完成后再试。", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh services for each case, so messages from an earlier case are not counted.
    lexor::test::installTestServices();
    corvex::fixtures::ProgramFolder prog;
    if (c.dictionaries) makeDictionaries(prog);
    if (!c.bookFolder) QDir(prog.bookFolder()).removeRecursively();
    if (c.storedUser) setUser(c.storedUser);
    // A default UserFolderUse holds nothing; only the upgrade case takes the user folder alone,
    // and the assert confirms that before the start runs.
    lexkit::UserFolderUse upgrade;
    if (c.upgrading) upgrade = lexkit::UserFolderUse(prog.userFolder(), lexkit::UserFolderUse::Mode::Alone);
    ASSERT_EQ(upgrade.held(), c.upgrading);
    // The start enters the program folder; the current folder is restored after each case.
    const QString before = QDir::currentPath();
    // Every case ends before the main window, so no RunTest is needed, the exit code is 0 and
    // exactly one message is shown.
    EXPECT_EQ(LexorTestMain(*qobject_cast<QApplication*>(QCoreApplication::instance()), {}, u(c.folderProblem)), 0);
    EXPECT_EQ(lexor::test::testServices().messages->texts(), QStringList{u(c.message)});
    if (*c.folderProblem)
      EXPECT_EQ(lexor::test::testServices().messages->shown[0].icon, lexor::MsgIcon::Error);
    // Closes the dictionaries of the cases that got as far as opening them.
    lexkit::CloseDictionaries();
    QDir::setCurrent(before);
  }
}

QString probe() { return QCoreApplication::applicationDirPath() + QStringLiteral("/LexorTest_startprobe"); }

TEST(TestCentreStart, ASecondCopyIsRefusedAndTheFirstRunsOn) {
  lexor::test::installTestServices();
  corvex::fixtures::ProgramFolder prog;
  makeDictionaries(prog);
  // A 40-word book with a degree for every word, plus a stored user, lets the first copy get
  // through every start check.
  ASSERT_FALSE(prog.makeBook("1b0", corvex::fixtures::numberedWords(40)).empty());
  ASSERT_TRUE(prog.writeDegrees("1b0", std::vector<int>(40, 1)));
  setUser("tester");

  // Both copies share one socket folder, and none of the other tests'.
  QTemporaryDir sockets;
  // Shared TMPDIR and XDG_RUNTIME_DIR put both copies on one socket folder. LEXOR_HOME and
  // XDG_CONFIG_HOME give them this program folder and the stored user, and offscreen needs no
  // display.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TMPDIR", sockets.path());
  env.insert("XDG_RUNTIME_DIR", sockets.path());
  env.insert("LEXOR_HOME", prog.root());
  env.insert("XDG_CONFIG_HOME", lexor::test::testServices().configHome);
  env.insert("QT_QPA_PLATFORM", "offscreen");

  QProcess first;
  // Two minutes keeps the first copy running through the whole check of the second.
  env.insert("LEXORTEST_PROBE_STAY_MS", "120000");
  first.setProcessEnvironment(env);
  first.start(probe(), {});
  QElapsedTimer waited;
  waited.start();
  QByteArray out;
  // Waits in half-second steps until the first copy prints ready, exits, or a minute passes;
  // checking its state ends the loop early if it dies.
  while (!out.contains("ready") && first.state() != QProcess::NotRunning && waited.elapsed() < 60000) {
    first.waitForReadyRead(500);
    out += first.readAllStandardOutput();
  }
  ASSERT_TRUE(out.contains("ready")) << first.readAllStandardError().toStdString();

  QProcess second;
  // A stay of 0 makes a second copy that did start end at once; its output must still lack ready.
  env.insert("LEXORTEST_PROBE_STAY_MS", "0");
  second.setProcessEnvironment(env);
  second.start(probe(), {});
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  // A refused copy ends normally with 0, as LexorTestMain returns 0 when it is not the first
  // instance.
  EXPECT_EQ(second.exitCode(), 0);
  const QString err = QString::fromUtf8(second.readAllStandardError());
  EXPECT_TRUE(err.contains(u("您已经启动了一份<<澄心记考试中心>>。用Alt+Tab可以切换过去。如果您无法继续使用，请重新启动Windows后再试")))
      << err.toStdString();
  EXPECT_FALSE(second.readAllStandardOutput().contains("ready"));

  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_TRUE(lexkit::userFolderInUse(prog.userFolder())) << "no upgrade while the test centre works on the user";
  first.terminate();
  // Kill only if the first copy ignores the termination for ten seconds.
  if (!first.waitForFinished(10000)) {
    first.kill();
    first.waitForFinished(5000);
  }
  // Read only after the first copy has finished, so the mark is not checked while it is still
  // exiting.
  EXPECT_FALSE(lexkit::userFolderInUse(prog.userFolder()));
}

}  // namespace
}  // namespace lextest
