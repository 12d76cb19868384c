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

// A set of many files has a journal of more than a megabyte: killed in the
// middle of its renames, the next reader reads the whole journal and
// finishes the set; cut short, such a journal is still never taken as whole.
TEST(FileSetJournal, AJournalOfAnySizeIsReadToItsEnd) {
  struct Case {
    const char* what;
    int files;
    int killAt;   // the rename the save ended at: the journal's is the first
    bool cutEnd;  // the journal loses its end line afterwards
    Recovery expected;
  } cases[] = {{"a small set, half renamed", 40, 22, false, Recovery::Forward},
               {"a journal over 1 MiB, half renamed", 2400, 1202, false, Recovery::Forward}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ProgramFolderCwd cwd;
    // Long names make a long journal: each line names a temporary and its target.
    auto name = [](int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')) + QString(200, QLatin1Char('r')); };
    for (int i = 0; i < c.files; ++i) ASSERT_TRUE(test::writeBytes(cwd.file(name(i)), "old"));
    const pid_t child = ::fork();
    if (child == 0) {
      killAtForTesting(FaultPoint::Rename, c.killAt);
      std::vector<std::string> bytes;
      std::vector<FileReplacement> set;
      bytes.reserve(static_cast<std::size_t>(c.files));
      for (int i = 0; i < c.files; ++i) {
        bytes.push_back("new " + std::to_string(i));
        set.push_back({cwd.file(name(i)), {reinterpret_cast<const std::uint8_t*>(bytes.back().data()), bytes.back().size()}});
      }
      replaceFiles(set);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QString journal = QDir(cwd.path()).filePath(QLatin1String(kJournalName));
    ASSERT_EQ(QFileInfo(journal).size() > (1 << 20), c.files > 1000);
    if (c.cutEnd) {
      QFile f(journal);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.resize(f.size() - 3));
    }
    EXPECT_EQ(recoverFolder(cwd.path()), c.expected);
    int fresh = 0, old = 0;
    for (int i = 0; i < c.files; ++i) {
      const std::string now = test::readBytes(cwd.file(name(i)));
      fresh += now == "new " + std::to_string(i) ? 1 : 0;
      old += now == "old" ? 1 : 0;
    }
    EXPECT_EQ(fresh, c.expected == Recovery::Forward ? c.files : 0);
    EXPECT_EQ(old, c.expected == Recovery::Forward ? 0 : c.files);
    EXPECT_EQ(hiddenFiles(cwd.path()), QStringList());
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

// A folder move (an upgraded user folder put in place) on a disk without an
// exchange sets the old folder aside first. Killed there, the cleaner of the
// program folder finishes the move or undoes it; it never removes a folder
// set aside while that may hold the only copy of a learner's records.
TEST(FileSetJournal, AFolderSetAsideIsPutBackOrReplacedNeverRemoved) {
  const pid_t gone = [] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  struct Case {
    const char* what;
    pid_t pid;
    bool built;       // the new folder, whole, still under its scratch name
    bool targetThere; // the second rename was done
    const char* expected;  // tom.ile/1b0.tag afterwards
    bool asideLeft;
  } cases[] = {
      {"cut between the renames: the new folder takes the place", gone, true, false, "new", false},
      {"cut between the renames, no new folder: the old one goes back", gone, false, false, "old", false},
      {"both renames done: the old folder goes, what the new lacks moves in", gone, false, true, "new", false},
      {"a living process's move is left alone", ::getppid(), true, false, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ProgramFolderCwd cwd;
    auto put = [](const QString& path, const std::string& bytes) {
      return QDir().mkpath(QFileInfo(path).absolutePath()) && test::writeBytes(path, bytes);
    };
    const QString aside = cwd.file(QStringLiteral(".tom.ile~aside~save.%1.AbC123").arg(c.pid));
    ASSERT_TRUE(put(aside + QStringLiteral("/1b0.tag"), "old"));
    ASSERT_TRUE(put(aside + QStringLiteral("/mine/words.txt"), "the learner's own"));
    if (c.built) {
      const QString built = cwd.file(QStringLiteral(".tom.ile~save.%1.XyZ789").arg(c.pid));
      ASSERT_TRUE(put(built + QStringLiteral("/1b0.tag"), "new"));
      ASSERT_TRUE(put(built + QStringLiteral("/mine/words.txt"), "the learner's own"));
    }
    if (c.targetThere) ASSERT_TRUE(put(cwd.file(QStringLiteral("tom.ile/1b0.tag")), "new"));
    removeStaleSaveFiles(cwd.path());
    EXPECT_EQ(QFileInfo::exists(aside), c.asideLeft);
    if (!c.expected) {
      EXPECT_FALSE(QFileInfo::exists(cwd.file(QStringLiteral("tom.ile"))));
      continue;
    }
    EXPECT_EQ(test::readBytes(cwd.file(QStringLiteral("tom.ile/1b0.tag"))), c.expected);
    EXPECT_EQ(test::readBytes(cwd.file(QStringLiteral("tom.ile/mine/words.txt"))), "the learner's own");
    EXPECT_EQ(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral("~save.")),
              QStringList());
  }
}

}  // namespace
