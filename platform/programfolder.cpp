// Where the program folder lives: beside the executables while they can be
// written (a build, a folder the user installed himself), else in the
// system user's own data folder, so that an installed suite runs without root
// and two system users never share records.
#include "platform/files.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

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

// The entry of `folder` whose name matches `name` regardless of letter case
// (the suite's names were written for a case-insensitive file system).
bool hasEntry(const QDir& folder, const QString& name) {
  if (folder.exists(name)) return true;
  for (const QString& e : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    if (e.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Copies the files of `from` that `to` lacks, each through the save helper.
bool copyMissing(const QString& from, const QString& to, QString* failed) {
  QDir src(from), dst(to);
  if (!dst.exists() && !QDir().mkpath(to)) {
    *failed = to;
    return false;
  }
  for (const QFileInfo& f : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const QString target = dst.filePath(f.fileName());
    if (f.isDir()) {
      if (!copyMissing(f.filePath(), target, failed)) return false;
      continue;
    }
    if (hasEntry(dst, f.fileName())) continue;
    const ReadResult bytes = readFile(f.filePath(), 1ull << 30);
    if (!bytes || !saveFile(target, std::span<const std::uint8_t>(bytes.data))) {
      *failed = target;
      return false;
    }
  }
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
  return chooseProgramFolder(QFile::decodeName(qgetenv("LEXOR_HOME")), exe, writable(exe),
                             QFile::decodeName(qgetenv("XDG_DATA_HOME")), QDir::homePath());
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
    if (name.compare(QStringLiteral("bdclib"), Qt::CaseInsensitive) == 0) {
      QString failed;
      if (!copyMissing(e.filePath(), dst.filePath(QStringLiteral("bdclib")), &failed)) return fail(failed);
    } else if (name.compare(QStringLiteral("usernote.mdb"), Qt::CaseInsensitive) == 0) {
      // Every learner's notes: made once, never replaced.
      if (!hasEntry(dst, name)) {
        const ReadResult bytes = readFile(e.filePath(), 1ull << 30);
        if (!bytes || !saveFile(at, std::span<const std::uint8_t>(bytes.data))) return fail(at);
      }
    } else if (e.isDir() && !linkedFolders().contains(name, Qt::CaseInsensitive)) {
      continue;  // nothing else of the suite is a folder
    } else if (!linkTo(e.absoluteFilePath(), at)) {
      return fail(at);
    }
  }
  return true;
}

QString dataHomeFrom(const QString& xdgDataHome, const QString& home) {
  return QDir::isAbsolutePath(xdgDataHome) ? QDir::cleanPath(xdgDataHome) : home + QStringLiteral("/.local/share");
}

QString userDataHome() { return dataHomeFrom(QFile::decodeName(qgetenv("XDG_DATA_HOME")), QDir::homePath()); }

QString programFolder() {
  const ProgramFolderChoice c = currentChoice();
  if (c.perUser) prepareOnce(c);
  return c.folder;
}

QString programFolderProblem() {
  const ProgramFolderChoice c = currentChoice();
  return c.perUser ? prepareOnce(c) : QString();
}

}  // namespace lexor
