// The mark of a user folder in use, when its file belongs to another user
// (a run as root made it in the learner's folder): the learner's programs
// still mark the folder, and the mark still keeps an upgrade out.
#include "suitekit/userfolderuse.h"

#include "platform/testsupport/otheruser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(UserFolderUse, AMarkFileTheLearnerCannotWriteStillMarksTheFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray folder = QFile::encodeName(dir.path());
  ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
  const QString mark = QDir(dir.path()).filePath(QString::fromLatin1(lexkit::kInUseFile));
  {
    QFile f(mark);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Root's file, readable by all; as no root, one its owner may not write.
  ASSERT_EQ(::chmod(QFile::encodeName(mark).constData(), ::geteuid() == 0 ? 0644 : 0444), 0);

  const int status = lexor::test::asUnprivilegedUser([&] {
    if (!lexkit::markUserFolderInUse(dir.path())) return 1;  // locked out as if an upgrade ran
    // The mark is a real one: an upgrade cannot claim the folder meanwhile.
    if (!lexkit::userFolderInUse(dir.path())) return 2;
    if (lexkit::UserFolderUse(dir.path(), lexkit::UserFolderUse::Mode::Alone).held()) return 3;
    lexkit::markUserFolderInUse(QString());
    return lexkit::UserFolderUse(dir.path(), lexkit::UserFolderUse::Mode::Alone).held() ? 0 : 4;
  });
  EXPECT_EQ(status, 0);
}

// A mark another user made (root, say, with umask 077), whatever its mode
// and whether that user's program still holds it, does not keep the learner
// out: the learner's programs put a mark of their own in its place, and that
// mark keeps the learner's own upgrader out as before.
TEST(UserFolderUse, AnotherUsersMarkOfAnyModeDoesNotLockTheLearnerOut) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second system user (run as root)";
  struct Row {
    const char* what;
    mode_t mode;
    int rootHolds;  // 0, LOCK_SH or LOCK_EX: root's own program still runs
  } rows[] = {
      {"mode 0600, nobody holds it", 0600, 0},
      {"mode 0600, root's upgrader holds it", 0600, LOCK_EX},
      {"mode 0644, root's upgrader holds it", 0644, LOCK_EX},
      {"mode 0644, root's main program holds it", 0644, LOCK_SH},
      {"mode 0000", 0000, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The learner's folder: the learner may make and rename names in it.
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), lexor::test::kNobody, lexor::test::kNobody), 0);
    const QByteArray mark = QFile::encodeName(QDir(dir.path()).filePath(QString::fromLatin1(lexkit::kInUseFile)));
    const int rootFd = ::open(mark.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(rootFd, 0);
    ASSERT_EQ(::fchmod(rootFd, r.mode), 0);
    if (r.rootHolds) ASSERT_EQ(::flock(rootFd, r.rootHolds | LOCK_NB), 0);

    const int status = lexor::test::asUnprivilegedUser([&] {
      if (!lexkit::markUserFolderInUse(dir.path())) return 1;  // "正在被学习记录升级程序使用"
      struct stat st {};
      if (::lstat(mark.constData(), &st) != 0 || st.st_uid != ::getuid()) return 2;  // the learner's own mark now
      // The learner's mark is a real one: the learner's upgrader keeps out.
      if (!lexkit::userFolderInUse(dir.path())) return 3;
      if (lexkit::UserFolderUse(dir.path(), lexkit::UserFolderUse::Mode::Alone).held()) return 4;
      lexkit::markUserFolderInUse(QString());
      if (lexkit::userFolderInUse(dir.path())) return 5;
      return lexkit::UserFolderUse(dir.path(), lexkit::UserFolderUse::Mode::Alone).held() ? 0 : 6;
    });
    ::close(rootFd);
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
