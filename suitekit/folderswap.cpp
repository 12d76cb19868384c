/*
 * Replaces a folder with a finished one using renames only. renameat2 swaps the two folders, or
 * moves work in without replacing anything when no folder existed. When that call fails with
 * EINVAL, the old folder is first renamed to a newly reserved aside name and the new folder is
 * moved in after it. The parent directory is then fsynced. g_noExchange skips renameat2 and goes
 * straight to the plain renames.
 */
#include "suitekit/folderswap.h"

#include "platform/files.h"
#include "platform/fileset.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace lexkit {

namespace {

// Atomic, so setting it on one thread while another reads it is well defined.
std::atomic<bool> g_noExchange{false};

bool renamePath(const QByteArray& from, const QByteArray& to) {
  lexor::faultPoint(lexor::FaultPoint::Rename);
  return ::rename(from.constData(), to.constData()) == 0;
}

void syncParent(const QString& dest) {
  // An fsync on the folder holding dest makes its changed directory entries durable; if the open
  // fails, the sync is skipped and the call still succeeds.
  const int fd = ::open(QFile::encodeName(QFileInfo(dest).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  lexor::faultPoint(lexor::FaultPoint::Sync);
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

QString asideName(const QString& dest) { return dest + QStringLiteral("~aside"); }

void setNoRenameExchangeForTesting(bool none) { g_noExchange = none; }

bool putFolderInPlace(const QString& work, const QString& dest, bool existed, QString* old) {
  const QByteArray from = QFile::encodeName(work), to = QFile::encodeName(dest);
  old->clear();
  bool exchanged = false;
  if (!g_noExchange) {
    lexor::faultPoint(lexor::FaultPoint::Rename);
    exchanged = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                            existed ? RENAME_EXCHANGE : RENAME_NOREPLACE) == 0;
    // Any failure except EINVAL returns with dest untouched. For example, RENAME_NOREPLACE fails
    // with EEXIST when a folder is at dest although existed was false.
    if (!exchanged && errno != EINVAL) return false;
  }
  if (exchanged) {
    // After an exchange, the old folder sits under the work name.
    if (existed) *old = work;
  } else if (!existed) {
    if (!renamePath(from, to)) return false;
  } else {
    // No exchange here: the old folder steps aside, under a name of its own,
    // so that the next run can tell it from a folder being built.
    const QString aside = lexor::makeScratchFolder(asideName(dest));
    const QByteArray asideBytes = QFile::encodeName(aside);
    // The scratch folder only reserves a name under asideName(dest); it is removed so that the
    // rename below can take that name.
    if (aside.isEmpty() || ::rmdir(asideBytes.constData()) != 0) return false;
    if (!renamePath(to, asideBytes)) return false;
    if (!renamePath(from, to)) {
      ::rename(asideBytes.constData(), to.constData());
      return false;
    }
    *old = aside;
  }
  // Reached only by the three paths that succeeded.
  syncParent(dest);
  return true;
}

}  // namespace lexkit
