// Sets of files replaced as one transaction: the journal a killed save leaves
// is finished forward or back by the next reader of the folder, its
// temporaries are never taken for stale, and a living writer is waited for.
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/testsupport/killpoints.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lexor;
using lexor::test::TempCwd;

namespace {

const std::string kOldA = "old a", kOldB = "old bb", kNewA(70000, 'A'), kNewB = "new b";

// Saves a.rec and b.rec together in a child ended at its n-th rename (the
// first rename puts the journal in place).
void killedSave(const QString& folder, int n) {
  const pid_t child = ::fork();
  if (child == 0) {
    killAtForTesting(FaultPoint::Rename, n);
    const std::string a = kNewA, b = kNewB;
    const FileReplacement set[] = {
        {QDir(folder).filePath("a.rec"), {reinterpret_cast<const std::uint8_t*>(a.data()), a.size()}},
        {QDir(folder).filePath("b.rec"), {reinterpret_cast<const std::uint8_t*>(b.data()), b.size()}}};
    replaceFiles(set);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "rename " << n << " was never reached";
}

QStringList hiddenFiles(const QString& folder) {
  QStringList out;
  for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    if (f.startsWith(QLatin1Char('.')) && f != QLatin1String(".lexor.lock")) out << f;
  return out;
}

TEST(FileSetJournal, FinishedForwardOrBackByTheNextReader) {
  struct Case {
    const char* what;
    int killAt;                                   // rename at which the save ended
    std::function<void(const QString&)> damage;   // done to the folder afterwards
    Recovery expected;
    bool isNew;
  };
  const Case cases[] = {
      {"journal written, nothing renamed", 2, {}, Recovery::Forward, true},
      {"one of two renamed", 3, {}, Recovery::Forward, true},
      {"killed before the journal", 1, {}, Recovery::Nothing, false},
      {"a named temporary cut short",
       2,
       [](const QString& folder) {
         const auto temps = journalTemps(QFile::encodeName(folder).toStdString());
         ASSERT_EQ(temps.size(), 2u);
         QFile f(QDir(folder).filePath(QString::fromStdString(temps[0])));
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         ASSERT_TRUE(f.resize(100));
       },
       Recovery::Back, false},
      {"a journal without its end",
       2,
       [](const QString& folder) {
         QFile f(QDir(folder).filePath(QLatin1String(kJournalName)));
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         ASSERT_TRUE(f.resize(f.size() - 3));
       },
       Recovery::Back, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ProgramFolderCwd cwd;
    ASSERT_TRUE(test::writeBytes(cwd.file("a.rec"), kOldA));
    ASSERT_TRUE(test::writeBytes(cwd.file("b.rec"), kOldB));
    killedSave(cwd.path(), c.killAt);
    if (c.damage) c.damage(cwd.path());
    // Stale cleaning alone never removes what a whole journal names.
    if (!journalTemps(QFile::encodeName(cwd.path()).toStdString()).empty()) {
      const QStringList left = hiddenFiles(cwd.path());
      EXPECT_EQ(removeStaleSaveFiles(cwd.path()), 0);
      EXPECT_EQ(hiddenFiles(cwd.path()), left);
    }
    EXPECT_EQ(recoverFolder(cwd.path()), c.expected);
    EXPECT_EQ(test::readBytes(cwd.file("a.rec")), c.isNew ? kNewA : kOldA);
    EXPECT_EQ(test::readBytes(cwd.file("b.rec")), c.isNew ? kNewB : kOldB);
    EXPECT_EQ(hiddenFiles(cwd.path()), QStringList());
    EXPECT_EQ(recoverFolder(cwd.path()), Recovery::Nothing);
  }
}

TEST(FileSetJournal, ReadingAFileFinishesTheJournalOfItsFolderFirst) {
  test::ProgramFolderCwd cwd;
  ASSERT_TRUE(test::writeBytes(cwd.file("a.rec"), kOldA));
  ASSERT_TRUE(test::writeBytes(cwd.file("b.rec"), kOldB));
  ASSERT_EQ(readFile(cwd.file("b.rec")).data.size(), kOldB.size());  // the folder seen once already
  killedSave(cwd.path(), 3);
  EXPECT_EQ(test::readBytes(cwd.file("b.rec")), kOldB) << "the kill came between the two renames";
  const ReadResult b = readFile(cwd.file("b.rec"));
  EXPECT_EQ(std::string(b.data.begin(), b.data.end()), kNewB);
  EXPECT_EQ(hiddenFiles(cwd.path()), QStringList());
}

// A long-running program reads in many folders (one made for every upgrade,
// import or test): what the reader remembers of them stays bounded, and a
// folder it has forgotten is still finished before it is read.
TEST(FileSetJournal, WhatReadersRememberOfFoldersStaysBounded) {
  test::ProgramFolderCwd cwd;
  ASSERT_TRUE(test::writeBytes(cwd.file("a.rec"), kOldA));
  ASSERT_TRUE(test::writeBytes(cwd.file("b.rec"), kOldB));
  ASSERT_TRUE(readFile(cwd.file("b.rec")));
  const std::size_t before = preparedFolderCountForTesting();
  for (int i = 0; i < 400; ++i) {
    const QString folder = cwd.file(QStringLiteral("f%1").arg(i));
    ASSERT_TRUE(QDir().mkpath(folder) && test::writeBytes(QDir(folder).filePath("x.rec"), "x"));
    ASSERT_TRUE(readFile(QDir(folder).filePath("x.rec")));
    if (i % 2) QDir(folder).removeRecursively();  // gone or kept, both are forgotten in time
  }
  EXPECT_LE(preparedFolderCountForTesting(), std::max<std::size_t>(before, 200));
  killedSave(cwd.path(), 3);
  const ReadResult b = readFile(cwd.file("b.rec"));
  EXPECT_EQ(std::string(b.data.begin(), b.data.end()), kNewB);
  EXPECT_EQ(hiddenFiles(cwd.path()), QStringList());
}

TEST(FileSetJournal, ALivingWriterIsLeftToFinishItsOwnJournal) {
  test::ProgramFolderCwd cwd;
  ASSERT_TRUE(test::writeBytes(cwd.file("a.rec"), kOldA));
  ASSERT_TRUE(test::writeBytes(cwd.file("b.rec"), kOldB));
  killedSave(cwd.path(), 2);
  {
    const test::FolderLockHolder holder(cwd.path());
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(recoverFolder(cwd.path()), Recovery::Busy);
    EXPECT_TRUE(QFile::exists(cwd.file(QLatin1String(kJournalName))));
  }
  EXPECT_EQ(recoverFolder(cwd.path()), Recovery::Forward);
  EXPECT_EQ(test::readBytes(cwd.file("a.rec")), kNewA);
}

TEST(FileSetJournal, ScratchFoldersAreRemovedOnlyWhenTheirProcessIsGone) {
  test::ProgramFolderCwd cwd;
  const pid_t gone = [] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  const QString own = makeScratchFolder(cwd.file("tom.ile"));
  ASSERT_FALSE(own.isEmpty());
  ASSERT_TRUE(test::writeBytes(QDir(own).filePath("1b0.tag"), "being built"));
  struct Case {
    pid_t pid;
    bool removed;
  } cases[] = {{gone, true}, {::getppid(), false}};
  QStringList made;
  for (const Case& c : cases) {
    made << cwd.file(QStringLiteral(".tom.ile~save.%1.AbC123").arg(c.pid));
    ASSERT_TRUE(QDir().mkpath(made.back() + QStringLiteral("/sub")));
  }
  EXPECT_EQ(removeStaleSaveFiles(cwd.path()), 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(QFileInfo::exists(made[i]), !cases[i].removed) << i;
  EXPECT_TRUE(QFileInfo::exists(QDir(own).filePath("1b0.tag"))) << "this process is still building it";
}

}  // namespace
