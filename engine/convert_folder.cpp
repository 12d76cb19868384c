// Record changes of a folder made through a work folder (see convert_folder.h).
#include "engine/convert_folder.h"
#include "engine/userfile.h"
#include "engine/vcapi/vc_side_convert.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvex::convert {

namespace {

const QString kWorkFolder = QStringLiteral("ktconvert.wrk");
constexpr std::uint64_t kMaxRecordBytes = 64u << 20;
// Whole folders are copied through memory: records, and the program files of an upgrade medium.
constexpr std::uint64_t kMaxCopyBytes = 256u << 20;

QString key(const QString& name) { return name.toLower(); }

QStringList recordNames(const std::string& id, bool tagOnly) {
  const QString base = QString::fromStdString(id);
  if (tagOnly) return {base + QStringLiteral(".tag")};
  return {base + QStringLiteral(".tag"), base + QStringLiteral(".pag"), base + QStringLiteral(".day")};
}

// The names QDir::entryList(QDir::Files | QDir::System, QDir::Name) gives (everything
// but dot files and folders, a link to a folder counting as one), listed without a
// QFileInfo per name: the upgrade lists its scratch folder for every conversion.
QStringList folderFileNames(const QString& folder) {
  QStringList names;
  lexor::forEachEntry(QFile::encodeName(folder).constData(), [&](const char* name, unsigned char type, int dirFd) {
    // Nor does QDir list a name that is no UTF-8: no QString names that file.
    if (name[0] == '.' || type == DT_DIR || !QByteArrayView(name).isValidUtf8()) return;
    struct stat st;
    if (type != DT_REG && ::fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode)) return;
    names.push_back(QFile::decodeName(name));
  });
  std::sort(names.begin(), names.end());
  return names;
}

void syncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FolderChange::FolderChange(QString folder) : m_folder(folder.isEmpty() ? QStringLiteral(".") : std::move(folder)) {
  const QDir dir(m_folder);
  // Our own lock and temporary files (dot files) are no records.
  for (const QString& name : folderFileNames(m_folder)) {
    m_original[key(name)] = name;
    m_entries[key(name)] = Entry{name, dir.filePath(name), false};
  }
}

void FolderChange::drop(const std::string& id, bool tagOnly) {
  for (const QString& name : recordNames(id, tagOnly)) m_entries.erase(key(name));
}

void FolderChange::moveEntry(const QString& fromKey, const QString& toName) {
  auto it = m_entries.find(fromKey);
  if (it == m_entries.end()) return;
  Entry e = it->second;
  m_entries.erase(it);
  e.name = toName;
  e.moved = true;
  m_entries[key(toName)] = e;
}

void FolderChange::rename(const std::string& from, const std::string& to, bool tagOnly) {
  const QStringList a = recordNames(from, tagOnly), b = recordNames(to, tagOnly);
  for (qsizetype i = 0; i < a.size(); ++i) moveEntry(key(a[i]), b[i]);
}

void FolderChange::renameAll(const std::vector<std::pair<std::string, std::string>>& moves, bool tagOnly) {
  std::vector<std::pair<Entry, QString>> taken;
  for (const auto& [from, to] : moves) {
    const QStringList a = recordNames(from, tagOnly), b = recordNames(to, tagOnly);
    for (qsizetype i = 0; i < a.size(); ++i) {
      auto it = m_entries.find(key(a[i]));
      if (it == m_entries.end()) continue;
      taken.emplace_back(it->second, b[i]);
      m_entries.erase(it);
    }
  }
  for (auto& [e, to] : taken) {
    e.name = to;
    e.moved = true;
    m_entries[key(to)] = e;
  }
}

int FolderChange::commit() {
  // Read and convert everything first: nothing is touched before all of it is known.
  struct Write {
    QString name;
    lexor::Bytes bytes;
  };
  std::vector<Write> writes;
  for (const auto& [k, e] : m_entries) {
    const bool tag = k.endsWith(QStringLiteral(".tag"));
    if (!e.moved && !(m_convertTags && tag)) continue;
    lexor::ReadResult r = lexor::readFile(e.source, kMaxRecordBytes);
    if (!r) return -1;
    writes.push_back({e.name, m_convertTags && tag ? convert2000TagBytes(r.data) : std::move(r.data)});
  }
  QStringList removals;
  for (const auto& [k, name] : m_original)
    if (!m_entries.count(k)) removals << name;
  if (writes.empty() && removals.isEmpty()) return 0;

  QDir dir(m_folder);
  // Another program of the suite may save into the same folder meanwhile.
  lexor::FolderLock lock(dir.absolutePath());
  if (!lock.locked()) return -3;
  QDir work(dir.filePath(kWorkFolder));
  if (work.exists() && !work.removeRecursively()) return -3;
  if (!dir.mkdir(kWorkFolder)) return -3;
  for (const Write& w : writes) {
    if (!lexor::saveFile(work.filePath(w.name), w.bytes)) {
      work.removeRecursively();
      return -3;
    }
  }

  // Every new record is safely on disk: replace the old ones.
  int result = 0;
  for (const Write& w : writes) {
    auto orig = m_original.find(key(w.name));
    const QString target = dir.filePath(orig != m_original.end() ? orig->second : w.name);
    if (::rename(QFile::encodeName(work.filePath(w.name)).constData(), QFile::encodeName(target).constData()) != 0)
      result = -3;
  }
  for (const QString& name : removals)
    if (!dir.remove(name)) result = -3;
  syncFolder(dir.absolutePath());
  work.removeRecursively();
  return result;
}

int copyFolderFiles(const QString& source, const QString& destination, lexor::RefusedFiles* refused) {
  const QDir src(source);
  if (!src.exists()) return -1;
  bool ok = true;
  auto refuse = [&](const QString& name, lexor::Refusal why) {
    ok = false;
    if (refused) refused->push_back({name, why});
  };
  // Each listed name is one component of both folders; a FIFO, a link out of
  // the folder or an outsized file is named, never opened.
  for (const QString& name : folderFileNames(source)) {
    if (const auto why = lexor::screenListedFile(source, name, kMaxCopyBytes)) {
      refuse(name, *why);
      continue;
    }
    const lexor::ReadResult r = lexor::readFile(lexor::joinComponent(source, name), kMaxCopyBytes);
    if (!r)
      refuse(name, lexor::refusalOf(r.error));
    else if (!saveUserFile(lexor::joinComponent(destination, name), r.data))
      refuse(name, lexor::Refusal::CannotWrite);
  }
  return ok ? 1 : -3;
}

bool renewRootLibrary(const QString& name) {
  // The master copies lie in the bdclib folder beside the programs, which is
  // the parent of a user folder; the upgrade also renews them in a scratch
  // folder one level further down.
  const lexor::ReadResult master =
      lexor::readFile(lexor::resolvePath(QDir(lexor::programFolder()).filePath(QStringLiteral("bdclib/") + name)));
  if (!master) return false;
  const QString copy = lexor::resolvePath(name);
  if (!saveUserFile(copy, master.data)) return false;
  // A master copy from a CD is read-only; the user's copy must be writable.
  return QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                         QFile::ReadGroup | QFile::ReadOther);
}

}  // namespace corvex::convert
