#include "backupplan.h"

#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/widgets/waitcursor.h"
#include "suitekit/userfolderuse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <sqlite3.h>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexmain {

namespace {

constexpr char kLockFile[] = ".lexor.lock";
constexpr std::uint64_t kMaxFileBytes = 1ull << 30;  // larger is no record, nor a note database of this suite

std::atomic<std::int64_t> g_copyLimit{-1};
std::atomic<std::int64_t> g_copied{0};

QString clean(const QString& path) { return QDir::cleanPath(lexor::slashPath(path)); }
QByteArray enc(const QString& s) { return QFile::encodeName(s); }
QString dec(const QByteArray& s) { return QFile::decodeName(s); }

class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }
  bool ok() const { return m_fd >= 0; }

 private:
  int m_fd;
};

// A folder opened for work relative to it. The folder itself may be reached
// through a link (the learner picked it so); nothing inside it is.
int openFolder(const QString& path, bool followLink = true) {
  return ::open(enc(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
}

// What the suite keeps in a folder for itself: no part of a backup.
bool suiteOwnName(const QString& name) {
  return name == QLatin1String(kLockFile) || name == QLatin1String(lexkit::kInUseFile) ||
         name == QLatin1String(lexor::kJournalName) || lexor::isSaveTempName(name);
}

enum class Kind { Regular, Folder, Other };  // Other: a link, FIFO, socket or device
struct Entry {
  QByteArray name;
  Kind kind;
};

// A folder's entries in name order, their kinds as the entries themselves
// are (a link is a link, whatever it leads to).
std::vector<Entry> listFolder(const QString& folder, bool* listed = nullptr) {
  std::vector<Entry> out;
  const bool ok = lexor::forEachEntry(enc(folder).constData(), [&](const char* name, unsigned char type, int fd) {
    Kind kind = Kind::Other;
    if (type == DT_REG) kind = Kind::Regular;
    else if (type == DT_DIR) kind = Kind::Folder;
    else if (type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        kind = S_ISREG(st.st_mode) ? Kind::Regular : S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
    }
    out.push_back({QByteArray(name), kind});
  });
  if (listed) *listed = ok;
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

// A regular file of an open folder, read whole without following a link and
// without waiting on a FIFO put in its place meanwhile.
struct Loaded {
  std::vector<std::uint8_t> bytes;
  mode_t mode = 0600;
  bool refused = false;  // a link or no regular file
  int error = 0;
};
Loaded readPlain(int folder, const QByteArray& name) {
  Loaded out;
  const Fd fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) {
    if (errno == ELOOP) out.refused = true;
    else out.error = errno ? errno : EIO;
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.refused = true;
    return out;
  }
  if (std::uint64_t(st.st_size) > kMaxFileBytes) {
    out.error = EFBIG;
    return out;
  }
  out.mode = st.st_mode & 0777;
  out.bytes.resize(std::size_t(st.st_size));
  const std::size_t got = lexor::readAt(fd.get(), out.bytes.data(), out.bytes.size(), 0);
  if (got != out.bytes.size()) out.error = EIO;
  return out;
}

// A new file in an open folder of the backup's or restore's own making,
// written whole and synced, with the permissions of the file it copies (on
// a file system without them it stays this user's only, never wider).
bool writeNew(int folder, const QByteArray& name, std::span<const std::uint8_t> bytes, mode_t mode, int* error) {
  const Fd fd(::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.ok()) {
    *error = errno;
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1u << 20);
    const std::int64_t limit = g_copyLimit.load();
    if (limit >= 0) {
      const std::int64_t room = std::max<std::int64_t>(0, limit - g_copied.load());
      if (room == 0) {
        *error = ENOSPC;
        return false;
      }
      chunk = std::min<std::size_t>(chunk, std::size_t(room));
    }
    const ssize_t n = ::write(fd.get(), bytes.data() + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? errno : EIO;
      return false;
    }
    done += std::size_t(n);
    g_copied += n;
  }
  ::fchmod(fd.get(), mode);
  lexor::faultPoint(lexor::FaultPoint::Sync);
  if (::fsync(fd.get()) != 0) {
    *error = errno;
    return false;
  }
  return true;
}

void syncFolder(int folder) {
  lexor::faultPoint(lexor::FaultPoint::Sync);
  ::fsync(folder);
}

// Removes a folder this process made and filled with plain files.
void removeOwnFolder(const QString& path) {
  {
    const Fd fd(openFolder(path, false));
    if (!fd.ok()) return;
    for (const Entry& e : listFolder(path))
      if (e.kind != Kind::Folder) ::unlinkat(fd.get(), e.name.constData(), 0);
  }
  ::rmdir(enc(path).constData());
}

QString writeFailure(const QString& name, int error) {
  if (error == ENOSPC || error == EDQUOT)
    return QStringLiteral("文件 %1 没能写入（磁盘空间不足）").arg(name);
  return QStringLiteral("文件 %1 没能写入（%2）").arg(name, QString::fromLocal8Bit(::strerror(error)));
}
QString readFailure(const QString& name, int error) {
  return QStringLiteral("文件 %1 读不出来（%2）").arg(name, QString::fromLocal8Bit(::strerror(error)));
}
QString skippedLine(const QStringList& skipped, const char* what) {
  if (skipped.isEmpty()) return {};
  return QStringLiteral("\n以下文件是链接或不是普通文件，没有%1：").arg(QString::fromUtf8(what)) +
         skipped.join(QStringLiteral("、"));
}

// The locks of the folders a set is read from or written to, in one order,
// so that no other program of the suite saves into them meanwhile.
class Locks {
 public:
  explicit Locks(QStringList folders) {
    folders.removeDuplicates();
    folders.sort();
    for (const QString& f : folders) {
      m_locks.push_back(std::make_unique<lexor::FolderLock>(f));
      if (!m_locks.back()->locked() && m_refused.isEmpty()) m_refused = f;
    }
  }
  // The folder whose lock could not be had, or empty.
  const QString& refused() const { return m_refused; }

 private:
  std::vector<std::unique_ptr<lexor::FolderLock>> m_locks;
  QString m_refused;
};

// Puts the finished folder `work` at `dest`: over nothing, or exchanged with
// the old one. Where the old folder went (to be emptied), empty when there
// was none; false when nothing moved.
bool putFolderInPlace(const QString& work, const QString& dest, bool existed, QString* old) {
  const QByteArray from = enc(work), to = enc(dest);
  lexor::faultPoint(lexor::FaultPoint::Rename);
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), existed ? RENAME_EXCHANGE : RENAME_NOREPLACE) ==
      0) {
    *old = existed ? work : QString();
  } else if (errno == EINVAL) {
    // A file system without these flags (a memory stick): the old folder steps aside first.
    if (!existed) {
      if (::rename(from.constData(), to.constData()) != 0) return false;
      old->clear();
    } else {
      const QString aside = lexor::makeScratchFolder(dest);
      if (aside.isEmpty() || ::rmdir(enc(aside).constData()) != 0) return false;
      if (::rename(to.constData(), enc(aside).constData()) != 0) return false;
      if (::rename(from.constData(), to.constData()) != 0) {
        ::rename(enc(aside).constData(), to.constData());
        return false;
      }
      *old = aside;
    }
  } else {
    return false;
  }
  const Fd parent(openFolder(QFileInfo(dest).absolutePath()));
  if (parent.ok()) syncFolder(parent.get());
  return true;
}

// Empties the old backup folder after the new one took its place: its files
// go (the new folder holds the new set and links to the rest); folders and
// other entries someone put there move into the new one.
void retireOldBackup(const QString& old, const QString& dest) {
  const Fd from(openFolder(old, false)), to(openFolder(dest, false));
  if (!from.ok()) return;
  for (const Entry& e : listFolder(old)) {
    struct stat st {};
    const bool plainFile = ::fstatat(from.get(), e.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                           (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
    if (plainFile)
      ::unlinkat(from.get(), e.name.constData(), 0);
    else if (to.ok() && ::fstatat(to.get(), e.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      ::renameat(from.get(), e.name.constData(), to.get(), e.name.constData());
  }
  ::rmdir(enc(old).constData());  // stays where something could not be moved
}

// The entry of `folder` named `name` in another letter case, or name.
QByteArray existingName(const std::vector<Entry>& entries, const QByteArray& name) {
  const QString folded = dec(name).toCaseFolded();
  for (const Entry& e : entries)
    if (e.name == name) return name;
  for (const Entry& e : entries)
    if (dec(e.name).toCaseFolded() == folded) return e.name;
  return name;
}

// A user book's index or library (`zj<title>`, `zj<title>.lib`), which lives
// in bdclib; its tags and pages live in the user folder.
bool isBookFile(const QString& name) {
  if (!name.startsWith(QLatin1String("zj"), Qt::CaseInsensitive)) return false;
  return !name.endsWith(QLatin1String(".tag"), Qt::CaseInsensitive) &&
         !name.endsWith(QLatin1String(".pag"), Qt::CaseInsensitive);
}

}  // namespace

void setCopyLimitForTesting(std::int64_t bytes) {
  g_copyLimit = bytes;
  g_copied = 0;
}

bool isUserBackupFolder(const QString& folder, const QString& userDir) {
  return QFileInfo(clean(folder)).fileName().compare(userDir, Qt::CaseInsensitive) == 0;
}

QString backupDestination(const QString& chosen, const QString& current, const QString& userDir,
                          QString* refusal) {
  const QString c = clean(chosen);
  const QString cur = clean(current);
  QString dest = c;
  if (!isUserBackupFolder(c, userDir)) dest = clean(QDir(c).filePath(userDir));
  if (c == cur || dest == cur) {
    if (refusal) *refusal = QString::fromUtf8(kMsgBackupHere);
    return {};
  }
  return dest;
}

QString restoreRefusal(const QString& chosen, const QString& current, const QString& userDir) {
  if (clean(chosen).compare(clean(current), Qt::CaseInsensitive) == 0) return QString::fromUtf8(kMsgRestoreHere);
  if (!isUserBackupFolder(chosen, userDir)) return QString::fromUtf8(kMsgNoBackupOfUser);
  return {};
}

QString backUpRecords(const QString& userFolder, const QString& programFolder, const QString& chosenDest) {
  const QString bdclib = lexor::resolvePath(QDir(programFolder).filePath(QStringLiteral("bdclib")));
  // A backup folder reached through a link is backed up where the link leads.
  QString dest = clean(chosenDest);
  if (QFileInfo(dest).isSymLink() && QFileInfo(dest).isDir()) dest = QFileInfo(dest).canonicalFilePath();
  const QFileInfo destInfo(dest);
  const bool existed = destInfo.exists();
  auto failed = [&](const QString& why) {
    return QStringLiteral("学习记录没有备份：%1。").arg(why) +
           (existed ? QStringLiteral("原来的备份没有改变。") : QString());
  };
  if (existed && !destInfo.isDir()) return failed(QStringLiteral("%1 不是文件夹").arg(QDir::toNativeSeparators(dest)));

  // The set, by name in the backup folder: the user folder's files, then the
  // notes and the user books, which win over copies of theirs a user folder
  // may hold. Links and other entries are named, never read.
  enum Source { User, Program, Books };
  const QString folders[] = {userFolder, programFolder, bdclib};
  std::map<QByteArray, Source> set;
  QStringList skipped;
  auto take = [&](Source from, const Entry& e, const QString& shown) {
    if (e.kind == Kind::Folder) return;
    if (e.kind == Kind::Other) skipped << shown;
    else set[e.name] = from;
  };
  bool listed = false;
  for (const Entry& e : listFolder(userFolder, &listed))
    if (!suiteOwnName(dec(e.name))) take(User, e, dec(e.name));
  if (!listed) return failed(QStringLiteral("不能读取文件夹 %1").arg(QDir::toNativeSeparators(userFolder)));
  for (const Entry& e : listFolder(programFolder))
    if (dec(e.name).compare(QLatin1String(kNoteDbName), Qt::CaseInsensitive) == 0) {
      take(Program, e, dec(e.name));
      break;
    }
  for (const Entry& e : listFolder(bdclib))
    if (lexor::wildcardMatch(QStringLiteral("zj*"), dec(e.name))) take(Books, e, QStringLiteral("bdclib/") + dec(e.name));

  const std::vector<Entry> oldEntries = existed ? listFolder(dest) : std::vector<Entry>{};
  // Names of the set, letter case ignored: a file of the old backup in
  // another case is replaced too, never kept beside the new one.
  QSet<QString> setNames;
  for (const auto& [name, from] : set) setNames.insert(dec(name).toCaseFolded());
  auto inSet = [&](const Entry& e) { return setNames.contains(dec(e.name).toCaseFolded()); };
  const bool replaces = std::any_of(oldEntries.begin(), oldEntries.end(), inSet);
  // One question for the whole old backup; Enter keeps it.
  if (replaces && lexor::messages().show(QString::fromUtf8(kMsgBackupReplace), lexor::MsgButtons::YesNoDefaultNo,
                                         lexor::MsgIcon::Question) != lexor::MsgAnswer::Yes)
    return QString::fromUtf8(kMsgBackupKept);

  lexor::WaitCursor wait;
  // The whole set is built beside the backup folder and takes its place in
  // one rename: a backup cut short leaves the old one as it was.
  if (!QDir().mkpath(destInfo.absolutePath()))
    return failed(QStringLiteral("不能建立文件夹 %1").arg(QDir::toNativeSeparators(destInfo.absolutePath())));
  const QString work = lexor::makeScratchFolder(dest);
  const Fd workFd(work.isEmpty() ? -1 : openFolder(work, false));
  if (!workFd.ok()) {
    if (!work.isEmpty()) removeOwnFolder(work);
    return failed(QStringLiteral("不能在 %1 中写入").arg(QDir::toNativeSeparators(destInfo.absolutePath())));
  }
  QString failure;
  int copied = 0;
  {
    // Read as one committed set: a journal left in these folders is finished
    // first, and no other program of the suite saves meanwhile.
    lexor::recoverFolder(userFolder);
    if (QFileInfo(bdclib).isDir()) lexor::recoverFolder(bdclib);
    const Locks locks(QFileInfo(bdclib).isDir() ? QStringList{userFolder, bdclib} : QStringList{userFolder});
    const Fd from[] = {Fd(openFolder(folders[0])), Fd(openFolder(folders[1])), Fd(openFolder(folders[2]))};
    if (!locks.refused().isEmpty())
      failure = QStringLiteral("文件夹 %1 正被另一个程序使用").arg(QDir::toNativeSeparators(locks.refused()));
    for (auto it = set.begin(); failure.isEmpty() && it != set.end(); ++it) {
      const Loaded l = readPlain(from[it->second].get(), it->first);
      const QString shown = (it->second == Books ? QStringLiteral("bdclib/") : QString()) + dec(it->first);
      if (l.refused) {
        skipped << shown;  // became a link since it was listed
        continue;
      }
      int error = 0;
      if (l.error) failure = readFailure(shown, l.error);
      else if (!writeNew(workFd.get(), it->first, l.bytes, l.mode, &error)) failure = writeFailure(dec(it->first), error);
      else ++copied;
    }
  }
  // The old backup's other files stay: linked into the new folder, copied
  // where the file system has no links.
  const Fd oldFd(existed ? openFolder(dest) : -1);
  for (const Entry& e : oldEntries) {
    if (!failure.isEmpty()) break;
    if (e.kind != Kind::Regular || inSet(e) || suiteOwnName(dec(e.name))) continue;
    if (::linkat(oldFd.get(), e.name.constData(), workFd.get(), e.name.constData(), 0) == 0) continue;
    const Loaded l = readPlain(oldFd.get(), e.name);
    int error = 0;
    if (l.refused) continue;
    if (l.error) failure = readFailure(dec(e.name), l.error);
    else if (!writeNew(workFd.get(), e.name, l.bytes, l.mode, &error)) failure = writeFailure(dec(e.name), error);
  }
  if (failure.isEmpty()) syncFolder(workFd.get());
  QString old;
  if (failure.isEmpty() && !putFolderInPlace(work, dest, existed, &old))
    failure = QStringLiteral("不能把备份放到 %1").arg(QDir::toNativeSeparators(dest));
  if (!failure.isEmpty()) {
    removeOwnFolder(work);
    return failed(failure);
  }
  if (!old.isEmpty()) retireOldBackup(old, dest);
  return QString::fromUtf8(kMsgBackupDone) + QStringLiteral("\n共备份了 %1 个文件。").arg(copied) +
         skippedLine(skipped, "备份");
}

QString restoreRecords(const QString& backup, const QString& userFolder, const QString& programFolder) {
  auto failed = [](const QString& why) {
    return QStringLiteral("学习记录没有恢复：%1。您现在的学习记录没有改变。").arg(why);
  };
  // Paths as the system spells them, so that the user folder and bdclib are
  // seen as siblings in the program folder.
  const QString user = QFileInfo(userFolder).canonicalFilePath();
  const QString books = QFileInfo(lexor::resolvePath(QDir(programFolder).filePath(QStringLiteral("bdclib")))).canonicalFilePath();
  const Fd src(openFolder(backup));
  if (!src.ok() || user.isEmpty())
    return failed(QStringLiteral("不能打开文件夹 %1").arg(QDir::toNativeSeparators(src.ok() ? userFolder : backup)));

  // The backup is only read: its files, never what a link in it leads to.
  struct File {
    QByteArray name;
    bool book;
    Loaded data;
  };
  std::vector<File> files;
  QStringList skipped;
  QByteArray notes;
  for (const Entry& e : listFolder(backup)) {
    const QString name = dec(e.name);
    if (e.kind == Kind::Folder || suiteOwnName(name)) continue;
    if (e.kind == Kind::Other) {
      skipped << name;
      continue;
    }
    if (name.compare(QLatin1String(kNoteDbName), Qt::CaseInsensitive) == 0) {
      notes = e.name;
      continue;
    }
    Loaded l = readPlain(src.get(), e.name);
    if (l.refused) {
      skipped << name;
      continue;
    }
    if (l.error) return failed(readFailure(name, l.error));
    files.push_back({e.name, isBookFile(name), std::move(l)});
  }
  // The user books this user's records need (those with tags or pages in the
  // backup). bdclib is every user's: a book there that this user does not
  // learn is another's to keep, and only comes back when it is missing.
  QSet<QString> needed;
  for (const File& f : files)
    if (!f.book && dec(f.name).startsWith(QLatin1String("zj"), Qt::CaseInsensitive))
      needed.insert(dec(f.name).chopped(4).toCaseFolded());
  auto bookOf = [](const QString& name) {
    return (name.endsWith(QLatin1String(".lib"), Qt::CaseInsensitive) ? name.chopped(4) : name).toCaseFolded();
  };
  const bool anyBook = std::any_of(files.begin(), files.end(), [](const File& f) { return f.book; });
  if (anyBook && books.isEmpty()) return failed(QStringLiteral("找不到用户自编书的文件夹 bdclib"));

  // Only what differs is written; what is there and differs is replaced.
  const std::vector<Entry> inUser = listFolder(user), inBooks = books.isEmpty() ? std::vector<Entry>{} : listFolder(books);
  std::vector<std::pair<const File*, QString>> changes;  // the file and its target
  int replaced = 0, bookFiles = 0;
  QStringList targets;
  // The current files are read as the backup's are: a link put in the user
  // folder is replaced as a name, never read through.
  const Fd userFd(openFolder(user)), booksFd(books.isEmpty() ? -1 : openFolder(books));
  for (const File& f : files) {
    const QByteArray name = existingName(f.book ? inBooks : inUser, f.name);
    const QString target = (f.book ? books : user) + QLatin1Char('/') + dec(name);
    if (targets.contains(target)) continue;  // one name in two letter cases: the first
    targets << target;
    const Loaded now = readPlain((f.book ? booksFd : userFd).get(), name);
    if (!now.refused && !now.error && now.bytes == f.data.bytes) continue;
    struct stat st {};
    const bool there = ::fstatat((f.book ? booksFd : userFd).get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (f.book && there && !needed.contains(bookOf(dec(f.name)))) continue;
    if (there) ++replaced;
    if (f.book) ++bookFiles;
    changes.emplace_back(&f, target);
  }
  if (changes.empty() && notes.isEmpty())
    return QString::fromUtf8(kMsgNothingRestored) + QStringLiteral("\n备份中的学习记录和您现在的一样。") +
           skippedLine(skipped, "恢复");
  if (replaced > 0 || !notes.isEmpty()) {
    // One question for the whole set: answered No, or with Enter, nothing changes.
    const QString notesToo =
        notes.isEmpty() ? QString() : QStringLiteral("\n备份中的批注数据将按单词并入现在的批注数据。");
    if (lexor::messages().show(replaced > 0 ? QString::fromUtf8(kMsgRestoreReplace).arg(changes.size()).arg(replaced) + notesToo
                                            : QString::fromUtf8(kMsgRestoreNotes),
                               lexor::MsgButtons::YesNoDefaultNo, lexor::MsgIcon::Question) != lexor::MsgAnswer::Yes)
      return QString::fromUtf8(kMsgNothingRestored);
  }

  lexor::WaitCursor wait;
  // Staged in a scratch folder beside the user folder and bdclib, then
  // renamed as one transaction: a restore cut short leaves the old records
  // or the whole restored set, never tags of one date with pages of another.
  if (!changes.empty()) {
    const QString work = lexor::makeScratchFolder(user);
    const Fd workFd(work.isEmpty() ? -1 : openFolder(work, false));
    if (!workFd.ok()) {
      if (!work.isEmpty()) removeOwnFolder(work);
      return failed(QStringLiteral("不能在 %1 中写入").arg(QDir::toNativeSeparators(QFileInfo(user).absolutePath())));
    }
    std::vector<lexor::StagedRename> set;
    QString failure;
    for (const auto& [f, target] : changes) {
      int error = 0;
      if (!writeNew(workFd.get(), f->name, f->data.bytes, f->data.mode, &error)) {
        failure = writeFailure(dec(f->name), error);
        break;
      }
      set.push_back({work + QLatin1Char('/') + dec(f->name), target});
    }
    if (failure.isEmpty()) {
      syncFolder(workFd.get());
      // The program folder's lock too, which the transaction across its
      // subfolders holds for its journal: every lock taken in path order.
      const QString parent = QFileInfo(user).absolutePath();
      const Locks locks(bookFiles > 0 ? QStringList{parent, user, books} : QStringList{parent, user});
      if (!locks.refused().isEmpty())
        failure = QStringLiteral("文件夹 %1 正被另一个程序使用").arg(QDir::toNativeSeparators(locks.refused()));
      else if (!lexor::renameTogether(set))
        failure = QStringLiteral("不能写入 %1").arg(QDir::toNativeSeparators(user));
    }
    // Files a journal still names are the next reader's to rename.
    const auto named = lexor::journalTemps(enc(QFileInfo(work).absolutePath()).toStdString());
    bool kept = false;
    for (const std::string& n : named) kept = kept || QString::fromStdString(n).startsWith(QFileInfo(work).fileName());
    if (!kept) QDir(work).removeRecursively();
    if (!failure.isEmpty()) return failed(failure);
  }

  QString text = QString::fromUtf8(kMsgRestoreDone);
  if (!changes.empty())
    text += bookFiles > 0
                ? QStringLiteral("\n恢复了 %1 个文件（其中用户自编书的文件 %2 个）。").arg(changes.size()).arg(bookFiles)
                : QStringLiteral("\n恢复了 %1 个文件。").arg(changes.size());
  if (!notes.isEmpty()) {
    const QString into = lexor::resolvePath(QDir(programFolder).filePath(QLatin1String(kNoteDbName)));
    if (mergeUserNotes(QDir(backup).filePath(dec(notes)), into))
      text += QStringLiteral("\n批注数据已经并入。");
    else
      text += QStringLiteral("\n批注数据没能并入（%1 读不出来或写不进去）。").arg(dec(notes));
  }
  return text + skippedLine(skipped, "恢复");
}

bool mergeUserNotes(const QString& from, const QString& into) {
  if (!QFileInfo(from).isFile()) return false;
  sqlite3* db = nullptr;
  const QByteArray intoPath = QFile::encodeName(into);
  if (sqlite3_open_v2(intoPath.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* attach = nullptr;
  bool ok = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS English(word TEXT PRIMARY KEY, note TEXT)", nullptr,
                         nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS backup", -1, &attach, nullptr) == SQLITE_OK;
  if (ok) {
    const QByteArray fromPath = QFile::encodeName(from);
    sqlite3_bind_text(attach, 1, fromPath.constData(), int(fromPath.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(attach) == SQLITE_DONE;
  }
  sqlite3_finalize(attach);
  if (ok) {
    ok = sqlite3_exec(db,
                      "BEGIN IMMEDIATE; INSERT OR REPLACE INTO main.English(word, note) "
                      "SELECT word, note FROM backup.English; COMMIT;",
                      nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DETACH DATABASE backup", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return ok;
}

}  // namespace lexmain
