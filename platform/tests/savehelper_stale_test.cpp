// Saves killed midway: the file is always the whole old or the whole new
// content, and the temporary files they leave are removed by the next save of
// the same target, never while their writer may still be writing them.
#include "platform/files.h"
#include "platform/testsupport/killpoints.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace lexor;
using lexor::test::TempCwd;

namespace {

QStringList tempFiles(const QString& folder) {
  QStringList out;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (isSaveTempName(name)) out << name;
  return out;
}

// A file named as a save of target by process pid would name it.
QString fakeTemp(const QString& folder, const QString& target, pid_t pid, const char* tail = "AbC123") {
  const QString path = QDir(folder).filePath(QStringLiteral(".%1~save.%2.%3").arg(target).arg(pid).arg(QLatin1String(tail)));
  test::writeBytes(path, "partial");
  return path;
}

pid_t deadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(SaveHelperKilled, FileIsWholeOldOrWholeNewAndNextSaveLeavesNoTemporary) {
  test::ProgramFolderCwd cwd;
  const QString target = cwd.file(QStringLiteral("book.tag"));
  // Sizes that take several writes, so that kills land inside them.
  const std::string a(96 * 1024, 'a'), b(160 * 1024, 'b');
  ASSERT_TRUE(saveFile(target, std::string_view(a)));
  std::mt19937 rng(16);
  int leftBehind = 0;
  for (int trial = 0; trial < 200; ++trial) {
    // The child says when it begins saving: on a loaded machine it may not
    // run at all within the few milliseconds before the kill.
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(started[0]);
      const char go = 1;
      if (::write(started[1], &go, 1) != 1) ::_exit(1);
      for (int i = 0; i < 100000; ++i) saveFile(target, std::string_view(i % 2 ? a : b));
      ::_exit(0);
    }
    ::close(started[1]);
    char go = 0;
    ASSERT_EQ(::read(started[0], &go, 1), 1);
    ::close(started[0]);
    ::usleep(static_cast<useconds_t>(rng() % 6000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string now = test::readBytes(target);
    ASSERT_TRUE(now == a || now == b) << "trial " << trial << ": a torn file of " << now.size() << " bytes";
    leftBehind += static_cast<int>(tempFiles(cwd.path()).size());
    ASSERT_TRUE(saveFile(target, std::string_view(now == a ? b : a)));
    ASSERT_EQ(tempFiles(cwd.path()), QStringList()) << "trial " << trial;
  }
  // Not a requirement, but the test shows nothing when no kill ever hit a save.
  EXPECT_GT(leftBehind, 0);
}

TEST(SaveHelperKilled, OnlyTemporariesWithoutALivingWriterAreRemoved) {
  test::ProgramFolderCwd cwd;
  const QString folder = cwd.path();
  const QString target = cwd.file(QStringLiteral("note0.tag"));
  const pid_t dead = deadPid();
  const QString staleOwn = fakeTemp(folder, QStringLiteral("note0.tag"), dead);
  const QString staleOther = fakeTemp(folder, QStringLiteral("card0"), dead);
  const QString living = fakeTemp(folder, QStringLiteral("note0.tag"), ::getppid());  // a process that lives
  const QString lookalike = QDir(folder).filePath(QStringLiteral(".note0.tag~save.12.x"));  // not one of ours
  test::writeBytes(lookalike, "user file");

  // A save of this process still being written.
  AtomicFile open(target);
  ASSERT_TRUE(open.open());
  ASSERT_TRUE(open.write(std::string_view("first")));

  ASSERT_TRUE(saveFile(target, std::string_view("second")));
  EXPECT_FALSE(QFile::exists(staleOwn)) << "same target, writer gone";
  EXPECT_TRUE(QFile::exists(staleOther)) << "another target waits for its own next save";
  EXPECT_TRUE(QFile::exists(living));
  EXPECT_TRUE(QFile::exists(lookalike));
  ASSERT_TRUE(open.commit()) << "the save still being written was left alone";
  EXPECT_EQ(test::readBytes(target), "first");

  // Opening a user folder removes every stale one.
  EXPECT_EQ(removeStaleSaveFiles(folder), 1);
  EXPECT_FALSE(QFile::exists(staleOther));
  EXPECT_TRUE(QFile::exists(living));
  EXPECT_TRUE(QFile::exists(lookalike));
}

TEST(SaveHelperKilled, CleaningWaitsForTheFolderLockOfAnotherWriter) {
  test::ProgramFolderCwd cwd;
  const QString stale = fakeTemp(cwd.path(), QStringLiteral("x.pag"), deadPid());
  {
    // Another program saving in the folder holds its lock: nothing is removed now.
    const test::FolderLockHolder holder(cwd.path());
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(removeStaleSaveFiles(cwd.path()), 0);
    EXPECT_TRUE(QFile::exists(stale));
  }
  {
    FolderLock mine(cwd.path());  // held by this process: saves inside it clean
    ASSERT_TRUE(saveFile(cwd.file(QStringLiteral("x.pag")), std::string_view("p")));
  }
  EXPECT_FALSE(QFile::exists(stale));
}

}  // namespace
