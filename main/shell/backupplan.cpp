#include "backupplan.h"
#include "backupdest.h"
#include "backuprecovery.h"

#include "platform/fd.h"
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/widgets/waitcursor.h"
#include "suitekit/folderswap.h"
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
#include <random>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <csignal>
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

using lexor::Fd;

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

// A regular file of an open folder, opened without following a link and
// without waiting on a FIFO put in its place meanwhile.
struct Plain {
  Fd fd;
  std::uint64_t size = 0;
  mode_t mode = 0600;
  bool refused = false;  // a link or no regular file
  int error = 0;         // EFBIG: past kMaxFileBytes
};
Plain openPlain(int folder, const QByteArray& name) {
  Plain out;
  out.fd = Fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!out.fd.valid() || ::fstat(out.fd.get(), &st) != 0) {
    if (errno == ELOOP) out.refused = true;
    else out.error = errno ? errno : EIO;
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.refused = true;
    return out;
  }
  if (std::uint64_t(st.st_size) > kMaxFileBytes) out.error = EFBIG;
  out.size = std::uint64_t(st.st_size);
  out.mode = st.st_mode & 0777;
  return out;
}

constexpr std::size_t kBlock = 1u << 20;  // files are copied and compared a block at a time

// Copies the open file `from` into the open new file `to`, in blocks, with
// the permissions of the file it copies (on a file system without them it
// stays this user's only, never wider), and syncs it. *readError tells a
// failure to read from one to write.
bool copyInto(int to, const Plain& from, int* error, bool* readError) {
  std::vector<std::uint8_t> block(kBlock);
  std::uint64_t at = 0;
  *readError = false;
  for (;;) {
    const ssize_t got = ::pread(from.fd.get(), block.data(), block.size(), off_t(at));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || at + std::uint64_t(got > 0 ? got : 0) > kMaxFileBytes) {
      *error = got < 0 ? errno : EFBIG;  // grew past the cap since it was looked at
      *readError = true;
      return false;
    }
    if (got == 0) break;
    std::size_t done = 0;
    while (done < std::size_t(got)) {
      std::size_t chunk = std::size_t(got) - done;
      const std::int64_t limit = g_copyLimit.load();
      if (limit >= 0) {
        const std::int64_t room = std::max<std::int64_t>(0, limit - g_copied.load());
        if (room == 0) {
          *error = ENOSPC;
          return false;
        }
        chunk = std::min<std::size_t>(chunk, std::size_t(room));
      }
      const ssize_t n = ::write(to, block.data() + done, chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        *error = n < 0 ? errno : EIO;
        return false;
      }
      done += std::size_t(n);
      g_copied += n;
    }
    at += std::uint64_t(got);
  }
  ::fchmod(to, from.mode);
  lexor::faultPoint(lexor::FaultPoint::Sync);
  if (::fsync(to) != 0) {
    *error = errno;
    return false;
  }
  return true;
}

// A new file `name` in an open folder of the backup's or restore's own
// making, copied from `from`.
bool copyNew(int folder, const QByteArray& name, const Plain& from, int* error, bool* readError) {
  *readError = false;
  const Fd fd(::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.valid()) {
    *error = errno;
    return false;
  }
  return copyInto(fd.get(), from, error, readError);
}

// True when two open files hold the same bytes, read a block at a time.
bool sameContent(const Plain& a, const Plain& b) {
  if (a.size != b.size) return false;
  std::vector<std::uint8_t> x(kBlock), y(kBlock);
  for (std::uint64_t at = 0; at < a.size;) {
    const std::size_t want = std::size_t(std::min<std::uint64_t>(kBlock, a.size - at));
    if (lexor::readAt(a.fd.get(), x.data(), want, at) != want || lexor::readAt(b.fd.get(), y.data(), want, at) != want ||
        std::memcmp(x.data(), y.data(), want) != 0)
      return false;
    at += want;
  }
  return true;
}

// A new temporary beside `name` in the open folder, named as the save helper
// names its own (".<name>~save.<pid>.XXXXXX"): recovery and the cleaner of
// stale temporaries know it. Its name, empty when none could be made.
QByteArray tempBeside(int folder, const QByteArray& name, Fd* out) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    QByteArray tmp = '.' + name + "~save." + QByteArray::number(::getpid()) + '.';
    for (int i = 0; i < 6; ++i) tmp += kChars[rng() % (sizeof kChars - 1)];
    *out = Fd(::openat(folder, tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out->valid()) return tmp;
    if (errno != EEXIST) break;
  }
  return {};
}

void syncFolder(int folder) {
  lexor::faultPoint(lexor::FaultPoint::Sync);
  ::fsync(folder);
}

// Removes a folder this process made and filled with plain files.
void removeOwnFolder(const QString& path) {
  {
    const Fd fd(openFolder(path, false));
    if (!fd.valid()) return;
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
QString tooLarge(const QString& name) {
  return QStringLiteral("文件 %1 太大（超过 %2 MB），不是本软件的学习记录").arg(name).arg(kMaxFileBytes >> 20);
}
QString readFailure(const QString& name, int error) {
  if (error == EFBIG) return tooLarge(name);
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

// The path with its links resolved: the real folder it names, or, for a
// path not there yet, the real folder it would be made in.
QString realPath(const QString& path) {
  const QString c = clean(path);
  const QFileInfo fi(c);
  if (fi.exists()) return fi.canonicalFilePath();
  const QString parent = fi.absolutePath();
  if (parent == c) return c;
  return QDir(realPath(parent)).filePath(fi.fileName());
}

bool sameFolder(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `folder` (an existing one, whatever path leads to it) is one of
// `folders` or a folder above one of them: replacing it would replace them.
bool isOrHolds(const QString& folder, const QStringList& folders) {
  struct stat want {};
  if (::stat(enc(folder).constData(), &want) != 0) return false;
  for (const QString& f : folders) {
    QString p = QFileInfo(f).canonicalFilePath();
    while (!p.isEmpty()) {
      struct stat st {};
      if (::stat(enc(p).constData(), &st) == 0 && sameFolder(st, want)) return true;
      const QString up = QFileInfo(p).absolutePath();
      if (up == p) break;
      p = up;
    }
  }
  return false;
}

// The user folder as the program folder names it. One kept on another disk
// is a link there: a restore's journal is written through that link, where
// every program looks for it, never beside the folder the link leads to.
QString userFolderIn(const QString& prog, const QString& userFolder) {
  struct stat want {};
  if (::stat(enc(userFolder).constData(), &want) != 0 || !S_ISDIR(want.st_mode)) return {};
  const QString canonical = QFileInfo(userFolder).canonicalFilePath();
  const Fd progFd(prog.isEmpty() ? -1 : openFolder(prog));
  if (!progFd.valid()) return canonical;
  const QByteArray own = enc(QFileInfo(clean(userFolder)).fileName());
  QByteArray found;
  for (const Entry& e : listFolder(prog)) {
    if (e.kind == Kind::Regular) continue;
    struct stat st {};
    if (::fstatat(progFd.get(), e.name.constData(), &st, 0) != 0 || !S_ISDIR(st.st_mode) || !sameFolder(st, want))
      continue;
    if (found.isEmpty() || e.name == own) found = e.name;
  }
  return found.isEmpty() ? canonical : prog + QLatin1Char('/') + dec(found);
}

// A name the journal of a set can hold: no tab or line break (its
// separators), and bytes that come back as they were from a QString.
bool journalName(const QByteArray& name) {
  return !name.contains('\t') && !name.contains('\n') && enc(dec(name)) == name;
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
  // Compared as folders too: a link may lead to the user folder.
  if (c == cur || dest == cur || isOrHolds(realPath(dest), {cur})) {
    if (refusal) *refusal = QString::fromUtf8(kMsgBackupHere);
    return {};
  }
  return dest;
}

QString restoreRefusal(const QString& chosen, const QString& current, const QString& userDir) {
  struct stat a {}, b {};
  if (clean(chosen).compare(clean(current), Qt::CaseInsensitive) == 0 ||
      (::stat(enc(chosen).constData(), &a) == 0 && ::stat(enc(current).constData(), &b) == 0 && sameFolder(a, b)))
    return QString::fromUtf8(kMsgRestoreHere);
  if (!isUserBackupFolder(chosen, userDir)) return QString::fromUtf8(kMsgNoBackupOfUser);
  return {};
}

QString backUpRecords(const QString& userFolder, const QString& programFolder, const QString& chosenDest) {
  const QString bdclib = lexor::resolvePath(QDir(programFolder).filePath(QStringLiteral("bdclib")));
  // A backup folder reached through a link is backed up where the link leads.
  const QString dest = realPath(chosenDest);
  // Never the folders the set is read from, nor any user folder, whatever path leads there (replaced whole).
  if (isOrHolds(dest, {userFolder, programFolder, bdclib})) return QString::fromUtf8(kMsgBackupHere);
  if (const QString no = backupFolderRefusal(dest, programFolder, userFolder); !no.isEmpty()) return no;
  finishKilledBackups(dest);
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
  if (!workFd.valid()) {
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
      failure = folderLockRefusal(locks.refused());
    for (auto it = set.begin(); failure.isEmpty() && it != set.end(); ++it) {
      const Plain p = openPlain(from[it->second].get(), it->first);
      const QString shown = (it->second == Books ? QStringLiteral("bdclib/") : QString()) + dec(it->first);
      if (p.refused) {
        skipped << shown;  // became a link since it was listed
        continue;
      }
      int error = 0;
      bool readError = false;
      if (p.error) failure = readFailure(shown, p.error);
      else if (!copyNew(workFd.get(), it->first, p, &error, &readError))
        failure = readError ? readFailure(shown, error) : writeFailure(dec(it->first), error);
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
    const Plain p = openPlain(oldFd.get(), e.name);
    int error = 0;
    bool readError = false;
    if (p.refused) continue;
    if (p.error) failure = readFailure(dec(e.name), p.error);
    else if (!copyNew(workFd.get(), e.name, p, &error, &readError))
      failure = readError ? readFailure(dec(e.name), error) : writeFailure(dec(e.name), error);
  }
  if (failure.isEmpty()) syncFolder(workFd.get());
  QString old;
  if (failure.isEmpty() && !lexkit::putFolderInPlace(work, dest, existed, &old))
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
  // The program folder as the system spells it, and the user folder and
  // bdclib as it names them: siblings there, whatever disk the user folder is on.
  const QString prog = QFileInfo(programFolder).canonicalFilePath();
  const QString user = userFolderIn(prog, userFolder);
  const QString books = QFileInfo(lexor::resolvePath(QDir(prog.isEmpty() ? programFolder : prog).filePath(QStringLiteral("bdclib")))).canonicalFilePath();
  // A backup killed between its two renames left the backup folder aside.
  finishKilledBackups(backup);
  const Fd src(openFolder(backup));
  if (!src.valid() || user.isEmpty())
    return failed(QStringLiteral("不能打开文件夹 %1").arg(QDir::toNativeSeparators(src.valid() ? userFolder : backup)));

  // The backup is only read: its files, never what a link in it leads to.
  struct File { QByteArray name; bool book; };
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
    const Plain p = openPlain(src.get(), e.name);
    if (p.refused) {
      skipped << name;
      continue;
    }
    if (p.error) return failed(readFailure(name, p.error));
    files.push_back({e.name, isBookFile(name)});
  }
  // The user books this user's records need (with tags or pages in the backup). bdclib is every
  // user's: a book there this user does not learn is another's to keep, and only comes back when missing.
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
  struct Change {
    const File* file;
    QByteArray target;  // its name in its folder
  };
  std::vector<Change> changes;
  int replaced = 0, bookFiles = 0;
  QSet<QByteArray> targets;
  QStringList folders;  // backed-up files whose name is a folder here
  // The current files are read as the backup's are: a link put in the user
  // folder is replaced as a name, never read through.
  const Fd userFd(openFolder(user)), booksFd(books.isEmpty() ? -1 : openFolder(books));
  for (const File& f : files) {
    const QByteArray name = existingName(f.book ? inBooks : inUser, f.name);
    if (targets.contains((f.book ? "b/" : "u/") + name)) continue;  // one name in two letter cases: the first
    targets.insert((f.book ? "b/" : "u/") + name);
    const int dir = (f.book ? booksFd : userFd).get();
    struct stat st {};
    const bool there = ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // A folder is never replaced by a file: a rename over it would stop the set half way.
    if (there && S_ISDIR(st.st_mode)) {
      folders << (f.book ? QStringLiteral("bdclib/") : QString()) + dec(name);
      continue;
    }
    const Plain now = openPlain(dir, name), was = openPlain(src.get(), f.name);
    if (!now.refused && !now.error && !was.error && sameContent(now, was)) continue;
    if (f.book && there && !needed.contains(bookOf(dec(f.name)))) continue;
    if (there) ++replaced;
    if (f.book) ++bookFiles;
    changes.push_back({&f, name});
  }
  const QString notDone = skippedLine(skipped, "恢复") +
                          (folders.isEmpty() ? QString()
                                             : QStringLiteral("\n以下文件在用户文件夹中有同名的文件夹，没有恢复：") +
                                                   folders.join(QStringLiteral("、")));
  if (changes.empty() && notes.isEmpty())
    return QString::fromUtf8(kMsgNothingRestored) + QStringLiteral("\n备份中的学习记录和您现在的一样。") + notDone;
  // Another system user's lock or unfinished set in the way: named, and nothing asked.
  const QStringList locked{prog, user, bookFiles > 0 ? books : QString()};
  if (const QString no = changes.empty() ? QString() : otherUsersBlock(locked, bookFiles > 0 ? prog : user); !no.isEmpty())
    return failed(no) + notDone;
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
  // Staged, then renamed as one transaction: a restore cut short leaves the
  // old records or the whole restored set, never tags of one date with pages
  // of another. The user's files are staged beside their targets (on the
  // user folder's own disk), the books in a scratch folder of the program
  // folder; the journal lies in the user folder, or in the program folder
  // for a set across both, where the next reader finishes it. A name the
  // journal cannot hold is renamed on its own after the set, byte for byte.
  if (!changes.empty()) {
    struct Staged {
      int dir;               // the target's folder
      QByteArray tempName;   // beside the target; empty: in the scratch folder
      QByteArray target;
      bool inSet;
    };
    std::vector<Staged> staged;
    std::vector<lexor::StagedRename> set;
    QString work;
    Fd workFd;
    QString failure;
    for (const Change& c : changes) {
      const File& f = *c.file;
      const QString shown = (f.book ? QStringLiteral("bdclib/") : QString()) + dec(c.target);
      const Plain from = openPlain(src.get(), f.name);
      if (from.refused || from.error) {
        failure = readFailure(dec(f.name), from.error ? from.error : ELOOP);
        break;
      }
      const bool inSet = journalName(c.target);
      int error = 0;
      bool readError = false;
      Staged s{(f.book ? booksFd : userFd).get(), {}, c.target, inSet};
      if (f.book && inSet) {
        if (work.isEmpty()) {
          work = lexor::makeScratchFolder(user);
          workFd = Fd(work.isEmpty() ? -1 : openFolder(work, false));
          if (!workFd.valid()) {
            failure = QStringLiteral("不能在 %1 中写入").arg(QDir::toNativeSeparators(QFileInfo(user).absolutePath()));
            break;
          }
        }
        if (!copyNew(workFd.get(), c.target, from, &error, &readError)) {
          failure = readError ? readFailure(dec(f.name), error) : writeFailure(shown, error);
          break;
        }
        set.push_back({work + QLatin1Char('/') + dec(c.target), books + QLatin1Char('/') + dec(c.target)});
      } else {
        Fd out;
        s.tempName = tempBeside(s.dir, c.target, &out);
        if (s.tempName.isEmpty()) {
          failure = writeFailure(shown, errno);
          break;
        }
        staged.push_back(s);
        if (!copyInto(out.get(), from, &error, &readError)) {
          failure = readError ? readFailure(dec(f.name), error) : writeFailure(shown, error);
          break;
        }
        const QString folder = f.book ? books : user;
        if (inSet)
          set.push_back({folder + QLatin1Char('/') + dec(s.tempName), folder + QLatin1Char('/') + dec(c.target)});
        continue;
      }
      staged.push_back(s);
    }
    bool setDone = false;
    if (failure.isEmpty()) {
      if (workFd.valid()) syncFolder(workFd.get());
      syncFolder(userFd.get());
      if (booksFd.valid()) syncFolder(booksFd.get());
      // The program folder's lock too, which the transaction across its
      // subfolders holds for its journal: every lock taken in path order.
      const QString parent = QFileInfo(user).absolutePath();
      const Locks locks(bookFiles > 0 ? QStringList{parent, user, books} : QStringList{parent, user});
      if (!locks.refused().isEmpty()) {
        failure = folderLockRefusal(locks.refused());
      } else if (!lexor::renameTogether(set)) {
        failure = QStringLiteral("不能写入 %1").arg(QDir::toNativeSeparators(user));
      } else {
        setDone = true;
        for (const Staged& s : staged)
          if (!s.inSet && ::renameat(s.dir, s.tempName.constData(), s.dir, s.target.constData()) != 0)
            failure = writeFailure(dec(s.target), errno);
      }
    }
    // A journal left by a set cut short names its temporaries: they are the
    // next reader's, who finishes it. Everything else staged goes.
    const bool journalLeft = !setDone && (QFileInfo::exists(QDir(user).filePath(QLatin1String(lexor::kJournalName))) ||
                                          QFileInfo::exists(QDir(prog).filePath(QLatin1String(lexor::kJournalName))));
    for (const Staged& s : staged)
      if (!s.tempName.isEmpty() && (!s.inSet || !journalLeft)) ::unlinkat(s.dir, s.tempName.constData(), 0);
    if (!work.isEmpty() && !journalLeft) QDir(work).removeRecursively();
    if (!failure.isEmpty()) {
      // Say what happened: a set cut short after some of its renames has
      // replaced some records.
      QStringList landed;
      for (const Change& c : changes) {
        const Plain now = openPlain((c.file->book ? booksFd : userFd).get(), c.target), was = openPlain(src.get(), c.file->name);
        if (!now.refused && !now.error && !was.error && sameContent(now, was)) landed << dec(c.target);
      }
      if (landed.isEmpty()) return failed(failure) + notDone;
      return QStringLiteral("学习记录只恢复了一部分：%1。已经恢复的文件：%2。")
                 .arg(failure, landed.join(QStringLiteral("、"))) +
             (journalLeft ? QStringLiteral("其余的文件会在下次打开学习记录时恢复。") : QString()) + notDone;
    }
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
  return text + notDone;
}

}  // namespace lexmain
