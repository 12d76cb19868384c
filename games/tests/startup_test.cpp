// The start of the games program up to its main window: the checks that end
// it with a message.
#include "engine/fixtures/bookfixture.h"
#include "games/gamestart.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Turns a UTF-8 literal into a QString, so the stored names and expected messages compare directly
// with what the services hold.
QString u(const char* s) { return QString::fromUtf8(s); }

// Each expected message is compared verbatim with the single text the program shows before it
// ends.
const char kNotBesideMain[] =
    "您没有把本软件和《澄心记》安装在同一个目录（文件夹）下，这将无法使用。请重新安装本软件到装有《澄心记》的文件夹下。";
const char kFolderProblem[] = "无法建立文件夹 /home/tom/.local/share/lexor2003";
const char kNoUser[] = "您必须先在《澄心记》中登记一个用户名，才能使用本软件。";

// Runs the start on the running QApplication. It returns 0 even when a check stops it, so the test
// judges the outcome by the messages collected.
QStringList startAndCollect(const QString& folderProblem) {
  const int code = lexgame::runGames(*qobject_cast<QApplication*>(QCoreApplication::instance()), folderProblem);
  EXPECT_EQ(code, 0);
  return lexor::test::testServices().messages->texts();
}

TEST(GamesStart, EndsWithItsMessageWhenItCannotRun) {
  struct Case {
    const char* what;
    bool bookFolder;
    const char* storedUser;  // nullptr: none stored
    const char* message;
    const char* folderProblem = "";
  } cases[] = {
      {"no book folder beside the program", false, "tester", kNotBesideMain},
      {"no user logged in", true, nullptr, kNoUser},
      {"the logged-in user has no folder", true, "nobody", kNoUser},
      {"the per-user program folder could not be made", true, "tester", kFolderProblem, kFolderProblem},
  };
  for (const Case& c : cases) {
    // Fresh services and a fresh program folder for each case, so messages and stored settings
    // never carry over from the case before.
    lexor::test::installTestServices();
    corvex::fixtures::ProgramFolder prog;
    // Removing the book folder stands for a program installed away from the main one.
    if (!c.bookFolder) QDir(prog.bookFolder()).removeRecursively();
    // With no stored name, or a name ("nobody") that has no folder, the same login message is
    // expected.
    if (c.storedUser) lexor::settings().set(u("lexor2003"), u("User"), u("name"), u(c.storedUser));
    const QString before = QDir::currentPath();
    EXPECT_EQ(startAndCollect(u(c.folderProblem)), QStringList{u(c.message)}) << c.what;
    // Only the folder case is checked for its icon: that message must be shown as an error.
    if (*c.folderProblem)
      EXPECT_EQ(lexor::test::testServices().messages->shown[0].icon, lexor::MsgIcon::Error);
    // Restores the working folder, so each case starts from the same one.
    QDir::setCurrent(before);
  }
}

}  // namespace
