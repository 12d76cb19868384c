#include "backupplan.h"

#include "platform/files.h"
#include "platform/fileset.h"
#include "suitekit/userfolderuse.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace lexmain {

namespace {
constexpr char kLockFile[] = ".lexor.lock";

QString clean(const QString& path) { return QDir::cleanPath(lexor::slashPath(path)); }

// Writes the copy of a file, to be committed with the others.
bool writeCopy(const QString& from, lexor::AtomicFile& out) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly) || !out.open()) return false;
  // One buffer for the whole copy: a fresh megabyte per read costs more than
  // the read of a small file.
  QByteArray chunk(1 << 16, Qt::Uninitialized);
  qint64 got = 0;
  while ((got = in.read(chunk.data(), chunk.size())) > 0)
    if (!out.write(chunk.constData(), static_cast<std::size_t>(got))) return false;
  return got == 0 && in.error() == QFileDevice::NoError;
}
}  // namespace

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

QStringList folderFiles(const QString& folder, const QString& pattern) {
  QStringList out;
  const QDir dir(lexor::resolvePath(folder));
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (fi.fileName() == QLatin1String(kLockFile) || fi.fileName() == QLatin1String(lexkit::kInUseFile)) continue;
    if (!lexor::wildcardMatch(pattern, fi.fileName())) continue;
    out << fi.filePath();
  }
  return out;
}

CopyReport copyFileList(const QStringList& files, const QString& dest) {
  CopyReport report;
  const QDir to(lexor::resolvePath(dest));
  std::vector<std::unique_ptr<lexor::AtomicFile>> copies;
  QStringList names;
  for (const QString& file : files) {
    const QString name = QFileInfo(file).fileName();
    const QString target = to.filePath(name);
    if (QFileInfo::exists(target)) {
      const lexor::MsgAnswer a = lexor::messages().show(QStringLiteral("文件 %1 已经存在，要替换它吗？").arg(name),
                                                        lexor::MsgButtons::YesNoCancelDefaultNo,
                                                        lexor::MsgIcon::Question);
      if (a == lexor::MsgAnswer::Cancel) {
        report.aborted = true;
        return report;
      }
      if (a == lexor::MsgAnswer::No) continue;
    }
    auto out = std::make_unique<lexor::AtomicFile>(target);
    if (!writeCopy(file, *out)) {
      report.failed << name;
      continue;
    }
    copies.push_back(std::move(out));
    names << name;
  }
  // The copies replace their targets as one transaction: a restore cut short
  // leaves the whole old set of records, never some of each.
  std::vector<lexor::AtomicFile*> set;
  for (const auto& c : copies) set.push_back(c.get());
  // Programs that write the folder keep to its lock; a backup folder has none and gets none.
  std::unique_ptr<lexor::FolderLock> lock;
  if (to.exists(QString::fromLatin1(kLockFile))) lock = std::make_unique<lexor::FolderLock>(to.path());
  if ((lock && !lock->locked()) || !lexor::commitTogether(set)) report.failed << names;
  return report;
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

QString finalCopyMessage(const char* done, const QStringList& failed) {
  QString text = QString::fromUtf8(done);
  if (!failed.isEmpty()) text += QString::fromUtf8(kMsgSomeNotCopied) + failed.join(QStringLiteral("、"));
  return text;
}

}  // namespace lexmain
