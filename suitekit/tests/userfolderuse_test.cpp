// The mark of a user folder in use, when its file belongs to another user
// (a run as root made it in the learner's folder): the learner's programs
// still mark the folder, and the mark still keeps an upgrade out.
#include "suitekit/userfolderuse.h"

#include "platform/testsupport/otheruser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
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

}  // namespace
