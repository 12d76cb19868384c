// The side-program kit: the logged-in user, the program folder, the helpers
// every side program carries, and one copy at a time.
#include "platform/testsupport/testservices.h"
#include "suitekit/sidekit.h"
#include "suitekit/singleinstance.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace lexkit {
namespace {

// Stores the name under the lexor2003 settings, in section User, key name, which is where these
// tests expect findSideUser to find it.
void storeUser(const QString& name) {
  lexor::settings().set(QStringLiteral("lexor2003"), QStringLiteral("User"), QStringLiteral("name"), name);
}

// Cases run in order, and each stored name stays in place for the next case. The nullptr case must
// therefore come first to see nothing stored. A stored "230026" yields no user.
TEST(SideKit, TheLoggedInUserAndTheirFolder) {
  QTemporaryDir prog;
  // The user folder's name differs in case from the stored names and has the .ILE suffix: "tom  "
  // and "TOM" both map to Tom.ILE.
  QDir(prog.path()).mkdir(QStringLiteral("Tom.ILE"));
  // ann.ile is a plain file, so "ann" keeps its name but gets no folder. "../tom" gets none
  // either, although Tom.ILE exists.
  QFile(prog.filePath(QStringLiteral("ann.ile"))).open(QIODevice::WriteOnly);  // a file, not a user
  struct Case {
    const char* stored;  // nullptr: nothing stored
    const char* name;
    const char* dir;
  } cases[] = {
      {nullptr, "", ""},
      {"230026", "", ""},
      {"tom  ", "tom  ", "Tom.ILE"},
      {"TOM", "TOM", "Tom.ILE"},
      {"bob", "bob", ""},
      {"ann", "ann", ""},
      {"../tom", "../tom", ""},
  };
  for (const Case& c : cases) {
    if (c.stored) storeUser(QString::fromLatin1(c.stored));
    const SideUser user = findSideUser(prog.path());
    EXPECT_EQ(user.name, QString::fromLatin1(c.name)) << (c.stored ? c.stored : "(none)");
    EXPECT_EQ(user.dir, QString::fromLatin1(c.dir)) << (c.stored ? c.stored : "(none)");
  }
}

// Only a directory named BDCLIB counts. A file named bdclib does not, and it is removed first
// because on a case-insensitive file system the directory could not otherwise be made.
TEST(SideKit, BookFolderBesideThePrograms) {
  QTemporaryDir prog;
  EXPECT_FALSE(hasBookFolder(prog.path()));
  QFile(prog.filePath(QStringLiteral("bdclib"))).open(QIODevice::WriteOnly);
  EXPECT_FALSE(hasBookFolder(prog.path())) << "a file is no folder";
  QFile::remove(prog.filePath(QStringLiteral("bdclib")));
  QDir(prog.path()).mkdir(QStringLiteral("BDCLIB"));
  EXPECT_TRUE(hasBookFolder(prog.path()));
}

TEST(SideKit, ProgramFolderBecomesCurrent) {
  QTemporaryDir prog;
  const QByteArray oldHome = qgetenv("LEXOR_HOME");
  const QString oldCwd = QDir::currentPath();
  // The home path is given with a trailing slash, and AppPath is expected without one, as
  // cleanPath gives.
  qputenv("LEXOR_HOME", (prog.path() + QStringLiteral("/")).toLocal8Bit());
  EXPECT_TRUE(enterProgramFolder());
  EXPECT_EQ(sideState().AppPath, QDir::cleanPath(prog.path()));
  // Compared canonically, since the current path resolves any symlink in the temporary path.
  EXPECT_EQ(QDir::currentPath(), QDir(prog.path()).canonicalPath());
  // Restores the working folder and LEXOR_HOME so later tests are unaffected. A home that was set
  // but empty ends up unset.
  QDir::setCurrent(oldCwd);
  if (oldHome.isEmpty())
    qunsetenv("LEXOR_HOME");
  else
    qputenv("LEXOR_HOME", oldHome);
}

TEST(SideKit, SettingsOfTheSideProgramsUser) {
  // UserDir selects the settings section, here the lower-case "tom.ile" the value is stored under.
  sideState().UserDir = QStringLiteral("tom.ile");
  lexor::settings().set(QStringLiteral("lexor2003"), QStringLiteral("tom.ile"), QStringLiteral("GroupPageNum"),
                        QStringLiteral(" 6.5"));
  // The key matches regardless of case. " 6.5" becomes 6 and "7.5x" becomes 8, which fits rounding
  // halves to the even number; leading spaces and trailing garbage are ignored, and text with no
  // number gives 0.
  EXPECT_EQ(settingNumber(GetUserSetting(QStringLiteral("grouppagenum"), QStringLiteral("5"))), 6);
  EXPECT_EQ(GetUserSetting(QStringLiteral("Missing"), QStringLiteral("dflt")), QStringLiteral("dflt"));
  EXPECT_EQ(settingNumber(QStringLiteral("7.5x")), 8);
  EXPECT_EQ(settingNumber(QStringLiteral("abc")), 0);
}

TEST(SideKit, SmallHelpers) {
  EXPECT_EQ(CutAtNul(std::string_view("word\0rest", 9)), "word");
  // The box index is shown one higher, and a count of -1 shows as 0.
  EXPECT_EQ(cardBoxCaption(2, 15), QStringLiteral("3-15"));
  EXPECT_EQ(cardBoxCaption(4, -1), QStringLiteral("5-0")) << "a missing box file";
  QWidget w;
  SetProductCaption(w);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("澄心记 2003"));
}

// A window is centred at the size it shows with: a dialog laid out by its
// layout and never resized used to be centred at the default size, which put
// it off-centre; one given a size keeps it.
TEST(SideKit, CenterFormCentresTheSizeShown) {
  struct Case {
    const char* name;
    std::function<void(QDialog&)> build;
  } cases[] = {
      {"laid out, never resized",
       [](QDialog& d) {
         auto* layout = new QVBoxLayout(&d);
         for (int k = 0; k < 3; ++k) layout->addWidget(new QLineEdit(&d));
       }},
      {"fixed size", [](QDialog& d) { d.setFixedSize(500, 300); }},
      {"resized", [](QDialog& d) { d.resize(700, 200); }},
  };
  for (const auto& c : cases) {
    QDialog d;
    c.build(d);
    CenterForm(d);
    d.show();
    // Measured after show against the centre of the screen the dialog appears on. A few pixels of
    // slack allow for frame decorations.
    const QPoint screen = d.screen()->geometry().center();
    EXPECT_LE((d.geometry().center() - screen).manhattanLength(), 16) << c.name;
    d.close();
  }
}

// ---- one copy at a time

// The window's beacon is a real local socket: tests running side by side
// each have their own caption, so none answers for another.
const InstanceRule kRule{QStringLiteral("tidelex2003-test"),
                         QStringLiteral("随风词窗口-test-%1").arg(QCoreApplication::applicationPid()),
                         QStringLiteral("您已经启动了一份<<随风记 2003>>。")};

TEST(SingleInstance, FirstCopyRegistersItself) {
  auto& s = lexor::test::testServices();
  // With nothing recorded as running, the first copy registers its program name and shows no
  // message.
  EXPECT_EQ(startSingleInstance(kRule), InstanceStart::First);
  EXPECT_EQ(s.processes->registered, QStringList{kRule.program});
  EXPECT_TRUE(s.messages->shown.empty());
}

TEST(SingleInstance, SecondCopyRefusesWhenNoWindowAnswers) {
  auto& s = lexor::test::testServices();
  // The program is marked running and no window listens on kRule.window, so the start is refused
  // with the rule's refusal text and nothing is registered.
  s.processes->running << kRule.program;
  EXPECT_EQ(startSingleInstance(kRule), InstanceStart::Refused);
  EXPECT_EQ(s.messages->texts(), QStringList{kRule.refusal});
  EXPECT_TRUE(s.processes->registered.isEmpty());
}

TEST(SingleInstance, TestCentreOnlyRefuses) {
  auto& s = lexor::test::testServices();
  const InstanceRule rule = testCentreInstanceRule();
  s.processes->running << rule.program;
  // The test-centre rule refuses with its own text and an OK button only.
  EXPECT_EQ(startSingleInstance(rule), InstanceStart::Refused);
  EXPECT_EQ(s.messages->texts(), QStringList{QStringLiteral(
                                     "您已经启动了一份<<澄心记考试中心>>。用Alt+Tab可以切换过去。如果您无法继续使用，"
                                     "请重新启动Windows后再试")});
  EXPECT_EQ(s.messages->shown[0].buttons, lexor::MsgButtons::Ok);
}

TEST(SingleInstance, SecondCopyBringsTheFirstForward) {
  auto& s = lexor::test::testServices();
  s.processes->running << kRule.program;
  QWidget window;
  // Hidden first, so only the beacon's answer can make it visible again.
  window.hide();
  RaiseBeacon beacon(window, kRule.window);
  ASSERT_TRUE(beacon.listening());
  EXPECT_EQ(startSingleInstance(kRule), InstanceStart::RaisedOther);
  EXPECT_TRUE(s.messages->shown.empty());
  QElapsedTimer t;
  t.start();
  while (!window.isVisible() && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace lexkit
