#include "backuprecovery.h"

#include "backupplan.h"

#include "platform/fd.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "suitekit/folderswap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lexmain {

namespace {

QByteArray enc(const QString& s) { return QFile::encodeName(s); }
QString dec(const QByteArray& s) { return QFile::decodeName(s); }

using lexor::Fd;

int openFolderNoLink(const QString& path) {
  return ::open(enc(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

// A folder's entry names, and whether each is a folder (never through a link).
std::vector<std::pair<QByteArray, bool>> entriesOf(const QString& folder) {
  std::vector<std::pair<QByteArray, bool>> out;
  lexor::forEachEntry(enc(folder).constData(), [&](const char* name, unsigned char type, int fd) {
    bool isFolder = type == DT_DIR;
    if (type == DT_UNKNOWN) {
      struct stat st {};
      isFolder = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    out.emplace_back(QByteArray(name), isFolder);
  });
  std::sort(out.begin(), out.end());
  return out;
}

// The path with its links resolved: the real folder it names, or, for a
// path not there yet, the real folder it would be made in.
QString realPath(const QString& path) {
  const QString c = QDir::cleanPath(lexor::slashPath(path));
  const QFileInfo fi(c);
  if (fi.exists()) return fi.canonicalFilePath();
  const QString parent = fi.absolutePath();
  if (parent == c) return c;
  return QDir(realPath(parent)).filePath(fi.fileName());
}

// The process id in a scratch folder's name (".<name>~save.<pid>.XXXXXX"), 0 when none.
pid_t scratchPid(const QByteArray& name) {
  const qsizetype at = name.lastIndexOf("~save.");
  if (at < 0) return 0;
  const qsizetype dot = name.indexOf('.', at + 6);
  bool ok = false;
  const long pid = name.mid(at + 6, dot < 0 ? -1 : dot - at - 6).toLong(&ok);
  return ok && pid > 0 ? pid_t(pid) : 0;
}

}  // namespace

void retireOldBackup(const QString& old, const QString& dest) {
  const Fd from(openFolderNoLink(old)), to(openFolderNoLink(dest));
  if (!from.valid()) return;
  for (const auto& [name, isFolder] : entriesOf(old)) {
    struct stat st {};
    const bool plainFile = ::fstatat(from.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                           (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
    if (plainFile)
      ::unlinkat(from.get(), name.constData(), 0);
    else if (to.valid() && ::fstatat(to.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      ::renameat(from.get(), name.constData(), to.get(), name.constData());
  }
  ::rmdir(enc(old).constData());  // stays where something could not be moved
}

void finishKilledBackups(const QString& backupFolder) {
  const QString dest = realPath(backupFolder);
  const QString parent = QFileInfo(dest).absolutePath();
  const QString name = QFileInfo(dest).fileName(), asideFor = QFileInfo(lexkit::asideName(dest)).fileName();
  // Scratch folders of backups whose process is gone: folders being built,
  // and old backup folders that stepped aside.
  std::vector<std::pair<pid_t, QString>> built, aside;
  for (const auto& [entry, isFolder] : entriesOf(parent)) {
    if (!isFolder) continue;
    const pid_t pid = scratchPid(entry);
    if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    const QString path = parent + QLatin1Char('/') + dec(entry);
    if (lexor::isSaveTempName(dec(entry), name)) built.emplace_back(pid, path);
    else if (lexor::isSaveTempName(dec(entry), asideFor)) aside.emplace_back(pid, path);
  }
  struct stat st {};
  if (::lstat(enc(dest).constData(), &st) != 0 && errno == ENOENT) {
    // Cut between the two renames of a file system without an exchange: the
    // old folder stepped aside only once the new one was whole, so the new
    // one takes the place; without it the old one goes back.
    for (auto a = aside.begin(); a != aside.end(); ++a) {
      const auto b = std::find_if(built.begin(), built.end(), [&](const auto& w) { return w.first == a->first; });
      if (b != built.end() && ::rename(enc(b->second).constData(), enc(dest).constData()) == 0) {
        built.erase(b);
        break;
      }
      if (::rename(enc(a->second).constData(), enc(dest).constData()) == 0) {
        aside.erase(a);
        break;
      }
    }
  }
  // What is left is an unfinished copy or an old backup: emptied as an old
  // backup is (what someone put in it moves into the backup folder).
  for (const auto* list : {&built, &aside})
    for (const auto& [pid, path] : *list) retireOldBackup(path, dest);
}

}  // namespace lexmain
