// Where the program folder lives: beside the executables while they can be
// written (a build, a folder the user installed himself), else in the
// system user's own data folder, so that an installed suite runs without root
// and two system users never share records. An installed package says so
// with a marker file; it is never written at run time, even by root.
#include "platform/files.h"
#include "platform/files_internal.h"
#include "platform/fileset.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexor {

namespace {

// Folders too large to copy, which no program writes.
const QStringList& linkedFolders() {
  static const QStringList names = {QStringLiteral("dictlib"), QStringLiteral("wdpron2"), QStringLiteral("sound"),
                                    QStringLiteral("font"), QStringLiteral("doc")};
  return names;
}

QString executableFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

bool writable(const QString& folder) { return ::access(QFile::encodeName(folder).constData(), W_OK) == 0; }

// A link at `at` to `target`, replaced when it points elsewhere. A real file
// or folder of that name is the user's and stays.
bool linkTo(const QString& target, const QString& at) {
  const QFileInfo here(at);
  if (here.isSymLink()) {
    if (here.symLinkTarget() == target) return true;
    if (!QFile::remove(at)) return false;
  } else if (here.exists()) {
    return true;
  }
  return QFile::link(target, at);
}

// A shipped file's size and SHA-256 (hex), as the manifest records it.
struct Digest {
  std::int64_t size = -1;
  QByteArray sha256;
  bool operator==(const Digest&) const = default;
};
using Manifest = std::map<QString, Digest>;  // by path relative to the program folder

Digest digestOf(const std::vector<std::uint8_t>& bytes) {
  const QByteArrayView view(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  return {std::int64_t(bytes.size()), QCryptographicHash::hash(view, QCryptographicHash::Sha256).toHex()};
}

// A line is "<size>\t<sha256>\t<path>". A line that is not (a manifest cut
// short, edited by hand) names no file, and a file the manifest does not name
// is never replaced: a damaged manifest costs updates, never a user's work.
Manifest readManifest(const QString& file) {
  Manifest m;
  const ReadResult r = readFile(file, 16u << 20);
  if (!r) return m;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(r.data.data()), qsizetype(r.data.size()));
  static const QRegularExpression sha(QStringLiteral("^[0-9a-f]{64}$"));
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('#'))) continue;
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() != 3 || f[2].isEmpty() || f[2].startsWith(QLatin1Char('/')) || f[2].split(QLatin1Char('/')).contains(QStringLiteral("..")))
      continue;
    bool ok = false;
    const std::int64_t size = f[0].toLongLong(&ok);
    if (!ok || size < 0 || !sha.match(f[1]).hasMatch()) continue;
    m[f[2]] = {size, f[1].toLatin1()};
  }
  return m;
}

std::string formatManifest(const Manifest& m) {
  std::string out = "# The shipped files this folder's copies were made from: size, SHA-256, name.\n";
  for (const auto& [name, d] : m)
    out += std::to_string(d.size) + '\t' + d.sha256.toStdString() + '\t' + name.toStdString() + '\n';
  return out;
}

// The path in `folder` of the entry named `rel` ('/'-separated), each part
// matched regardless of letter case (the suite's names were written for a
// case-insensitive file system); parts that do not exist keep rel's spelling.
QString localPath(const QString& folder, const QString& rel) {
  QString at = folder;
  for (const QString& part : rel.split(QLatin1Char('/'))) {
    QString name = part;
    const QDir dir(at);
    if (!dir.exists(part))
      for (const QString& e : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (e.compare(part, Qt::CaseInsensitive) == 0) {
          name = e;
          break;
        }
    at = dir.filePath(name);
  }
  return at;
}

// The installed files a per-user folder keeps copies of, because the
// programs write them: everything under bdclib/ (books, root-library
// masters) and the note database. Paths relative to `installed`.
QStringList shippedCopies(const QString& installed) {
  QStringList out;
  const QDir root(installed);
  for (const QFileInfo& e : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    if (e.isFile() && e.fileName().compare(QStringLiteral("usernote.mdb"), Qt::CaseInsensitive) == 0) {
      out << e.fileName();
    } else if (e.isDir() && e.fileName().compare(QStringLiteral("bdclib"), Qt::CaseInsensitive) == 0) {
      QDirIterator it(e.filePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (it.hasNext()) out << root.relativeFilePath(it.next());
    }
  }
  out.sort();
  return out;
}

// The installed files as the file system describes them (name, size,
// modification time): while it is what the last refresh saw, no package
// changed them, and nothing needs reading at start but the copies' presence.
QByteArray installedStamp(const QString& installed, const QStringList& shipped) {
  QByteArray stamp;
  for (const QString& rel : shipped) {
    const QFileInfo f(QDir(installed).filePath(rel));
    stamp += rel.toUtf8() + '\t' + QByteArray::number(f.size()) + '\t' +
             QByteArray::number(f.lastModified().toMSecsSinceEpoch()) + '\n';
  }
  return stamp;
}

// The shipped files that stand or fall together: a book's index and library
// (and any other file of its name) in one folder. An index of one version
// beside the library of another scrambles the book, so a book is kept or
// replaced whole.
QString bookOfShipped(const QString& rel) {
  const qsizetype slash = rel.lastIndexOf(QLatin1Char('/'));
  const QString name = rel.mid(slash + 1);
  return (rel.left(slash + 1) + name.section(QLatin1Char('.'), 0, 0)).toCaseFolded();
}

// Brings the per-user copies of the shipped files up to the installed ones:
// a missing copy is made; a copy still as shipped (its checksum is the
// manifest's) is replaced by a newer shipped file; a copy the user changed,
// or one the manifest does not vouch for, is kept, and with it every other
// file of its book. The manifest is written last, so a run cut short leaves
// copies that already match the installed files, which the next run records.
bool refreshCopies(const QString& installed, const QString& folder, QString* failed) {
  const QString manifestFile = QDir(folder).filePath(QString::fromLatin1(kShippedManifestName));
  const QString stampFile = manifestFile + QStringLiteral(".stamp");
  const QStringList shipped = shippedCopies(installed);
  const QByteArray stamp = installedStamp(installed, shipped);
  const ReadResult seen = readFile(stampFile, 1ull << 24);
  if (seen && QByteArray(reinterpret_cast<const char*>(seen.data.data()), qsizetype(seen.data.size())) == stamp &&
      std::all_of(shipped.begin(), shipped.end(), [&](const QString& rel) {
        const QFileInfo local(localPath(folder, rel));
        return local.exists() || local.isSymLink();
      }))
    return true;
  const Manifest before = readManifest(manifestFile);
  // A file no longer shipped keeps its line: should a later package ship it
  // again, an unchanged copy is still known as one.
  Manifest after;
  for (const auto& [rel, d] : before)
    if (!shipped.contains(rel)) after[rel] = d;
  // What each shipped file's copy is, judged file by file.
  struct Copy {
    QString rel, at;
    Digest now;  // of the shipped file
    bool make = false;  // missing, or still as an older package shipped it
    bool mine = false;  // changed by the user, or not vouched for by the manifest
  };
  std::map<QString, std::vector<Copy>> books;  // by bookOfShipped
  for (const QString& rel : shipped) {
    Copy c{rel, localPath(folder, rel), {}};
    const QString from = QDir(installed).filePath(rel);
    const ReadResult bytes = readFile(from, 1ull << 30);
    if (!bytes) {
      *failed = from;
      return false;
    }
    c.now = digestOf(bytes.data);
    const QFileInfo local(c.at);
    const auto recorded = before.find(rel);
    if (!local.exists() && !local.isSymLink()) {
      c.make = true;
    } else if (local.isFile() && !local.isSymLink()) {
      const ReadResult mine = readFile(c.at, 1ull << 30);
      const std::optional<Digest> have = mine ? std::optional(digestOf(mine.data)) : std::nullopt;
      if (have == c.now) after[rel] = c.now;
      else if (have && recorded != before.end() && recorded->second == *have) c.make = true;
      else c.mine = true;
    } else {
      c.mine = true;  // a link or a folder the user put there
    }
    if (c.mine && recorded != before.end()) after[rel] = recorded->second;  // the user's own version
    books[bookOfShipped(rel)].push_back(std::move(c));
  }
  for (auto& [book, copies] : books) {
    // One file of the book the user changed keeps the whole book as it is.
    if (std::any_of(copies.begin(), copies.end(), [](const Copy& c) { return c.mine; })) {
      // A copy left as an older package shipped it stays vouched for.
      for (const Copy& c : copies)
        if (const auto recorded = before.find(c.rel); c.make && recorded != before.end()) after[c.rel] = recorded->second;
      continue;
    }
    // Read again only for the copies made: most starts make none.
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<FileReplacement> set;
    bytes.reserve(copies.size());
    for (Copy& c : copies) {
      if (!c.make) continue;
      const QString from = QDir(installed).filePath(c.rel);
      ReadResult r = readFile(from, 1ull << 30);
      if (!r) {
        *failed = from;
        return false;
      }
      c.now = digestOf(r.data);  // what is written is what the manifest records
      if (!QDir().mkpath(QFileInfo(c.at).path())) {
        *failed = c.at;
        return false;
      }
      bytes.push_back(std::move(r.data));
      set.push_back({c.at, std::span<const std::uint8_t>(bytes.back())});
    }
    // The files of a book lie in one folder and change as one transaction.
    if (!set.empty() && !replaceFiles(set)) {
      *failed = set.front().target;
      return false;
    }
    for (const Copy& c : copies)
      if (c.make) after[c.rel] = c.now;
  }
  if (after != before && !saveFile(manifestFile, formatManifest(after))) {
    *failed = manifestFile;
    return false;
  }
  // Written only after the copies and the manifest: a run cut short reads them again.
  (void)saveFile(stampFile, std::string_view(stamp.constData(), std::size_t(stamp.size())));
  return true;
}

// The per-user folder is made or refreshed once per process.
QString prepareOnce(const ProgramFolderChoice& c) {
  static QString problem;
  static std::once_flag once;
  std::call_once(once, [&] { preparePerUserProgramFolder(c.installed, c.folder, &problem); });
  return problem;
}

ProgramFolderChoice currentChoice() {
  const QString exe = executableFolder();
  const bool installed = QFileInfo::exists(QDir(exe).filePath(QString::fromLatin1(kInstalledMarkerName)));
  return chooseProgramFolder(QFile::decodeName(qgetenv("LEXOR_HOME")), exe, writable(exe) && !installed,
                             QFile::decodeName(qgetenv("XDG_DATA_HOME")), QDir::homePath());
}

// What the environment gets wrong about the program folder, before anything
// is made there: LEXOR_HOME naming no folder (the program would work in the
// folder it was started from), or a per-user folder without a home to put
// it in (HOME unset, as root under sudo -i or cron: it would land in "/").
QString choiceProblem(const ProgramFolderChoice& c) {
  if (!qEnvironmentVariableIsEmpty("LEXOR_HOME") && !QFileInfo(c.folder).isDir())
    return QStringLiteral("环境变量 LEXOR_HOME 指定的程序文件夹 %1 不是一个文件夹。").arg(c.folder);
  if (c.perUser && !QDir::isAbsolutePath(QFile::decodeName(qgetenv("XDG_DATA_HOME"))) &&
      !QDir::isAbsolutePath(QFile::decodeName(qgetenv("HOME"))))
    return QStringLiteral("找不到存放学习记录的文件夹：环境变量 HOME 没有设置。请以登录用户的身份运行本程序。");
  return {};
}

}  // namespace

ProgramFolderChoice chooseProgramFolder(const QString& lexorHome, const QString& exeFolder, bool exeFolderWritable,
                                        const QString& dataHome, const QString& home) {
  ProgramFolderChoice c;
  if (!lexorHome.isEmpty()) {
    c.folder = QDir(lexorHome).absolutePath();
  } else if (exeFolderWritable) {
    c.folder = exeFolder;
  } else {
    c.folder = QDir::cleanPath(dataHomeFrom(dataHome, home) + QStringLiteral("/lexor2003"));
    c.installed = exeFolder;
    c.perUser = true;
  }
  return c;
}

bool preparePerUserProgramFolder(const QString& installed, const QString& folder, QString* error) {
  auto fail = [&](const QString& what) {
    if (error)
      *error = QStringLiteral("程序不能写入文件夹 %1，请检查磁盘空间和文件夹权限。\n(%2)").arg(folder, what);
    return false;
  };
  if (!QDir().mkpath(folder) || !writable(folder)) return fail(folder);
  const QDir src(installed), dst(folder);
  for (const QFileInfo& e : src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    const QString name = e.fileName();
    const QString at = dst.filePath(name);
    if (name.endsWith(QStringLiteral(".ile"), Qt::CaseInsensitive)) continue;  // another installation's user
    if (name == QString::fromLatin1(kInstalledMarkerName)) continue;
    if (name.compare(QStringLiteral("bdclib"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("usernote.mdb"), Qt::CaseInsensitive) == 0)
      continue;  // copies, made below
    if (e.isDir() && !linkedFolders().contains(name, Qt::CaseInsensitive)) continue;  // nothing else of the suite is a folder
    if (!linkTo(e.absoluteFilePath(), at)) return fail(at);
  }
  // Two programs of the suite may start at once; one refreshes at a time.
  const FolderLock lock(folder);
  QString failed;
  if (!refreshCopies(installed, folder, &failed)) return fail(failed);
  return true;
}

QString dataHomeFrom(const QString& xdgDataHome, const QString& home) {
  return QDir::isAbsolutePath(xdgDataHome) ? QDir::cleanPath(xdgDataHome) : home + QStringLiteral("/.local/share");
}

QString userDataHome() { return dataHomeFrom(QFile::decodeName(qgetenv("XDG_DATA_HOME")), QDir::homePath()); }

QString programFolder() {
  const ProgramFolderChoice c = currentChoice();
  if (c.perUser && choiceProblem(c).isEmpty()) prepareOnce(c);
  return c.folder;
}

std::string detail::programFolderForRecovery() { return QFile::encodeName(currentChoice().folder).toStdString(); }

QString detail::climbIntoProgramFolder(const QString& path) {
  // Only a path with a ".." part climbs.
  qsizetype up = -1;
  QString from;
  if (path.startsWith(QLatin1String("../"))) {
    from = QStringLiteral(".");
    up = 0;
  } else if (const qsizetype at = path.indexOf(QLatin1String("/../")); at > 0) {
    from = path.left(at);
    up = at + 1;
  } else {
    return path;
  }
  struct stat self {}, parent {};
  const QByteArray fromName = QFile::encodeName(from);
  if (::stat(fromName.constData(), &self) != 0 || !S_ISDIR(self.st_mode)) return path;
  // The answer for the folder climbed from, while the settings that choose
  // the program folder stay: most paths with ".." are the books'
  // "../bdclib/..." from the same user folder, read again and again (a
  // book's open), and ask no more than the stat above.
  struct Last {
    dev_t dev = 0;
    ino_t ino = 0;
    std::string setting;
    QString program;  // empty: climbing from there stays as written
  };
  static std::mutex m;
  static Last last;
  std::string setting;
  for (const char* name : {"LEXOR_HOME", "XDG_DATA_HOME", "HOME"}) {
    const char* value = std::getenv(name);
    setting.append(value ? value : "").push_back('\0');
  }
  {
    std::lock_guard<std::mutex> g(m);
    if (last.dev == self.st_dev && last.ino == self.st_ino && last.setting == setting)
      return last.program.isEmpty() ? path : last.program + path.mid(up + 2);
  }
  auto answer = [&](const QString& program) {
    std::lock_guard<std::mutex> g(m);
    last = {self.st_dev, self.st_ino, setting, program};
    return program.isEmpty() ? path : program + path.mid(up + 2);
  };
  const std::string program = programFolderForRecovery();
  struct stat prog {};
  if (::stat((fromName + "/..").constData(), &parent) != 0) return path;
  if (::stat(program.c_str(), &prog) != 0 || (prog.st_dev == parent.st_dev && prog.st_ino == parent.st_ino) ||
      (prog.st_dev == self.st_dev && prog.st_ino == self.st_ino))
    return answer({});
  // A user folder of the program folder that is a link: the program folder is its "..".
  bool linked = false;
  const int progFd = ::open(program.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (progFd < 0) return path;
  forEachEntry(program.c_str(), [&](const char* name, unsigned char type, int) {
    const std::size_t n = std::strlen(name);
    if (linked || type != DT_LNK || n < 5 || ::strcasecmp(name + n - 4, ".ile") != 0) return;
    struct stat st {};
    linked = ::fstatat(progFd, name, &st, 0) == 0 && st.st_dev == self.st_dev && st.st_ino == self.st_ino;
  });
  ::close(progFd);
  return answer(linked ? QFile::decodeName(program.c_str()) : QString());
}

QString programFolderProblem() {
  const ProgramFolderChoice c = currentChoice();
  const QString problem = choiceProblem(c);
  if (!problem.isEmpty()) return problem;
  return c.perUser ? prepareOnce(c) : QString();
}

bool enterProgramFolderOrSay() {
  QString problem = programFolderProblem();
  if (problem.isEmpty()) {
    const QString folder = programFolder();
    if (!QDir::setCurrent(folder))
      problem = QStringLiteral("程序不能进入文件夹 %1。\n(%2)").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (problem.isEmpty()) {
    // Before any user folder is listed: a folder move a killed program left
    // half done (an upgraded user folder) is finished, never taken for stale.
    removeStaleSaveFiles(programFolder());
    return true;
  }
  std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
  messages().show(problem, MsgButtons::Ok, MsgIcon::Error);
  return false;
}

}  // namespace lexor
