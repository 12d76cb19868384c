/*
 * Tests start-up and login. StartProgram shows the splash form. Leaving the splash either logs in
 * the saved user whose folder exists, or opens the login window, where OK creates or opens a user
 * folder. A successful login makes that folder the current directory, marks it in use and shows
 * the main window. beforeStart() resets forms, the current directory and registered processes, so
 * every row of a table starts alike. The tests check the globals, several settings sections, the
 * current directory and which windows are visible.
 */
#include "shellfixture.h"

#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/faceform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/mainform.h"
#include "main/shell/registerform.h"
#include "main/shell/shellforms.h"
#include "main/shell/startprogram.h"
#include "main/shell/userlogin.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace lexmain::test {
namespace {

class Login : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Every test starts the program, and start() asserts that StartProgram succeeds, so the
    // program folder is built first.
    makeProgramFolder({.soundFiles = true});
  }
  void start() {
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(forms().face);
  }
  void makeUser(const QString& folder) { QDir(home()).mkpath(folder); }
  // Back to before the program started, for the next row of a table.
  void beforeStart() {
    unloadAllForms();
    settle();
    QDir::setCurrent(home());
    // Cleared so that each start() finds no processes registered by an earlier row.
    svc->processes->registered.clear();
  }
  RegisterForm& loginWindow() { return *forms().registerForm; }
  void typeAndOk(const QString& name) {
    loginWindow().cbNameList->setEditText(name);
    loginWindow().btOK->click();
  }
  QString userCaption() const { return forms().main ? forms().main->lbUser->text() : QString(); }
  QString cwd() const { return QDir::currentPath(); }
  // The home path is resolved through canonicalPath so it compares equal to QDir::currentPath,
  // which returns a resolved path, even when the temporary folder lies behind a symlink.
  QString inHome(const QString& rel) const { return QDir(QDir(home()).canonicalPath()).filePath(rel); }
};

TEST_F(Login, SplashLogsInTheSavedUserWhoseFolderExists) {
  struct Case {
    QString stored;
    QString folder;
  };
  // The rows vary trailing spaces in the saved name and letter case between the saved name and the
  // folder. Each must still find the folder. UserDir keeps the folder's own spelling, while the
  // caption shows the saved text as stored.
  const Case cases[] = {{"tom", "tom.ile"}, {"tom  ", "tom.ile"}, {"Tom", "TOM.ILE"}, {"tom", "Tom.Ile"}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.stored + "|" + c.folder).toStdString());
    unloadAllForms();
    settle();
    svc->processes->registered.clear();
    // Removes the previous row's folder, since rmdir deletes only empty folders. Only this row's
    // spelling of the folder then exists.
    QDir(home()).rmdir(QStringLiteral("tom.ile"));
    makeUser(c.folder);
    setSetting("lexor2003", "User", "name", c.stored);
    start();
    forms().face->LeaveSplash();
    settle();
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MainForm")});
    EXPECT_EQ(userCaption(), QStringLiteral("用户：") + c.stored);
    EXPECT_EQ(globals().UserDir, c.folder);
    EXPECT_EQ(cwd(), inHome(c.folder));
    EXPECT_TRUE(lexkit::userFolderInUse(inHome(c.folder))) << "no upgrade while the user is logged in";
    // The in-use mark is dropped and its file deleted. This leaves the folder empty, so the rmdir
    // below can remove it before the next row.
    lexkit::markUserFolderInUse(QString());
    QFile::remove(inHome(c.folder + "/" + lexkit::kInUseFile));
    QDir(home()).rmdir(c.folder);
  }
}

// While an upgrade writes into a user folder (the upgrader holds it alone),
// neither the saved user at start-up nor a name typed at login logs that
// user in: the learner is told and the login window stays.
TEST_F(Login, AUserFolderBeingUpgradedIsNotLoggedIn) {
  struct Case {
    const char* name;
    bool typed;      // logged in through the login window, else the saved user at start-up
    bool upgrading;  // the upgrader holds the folder alone
  } cases[] = {
      {"saved user, folder free", false, false},
      {"saved user, folder being upgraded", false, true},
      {"typed name, folder free", true, false},
      {"typed name, folder being upgraded", true, true},
  };
  const QString busy = QStringLiteral("用户“tom”的学习记录正在被学习记录升级程序使用。请等升级完成后再试。");
  makeUser("tom.ile");
  makeUser("bob.ile");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    beforeStart();
    lexkit::markUserFolderInUse(QString());
    svc->messages->shown.clear();
    globals().UserDir.clear();
    // Typed rows save the value these tests call the none marker. The splash then opens the login
    // window, where tom is typed.
    setSetting("lexor2003", "User", "name", c.typed ? QStringLiteral("230026") : QStringLiteral("tom"));
    // A default UserFolderUse holds nothing. Only upgrading rows take tom.ile alone, acting as the
    // upgrader.
    lexkit::UserFolderUse upgrade;
    if (c.upgrading) upgrade = lexkit::UserFolderUse(inHome("tom.ile"), lexkit::UserFolderUse::Mode::Alone);
    ASSERT_EQ(upgrade.held(), c.upgrading);
    start();
    forms().face->LeaveSplash();
    settle();
    if (c.typed) typeAndOk(QStringLiteral("tom"));
    settle();
    EXPECT_EQ(svc->messages->texts().contains(busy), c.upgrading);
    if (c.upgrading) {
      EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("RegisterForm")});
      EXPECT_TRUE(globals().UserDir.isEmpty());
      EXPECT_EQ(cwd(), QDir(home()).canonicalPath());
      // After the hold is released, no mark may remain. This shows the refused login did not mark
      // the folder itself.
      upgrade.release();
      EXPECT_FALSE(lexkit::userFolderInUse(inHome("tom.ile"))) << "no mark left behind";
    } else {
      EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MainForm")});
      EXPECT_EQ(cwd(), inHome("tom.ile"));
      EXPECT_TRUE(lexkit::userFolderInUse(inHome("tom.ile")));
    }
  }
  // Clears the in-use mark left by a row that did log in, so later tests start with no folder
  // marked.
  lexkit::markUserFolderInUse(QString());
}

TEST_F(Login, SplashOpensTheLoginWindowWithoutAUsableSavedUser) {
  struct Case {
    const char* name;
    QString stored;  // null: no setting
  };
  const Case cases[] = {{"no setting", QString()}, {"folder missing", "ann"}, {"none marker", "230026"},
                        {"invalid name", "../tom"}};
  makeUser("tom.ile");
  makeUser("bob.ile");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    beforeStart();
    if (!c.stored.isNull()) setSetting("lexor2003", "User", "name", c.stored);
    start();
    forms().face->LeaveSplash();
    settle();
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("RegisterForm")});
    EXPECT_EQ(globals().FirstLogin, -1);
    EXPECT_TRUE(globals().UserDir.isEmpty());
    // With no usable saved user, the list preselects its first entry, and bob sorts before tom.
    EXPECT_EQ(loginWindow().cbNameList->currentText(), QStringLiteral("bob"));  // first listed
  }
}

// Whether a face is registered for the process as an application font (their
// ids count up from 0, removed ones are reused).
bool applicationFaceRegistered(const QString& family) {
  // Only ids 0 to 63 are probed, which covers the few faces a test registers.
  for (int id = 0; id < 64; ++id)
    if (QFontDatabase::applicationFontFamilies(id).contains(family)) return true;
  return false;
}

// The program's faces of font/ are registered after the splash, away from
// the start-up: every window opened from the first window after the splash,
// through an area command or at once, must still find them.
TEST_F(Login, TheProgramFacesAreThereForEveryWindowAfterTheSplash) {
  // A system face is copied into the program's font folder under the file name the program loads.
  // The test is skipped where that face is absent.
  const QString face = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!QFile::exists(face)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  ASSERT_TRUE(QFile::copy(face, homeFile(QStringLiteral("font/Qelktprn.ttf"))));
  const QString family = QStringLiteral("DejaVu Sans");
  struct Case {
    const char* name;
    const char* stored;  // the saved user; the login window without one
    bool atOnce;         // the window opened before the event loop runs again
  };
  const Case cases[] = {{"main window, area command", "tom", false},
                        {"main window, at once", "tom", true},
                        {"login window, area command", nullptr, false}};
  makeUser("tom.ile");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    beforeStart();
    setSetting("lexor2003", "User", "name", c.stored ? QString::fromLatin1(c.stored) : QString());
    start();
    // Checked after start() but before the splash is left: the faces must not be registered yet,
    // and an earlier row's registration must already be gone.
    EXPECT_FALSE(applicationFaceRegistered(family)) << "left from an earlier run";
    forms().face->LeaveSplash();
    // At-once rows do not run the event loop. The probe command then runs before any queued work
    // from leaving the splash.
    if (!c.atOnce) settle();
    bool found = false;
    registerAreaCommand(QStringLiteral("FaceProbe"), [&] { found = applicationFaceRegistered(family); });
    ASSERT_TRUE(runAreaCommand(QStringLiteral("FaceProbe")));
    clearAreaCommands();
    EXPECT_TRUE(found);
    // Unregistering the faces here lets the next row's first check hold.
    removeProgramFonts();
    EXPECT_FALSE(applicationFaceRegistered(family));
  }
}

TEST_F(Login, AKeyOrAClickOrTheFortyFifthTickLeavesTheSplashOnce) {
  start();
  FaceForm& face = *forms().face;
  // The timer ticks every 100 ms. The 45th tick, about 4.5 seconds in, leaves the splash, so 44
  // ticks must not.
  EXPECT_EQ(face.Timer1->interval(), 100);
  EXPECT_TRUE(face.Timer1->isActive());
  // Invoking timeout by hand emits the signal at once, so no real time passes.
  for (int tick = 1; tick <= 44; ++tick) QMetaObject::invokeMethod(face.Timer1, "timeout");
  EXPECT_EQ(face.ticks(), 44);
  EXPECT_FALSE(forms().registerForm);
  QMetaObject::invokeMethod(face.Timer1, "timeout");
  EXPECT_TRUE(forms().registerForm);

  unloadAllForms();
  settle();
  svc->processes->registered.clear();
  start();
  FaceForm& face2 = *forms().face;
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QApplication::sendEvent(&face2, &key);
  EXPECT_FALSE(face2.Timer1->isActive());
  RegisterForm* first = forms().registerForm;
  ASSERT_TRUE(first);
  // A second call must reuse the login window already made, not build another.
  face2.LeaveSplash();  // a late key or tick changes nothing
  EXPECT_EQ(forms().registerForm.data(), first);

  unloadAllForms();
  settle();
  svc->processes->registered.clear();
  start();
  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // A mouse release on the picture leaves the splash just as a key does.
  QApplication::sendEvent(forms().face->Picture1, &click);
  settle();
  EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("RegisterForm")});
}

TEST_F(Login, ANewUserGetsAFolderWithEmptyRecordsAndIsRemembered) {
  start();
  forms().face->LeaveSplash();
  // Leading spaces are trimmed, so the folder is ann.ile.
  typeAndOk(QStringLiteral("  ann"));
  settle();

  EXPECT_TRUE(svc->messages->texts().isEmpty()) << svc->messages->texts().join('|').toStdString();
  EXPECT_EQ(globals().UserDir, QStringLiteral("ann.ile"));
  EXPECT_EQ(cwd(), inHome("ann.ile"));
  // A new folder gets nine card boxes (card0 to card8), thirteen note books (note0.lib to
  // note12.lib) and the card, class and root databases.
  for (int box = 0; box <= 8; ++box) EXPECT_TRUE(QFile::exists(inHome(QStringLiteral("ann.ile/card%1").arg(box))));
  EXPECT_TRUE(QFile::exists(inHome("ann.ile/card.lib")));
  for (int n = 0; n <= 12; ++n) EXPECT_TRUE(QFile::exists(inHome(QStringLiteral("ann.ile/note%1.lib").arg(n))));
  EXPECT_TRUE(QFile::exists(inHome("ann.ile/flc.mdb")));
  EXPECT_TRUE(QFile::exists(inHome("ann.ile/rvkroot1.mdb")));
  EXPECT_EQ(setting("lexor2003", "User", "name"), QStringLiteral("ann"));
  // The name is saved under both registry-style sections and in the ini file, where lexor4.ini
  // must exist in the settings folder.
  EXPECT_EQ(setting("lexor2000", "User", "name"), QStringLiteral("ann"));
  EXPECT_EQ(setting("lexor2003", "ann.ile", "usingcard"), QStringLiteral("no"));
  EXPECT_EQ(setting("lexor2003", "ann.ile", "note11inuse"), QStringLiteral("no"));
  lexor::IniSettings ini(lexor::settingsFolder());
  EXPECT_EQ(ini.get("lexor4", "user", "name"), QStringLiteral("ann"));
  EXPECT_EQ(ini.get("lexor4", "ann.ile", "note2inuse"), QStringLiteral("no"));
  EXPECT_TRUE(QFile::exists(QDir(lexor::settingsFolder()).filePath("lexor4.ini")));
  EXPECT_EQ(globals().LastUserName, QStringLiteral("ann"));
  // A new user starts at book class 1, book 0.
  EXPECT_EQ(globals().CurBookClassIdx, 1);
  EXPECT_EQ(globals().CurBookIdx, 0);
  EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MainForm")});
  EXPECT_EQ(userCaption(), QStringLiteral("用户：ann"));
}

TEST_F(Login, AnExistingUserTypedInAnotherCaseKeepsTheRecords) {
  makeUser("tom.ile");
  lexor::test::writeBytes(homeFile("tom.ile/card0"), "keep");
  // The stored class index 2.6 must come back as 3, and the book index 4 as stored.
  setSetting("lexor2003", "tom.ile", "BookClassIdx", "2.6");
  setSetting("lexor2003", "tom.ile", "BookIdx", "4");
  start();
  forms().face->LeaveSplash();
  // "TOM " is trimmed and matched to tom.ile regardless of case. No second folder is made, the
  // records stay, and the saved name takes the folder's spelling, "tom".
  typeAndOk(QStringLiteral("TOM "));
  settle();
  EXPECT_EQ(QDir(home()).entryList({"*.ile"}, QDir::Dirs, QDir::Name), QStringList{"tom.ile"});
  EXPECT_EQ(lexor::test::readBytes(homeFile("tom.ile/card0")), "keep");
  EXPECT_EQ(globals().UserDir, QStringLiteral("tom.ile"));
  EXPECT_EQ(setting("lexor2003", "User", "name"), QStringLiteral("tom"));
  EXPECT_EQ(globals().CurBookClassIdx, 3);
  EXPECT_EQ(globals().CurBookIdx, 4);
}

TEST_F(Login, NamesThatCannotBeAUserFolderAreRefused) {
  struct Case {
    QString typed;
    QString message;  // empty: the validator's own message
  };
  // Empty and blank names get the name-missing message. The other rows fail the validator, whose
  // own text is not pinned here. Every row must warn exactly once.
  const Case cases[] = {{"", QString::fromUtf8(kMsgNameMissing)},
                        {"   ", QString::fromUtf8(kMsgNameMissing)},
                        {"a/b", QString()},
                        {"..", QString()},
                        {"x*", QString()}};
  start();
  forms().face->LeaveSplash();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    svc->messages->shown.clear();
    typeAndOk(c.typed);
    ASSERT_EQ(svc->messages->shown.size(), 1u);
    EXPECT_EQ(svc->messages->shown[0].icon, lexor::MsgIcon::Warning);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(svc->messages->shown[0].text, c.message);
    }
    EXPECT_TRUE(forms().registerForm);
    EXPECT_FALSE(forms().main);
  }
  EXPECT_TRUE(QDir(home()).entryList({"*.ile"}, QDir::Dirs | QDir::Files).isEmpty());
  EXPECT_EQ(setting("lexor2003", "User", "name"), QStringLiteral("<none>"));
}

TEST_F(Login, TheNameBoxStopsAtTwentyFiveCharacters) {
  start();
  forms().face->LeaveSplash();
  QLineEdit* box = loginWindow().cbNameList->lineEdit();
  box->clear();
  // Thirty keys are typed, but the box keeps only the first 25.
  for (int i = 0; i < 30; ++i) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    QApplication::sendEvent(box, &key);
  }
  EXPECT_EQ(box->text(), QString(25, QLatin1Char('n')));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
  settle();
  EXPECT_TRUE(svc->messages->shown.empty());
  // A name of the full 25 characters is accepted without any message and becomes its folder name.
  EXPECT_EQ(globals().UserDir, QString(25, QLatin1Char('n')) + QStringLiteral(".ile"));
}

TEST_F(Login, EnterInTheNameBoxActsAsOk) {
  start();
  forms().face->LeaveSplash();
  loginWindow().cbNameList->setEditText(QStringLiteral("eve"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(loginWindow().cbNameList->lineEdit(), &enter);
  settle();
  EXPECT_EQ(globals().UserDir, QStringLiteral("eve.ile"));
  EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MainForm")});
}

TEST_F(Login, TheListShowsUserFoldersAndPreselectsTheLastUser) {
  // notes.txt is a folder without the .ile suffix, and file.ile is a file. Neither is listed. The
  // folders are shown without the suffix, in case-insensitive order.
  for (const char* f : {"b.ile", "A.ILE", "j.smith.ile", "notes.txt"}) makeUser(QString::fromLatin1(f));
  lexor::test::writeBytes(homeFile("file.ile"), "not a folder");
  start();
  // Set after start() but before the form is built, so the form's preselection can use it.
  globals().LastUserName = QStringLiteral("b");
  RegisterForm form;
  QStringList names;
  for (int i = 0; i < form.cbNameList->count(); ++i) names << form.cbNameList->itemText(i);
  EXPECT_EQ(names, (QStringList{"A", "b", "j.smith"}));
  EXPECT_EQ(form.cbNameList->currentText(), QStringLiteral("b"));
}

TEST_F(Login, CancellingTheFirstLoginEndsTheProgram) {
  start();
  forms().face->LeaveSplash();
  ASSERT_TRUE(globals().WordDict.isOpen());
  // Cancelling the first login closes every window and both dictionaries.
  loginWindow().btCancel->click();
  settle();
  EXPECT_TRUE(visibleWindows().isEmpty());
  EXPECT_FALSE(forms().blank);
  EXPECT_FALSE(forms().registerForm);
  EXPECT_FALSE(globals().WordDict.isOpen());
  EXPECT_FALSE(globals().PhraseDict.isOpen());
}

TEST_F(Login, ChangeOfUserCancelledKeepsThePreviousUser) {
  makeUser("tom.ile");
  start();
  LexorGlobals& g = globals();
  loadForm(forms().main).lbUser->setText(QStringLiteral("用户：tom"));
  // As the main window's change of user leaves things.
  g.FirstLogin = 0;
  g.PrevUserDir = QStringLiteral("tom.ile");
  g.UserDir.clear();
  QDir::setCurrent(home());
  RegisterForm form;
  form.cbNameList->setEditText(QStringLiteral("zed"));
  // Cancel returns to the previous user's folder and marks it in use again. It creates no folder
  // for the typed name and leaves the caption unchanged.
  form.btCancel->click();
  EXPECT_EQ(g.UserDir, QStringLiteral("tom.ile"));
  EXPECT_EQ(cwd(), inHome("tom.ile"));
  EXPECT_TRUE(lexkit::userFolderInUse(inHome("tom.ile")));
  EXPECT_FALSE(QDir(home()).exists("zed.ile"));
  EXPECT_EQ(userCaption(), QStringLiteral("用户：tom"));
}

TEST_F(Login, ChangeOfUserConfirmedRenamesTheMainWindowOnly) {
  makeUser("tom.ile");
  start();
  LexorGlobals& g = globals();
  g.FirstLogin = 0;
  g.PrevUserDir = QStringLiteral("tom.ile");
  QDir::setCurrent(home());
  MainForm& main = loadForm(forms().main);
  RegisterForm form;
  form.cbNameList->setEditText(QStringLiteral("zed"));
  // OK switches to the new user and renames the main window's caption, but does not show the main
  // window.
  form.btOK->click();
  EXPECT_EQ(g.UserDir, QStringLiteral("zed.ile"));
  EXPECT_TRUE(lexkit::userFolderInUse(inHome("zed.ile")));
  EXPECT_EQ(main.lbUser->text(), QStringLiteral("用户：zed"));
  EXPECT_FALSE(main.isVisible());
}

}  // namespace
}  // namespace lexmain::test
