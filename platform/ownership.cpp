/*
 * Checks that a user folder found by name belongs to the effective user, following a link only
 * when this user made it and it leads to a folder of this user, and records that folder's device
 * and inode. enterCheckedFolder then changes into it and compares those numbers with what it
 * reached, so a folder swapped after the check is not used. Each refusal carries a message naming
 * the owner.
 */
#include "ownership.h"

#include "files_internal.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexor {

namespace {

// The system user's name as a learner knows it, else the number.
QString userName(uid_t uid) {
  if (const struct passwd* pw = ::getpwuid(uid); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return QString::number(uid);
}

QString shown(const QString& folder, const QString& name) { return QDir::toNativeSeparators(QDir(folder).filePath(name)); }

}  // namespace

CheckedFolder checkUserFolder(const QString& folder, const QString& name) {
  CheckedFolder out;
  const QByteArray path = QFile::encodeName(QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(name));
  struct stat entry {};
  // A name lstat cannot read gives an empty result, no problem and no identity, which
  // enterCheckedFolder refuses.
  if (::lstat(path.constData(), &entry) != 0) return out;
  const uid_t me = ::geteuid();
  if (S_ISLNK(entry.st_mode)) {
    // Only a link this user made: another's could lead into a folder of hers,
    // where she reads and deletes the records, or into a folder of ours she
    // wants written over.
    if (entry.st_uid != me) {
      out.problem = QStringLiteral("用户文件夹 %1 是系统用户 %2 建立的链接，不是您的学习记录，没有使用，也没有改动它。")
                        .arg(shown(folder, name), userName(entry.st_uid));
      return out;
    }
    struct stat target {};
    if (::stat(path.constData(), &target) != 0 || !S_ISDIR(target.st_mode)) return out;
    if (target.st_uid != me) {
      out.problem = QStringLiteral("用户文件夹 %1 链接到系统用户 %2 的文件夹，不是您的学习记录，没有使用，也没有改动它。")
                        .arg(shown(folder, name), userName(target.st_uid));
      return out;
    }
    out.device = target.st_dev;
    out.inode = target.st_ino;
    return out;
  }
  if (!S_ISDIR(entry.st_mode)) return out;
  if (entry.st_uid != me) {
    out.problem = QStringLiteral("用户文件夹 %1 属于系统用户 %2，不是您的学习记录，没有使用，也没有改动它。")
                      .arg(shown(folder, name), userName(entry.st_uid));
    return out;
  }
  out.device = entry.st_dev;
  out.inode = entry.st_ino;
  return out;
}

bool enterCheckedFolder(const QString& folder, const QString& name, const CheckedFolder& checked) {
  // Device and inode both zero mark a name that was no folder.
  if (!checked.problem.isEmpty() || (checked.device == 0 && checked.inode == 0)) return false;
  const QString from = QDir::currentPath();
  if (!QDir::setCurrent(QDir(folder).filePath(name))) return false;
  struct stat here {};
  // stat of "." reports the folder actually entered, not what the path names now.
  if (::stat(".", &here) == 0 && here.st_dev == checked.device && here.st_ino == checked.inode) return true;
  // On a mismatch the previous folder is restored, so a failed call leaves the current folder as
  // it was.
  QDir::setCurrent(from);
  return false;
}

void reportProblemOnce(const QString& key, const QString& text) { detail::reportOnce(QFile::encodeName(key), text); }

QString linkedRecordFileProblem(const QString& path) {
  return QStringLiteral("文件 %1 是一个链接，不是本软件的学习记录或词库，没有读取它。")
      .arg(QDir::toNativeSeparators(path));
}

}  // namespace lexor
