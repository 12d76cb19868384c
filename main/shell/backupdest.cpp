#include "backupdest.h"

#include "backupplan.h"
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace lexmain {

namespace {

struct Place {
  QString shown;   // as the learner knows it
  QString name;    // its name in its parent
  struct stat self {};
  struct stat parent {};
  bool hasParent = false;
};

bool statOf(const QString& path, struct stat& st) { return ::stat(QFile::encodeName(path).constData(), &st) == 0; }
bool same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The path with the links of its existing part resolved.
QString resolved(const QString& path) {
  const QString c = QDir::cleanPath(lexor::slashPath(path));
  const QFileInfo fi(c);
  if (fi.exists()) return fi.canonicalFilePath();
  const QString parent = fi.absolutePath();
  if (parent == c) return c;
  return QDir(resolved(parent)).filePath(fi.fileName());
}

// Every user folder: the program folder's "<name>.ile" entries that are
// folders (a link there leads to one) and the current user folder.
std::vector<Place> userFolders(const QString& programFolder, const QString& userFolder) {
  std::vector<Place> out;
  auto add = [&](const QString& path, const QString& parentPath, const QString& name) {
    Place p;
    p.shown = QDir::toNativeSeparators(path);
    p.name = name;
    if (!statOf(path, p.self) || !S_ISDIR(p.self.st_mode)) return;
    p.hasParent = statOf(parentPath, p.parent);
    out.push_back(p);
  };
  if (!programFolder.isEmpty()) {
    QStringList names;
    lexor::forEachEntry(QFile::encodeName(programFolder).constData(), [&](const char* name, unsigned char, int) {
      const std::size_t n = std::strlen(name);
      if (n > 4 && ::strcasecmp(name + n - 4, ".ile") == 0) names << QFile::decodeName(name);
    });
    for (const QString& name : names) add(QDir(programFolder).filePath(name), programFolder, name);
  }
  if (!userFolder.isEmpty()) {
    const QFileInfo fi(QDir::cleanPath(userFolder));
    add(fi.absoluteFilePath(), fi.absolutePath(), fi.fileName());
  }
  return out;
}

QString ownerName(uid_t uid) {
  if (const struct passwd* pw = ::getpwuid(uid); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return QString::number(uid);
}

// Another user's lock file in folder that this user cannot open: its path and owner.
QString foreignLock(const QString& folder, uid_t* owner) {
  if (folder.isEmpty()) return {};
  const QString path = QDir(folder).filePath(QStringLiteral(".lexor.lock"));
  const QByteArray encoded = QFile::encodeName(path);
  struct stat st {};
  if (::lstat(encoded.constData(), &st) != 0 || st.st_uid == ::geteuid()) return {};
  const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    if (S_ISREG(st.st_mode)) return {};  // it serves: a lock read-only is a lock
  }
  *owner = st.st_uid;
  return path;
}

QString refused(const QString& why) { return why + QLatin1Char('\n') + QString::fromUtf8(kMsgBackupHere); }

}  // namespace

QString backupFolderRefusal(const QString& dest, const QString& programFolder, const QString& userFolder) {
  const std::vector<Place> users = userFolders(programFolder, userFolder);
  if (users.empty()) return {};
  const QString real = resolved(dest);
  const QString shownDest = QDir::toNativeSeparators(dest);
  // The backup folder and every folder above it: none may be a user folder,
  // and none may be named as one beside it in another letter case.
  bool first = true;
  for (QString p = real; !p.isEmpty(); first = false) {
    const QFileInfo fi(p);
    struct stat st {}, parent {};
    const bool exists = statOf(p, st);
    const bool parentExists = statOf(fi.absolutePath(), parent);
    for (const Place& u : users) {
      if (exists && same(st, u.self))
        return refused(first ? QStringLiteral("文件夹 %1 就是用户文件夹 %2，备份会改写那里的学习记录。").arg(shownDest, u.shown)
                             : QStringLiteral("文件夹 %1 在用户文件夹 %2 里面，备份会改写那里的学习记录。").arg(shownDest, u.shown));
      if (parentExists && u.hasParent && same(parent, u.parent) && fi.fileName() != u.name &&
          fi.fileName().toCaseFolded() == u.name.toCaseFolded() && !(exists && same(st, u.self)))
        return refused(QStringLiteral("文件夹 %1 和用户文件夹 %2 只是字母大小写不同，备份到那里会多出一个用户文件夹。")
                           .arg(QDir::toNativeSeparators(p), u.shown));
    }
    const QString up = fi.absolutePath();
    if (up == p) break;
    p = up;
  }
  // Nor may it hold one (a user folder kept on another disk, below it).
  struct stat st {};
  if (statOf(real, st)) {
    for (const Place& u : users) {
      for (QString p = QFileInfo(resolved(u.shown)).absolutePath();;) {
        struct stat at {};
        if (statOf(p, at) && same(at, st))
          return refused(QStringLiteral("文件夹 %1 包含用户文件夹 %2，备份会改写那里的学习记录。").arg(shownDest, u.shown));
        const QString up = QFileInfo(p).absolutePath();
        if (up == p) break;
        p = up;
      }
    }
  }
  return {};
}

QString otherUsersBlock(const QStringList& lockFolders, const QString& journalFolder) {
  uid_t owner = 0;
  for (const QString& folder : lockFolders)
    if (const QString lock = foreignLock(folder, &owner); !lock.isEmpty())
      return QStringLiteral("锁文件 %1 属于系统用户 %2，本程序打不开它").arg(QDir::toNativeSeparators(lock), ownerName(owner));
  const QString journal = QDir(journalFolder).filePath(QLatin1String(lexor::kJournalName));
  struct stat st {};
  if (!journalFolder.isEmpty() && ::lstat(QFile::encodeName(journal).constData(), &st) == 0 && st.st_uid != ::geteuid())
    return QStringLiteral("%1 是系统用户 %2 的程序没有做完的一组改动，本程序不能动它（%2 再打开本软件时会把它做完）")
        .arg(QDir::toNativeSeparators(journal), ownerName(st.st_uid));
  return {};
}

QString folderLockRefusal(const QString& folder) {
  uid_t owner = 0;
  if (const QString lock = foreignLock(folder, &owner); !lock.isEmpty())
    return QStringLiteral("锁文件 %1 属于系统用户 %2，本程序打不开它").arg(QDir::toNativeSeparators(lock), ownerName(owner));
  // Another user's lock that serves: a program of hers holds it.
  const QString lock = QDir(folder).filePath(QStringLiteral(".lexor.lock"));
  struct stat st {};
  if (::lstat(QFile::encodeName(lock).constData(), &st) == 0 && st.st_uid != ::geteuid())
    return QStringLiteral("文件夹 %1 正被系统用户 %2 的程序使用（锁文件 %3）")
        .arg(QDir::toNativeSeparators(folder), ownerName(st.st_uid), QDir::toNativeSeparators(lock));
  return QStringLiteral("文件夹 %1 正被另一个程序使用").arg(QDir::toNativeSeparators(folder));
}

}  // namespace lexmain
