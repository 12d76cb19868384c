// The folder lock held exclusively (a change from its read to its commit) or
// shared (a reader of a set of files), re-entrant in a thread, and as another
// process and another thread of this one see it.
#include "platform/files.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace lexor {
namespace {

using Mode = FolderLock::Mode;

// Whether another process gets the lock now, without waiting (flock(1): a
// process that shares nothing with this one).
bool otherProcessGets(const QString& folder, Mode mode) {
  const std::string file = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".lexor.lock"))).toStdString();
  const std::string command = std::string("flock -n ") + (mode == Mode::Shared ? "-s" : "-x") + " '" + file + "' true";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool otherThreadGets(const QString& folder, Mode mode) {
  bool got = false;
  std::thread([&] { got = FolderLock(folder, 100, mode).locked(); }).join();
  return got;
}

TEST(FolderLockModes, NestedHoldsAndWhatOthersGet) {
  test::TempCwd cwd;
  ASSERT_EQ(std::system("flock -V >/dev/null 2>&1"), 0) << "flock(1) of util-linux";
  struct Row {
    const char* what;
    Mode outer, inner;
    bool innerHeld;
    bool otherShared;  // another process gets it shared while both are held
  } rows[] = {
      {"a change calling a change", Mode::Exclusive, Mode::Exclusive, true, false},
      {"a change calling a reader", Mode::Exclusive, Mode::Shared, true, false},
      {"a reader calling a reader", Mode::Shared, Mode::Shared, true, true},
      {"a reader calling a change: refused at once, never upgraded", Mode::Shared, Mode::Exclusive, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    {
      const FolderLock outer(cwd.path(), 5000, r.outer);
      ASSERT_TRUE(outer.locked());
      EXPECT_TRUE(FolderLock::heldHere(cwd.path()));
      {
        QElapsedTimer clock;
        clock.start();
        const FolderLock inner(cwd.path(), 5000, r.inner);
        EXPECT_EQ(inner.locked(), r.innerHeld);
        EXPECT_LT(clock.elapsed(), 1000) << "no wait for its own lock";
        EXPECT_EQ(otherProcessGets(cwd.path(), Mode::Shared), r.otherShared);
        EXPECT_FALSE(otherProcessGets(cwd.path(), Mode::Exclusive));
      }
      // The outer hold outlives the inner one.
      EXPECT_TRUE(FolderLock::heldHere(cwd.path()));
      EXPECT_FALSE(otherProcessGets(cwd.path(), Mode::Exclusive));
      EXPECT_EQ(otherThreadGets(cwd.path(), Mode::Shared), r.otherShared) << "another thread is another holder";
      EXPECT_FALSE(otherThreadGets(cwd.path(), Mode::Exclusive));
    }
    EXPECT_FALSE(FolderLock::heldHere(cwd.path()));
    EXPECT_TRUE(otherProcessGets(cwd.path(), Mode::Exclusive));
    EXPECT_TRUE(otherThreadGets(cwd.path(), Mode::Exclusive));
  }
}

TEST(FolderLockModes, ASaveInsideAChangeIsMadeAndInsideAReaderRefused) {
  test::TempCwd cwd;
  const QString file = cwd.file(QStringLiteral("x.tag"));
  {
    const FolderLock change(cwd.path());
    ASSERT_TRUE(change.locked());
    const FolderLock save(cwd.path());  // what the save helper's callers take
    EXPECT_TRUE(save.locked() && saveFile(file, std::string_view("one")));
  }
  {
    const FolderLock reader(cwd.path(), 5000, Mode::Shared);
    ASSERT_TRUE(reader.locked());
    EXPECT_FALSE(FolderLock(cwd.path()).locked());
  }
  EXPECT_EQ(test::readBytes(file), "one");
}

}  // namespace
}  // namespace lexor
