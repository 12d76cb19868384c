#include "fileset.h"

#include "files.h"
#include "files_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace lexor {
namespace {

// ---- the fault-injection seam ----
std::atomic<int> g_killAt[2] = {0, 0};
std::atomic<int> g_count[2] = {0, 0};

// ---- journal ----
constexpr std::string_view kMagic = "lexor-journal 1";

struct Entry {
  std::string temp;    // file names in the journal's folder
  std::string target;
  std::uint64_t size = 0;
  std::uint64_t sum = 0;
};

// FNV-1a, 64 bits: enough to tell a whole temporary from a cut one.
struct Checksum {
  std::uint64_t h = 14695981039346656037ull;
  void add(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
};

// Size and checksum of a file; nullopt when it cannot be read.
std::optional<std::pair<std::uint64_t, std::uint64_t>> measure(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  Checksum c;
  std::uint64_t total = 0;
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    c.add(buf, static_cast<std::size_t>(n));
    total += static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  return std::make_pair(total, c.h);
}

std::string hex(std::uint64_t v) {
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
  return out;
}

std::string journalText(const std::vector<Entry>& entries) {
  std::string s(kMagic);
  s += '\n';
  for (const Entry& e : entries)
    s += std::to_string(e.size) + ' ' + hex(e.sum) + ' ' + e.temp + '\t' + e.target + '\n';
  s += "end " + std::to_string(entries.size()) + '\n';
  return s;
}

// The entries of a journal; nullopt when it is not a whole journal.
std::optional<std::vector<Entry>> parseJournal(std::string_view text) {
  std::vector<Entry> out;
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(at, nl - at);
    at = nl + 1;
    if (first) {
      if (line != kMagic) return std::nullopt;
      first = false;
      continue;
    }
    if (line.starts_with("end ")) {
      if (at != text.size() || line.substr(4) != std::to_string(out.size())) return std::nullopt;
      return out;
    }
    Entry e;
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    const std::size_t tab = sp2 == std::string_view::npos ? sp2 : line.find('\t', sp2 + 1);
    if (tab == std::string_view::npos) return std::nullopt;
    try {
      e.size = std::stoull(std::string(line.substr(0, sp1)));
      e.sum = std::stoull(std::string(line.substr(sp1 + 1, sp2 - sp1 - 1)), nullptr, 16);
    } catch (...) {
      return std::nullopt;
    }
    e.temp = std::string(line.substr(sp2 + 1, tab - sp2 - 1));
    e.target = std::string(line.substr(tab + 1));
    // Only names in the journal's own folder.
    for (const std::string* n : {&e.temp, &e.target})
      if (n->empty() || n->find('/') != std::string::npos || *n == "." || *n == "..") return std::nullopt;
    out.push_back(std::move(e));
  }
  return std::nullopt;
}

std::optional<std::string> readSmall(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || out.size() > (1u << 20)) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

// Folders (canonical) whose transaction this process is committing now.
std::mutex& activeMutex() {
  static std::mutex m;
  return m;
}
std::set<std::string>& activeFolders() {
  static std::set<std::string> s;
  return s;
}

class ActiveFolder {
 public:
  explicit ActiveFolder(std::string folder) : m_folder(std::move(folder)) {
    std::lock_guard<std::mutex> g(activeMutex());
    activeFolders().insert(m_folder);
  }
  ~ActiveFolder() {
    std::lock_guard<std::mutex> g(activeMutex());
    activeFolders().erase(m_folder);
  }

 private:
  std::string m_folder;
};

bool isActive(const std::string& canonical) {
  std::lock_guard<std::mutex> g(activeMutex());
  return activeFolders().count(canonical) > 0;
}

// Finishes the journal at dir/kJournalName; the caller holds the folder.
Recovery finishJournal(const std::string& dir) {
  const std::string journal = dir + '/' + kJournalName;
  const auto text = readSmall(journal);
  if (!text) return Recovery::Nothing;
  const auto entries = parseJournal(*text);
  bool forward = entries.has_value();
  if (entries) {
    for (const Entry& e : *entries) {
      const std::string temp = dir + '/' + e.temp;
      auto m = measure(temp);
      // A missing temporary was renamed already: its target holds its content.
      if (!m && ::access(temp.c_str(), F_OK) != 0) m = measure(dir + '/' + e.target);
      if (!m || m->first != e.size || m->second != e.sum) forward = false;
    }
  }
  const QString folder = QFile::decodeName(dir.c_str());
  if (forward) {
    for (const Entry& e : *entries) {
      const std::string temp = dir + '/' + e.temp;
      if (::access(temp.c_str(), F_OK) == 0 && ::rename(temp.c_str(), (dir + '/' + e.target).c_str()) != 0)
        return Recovery::Busy;  // the journal stays for the next reader
    }
    detail::syncFolder(folder);
  } else if (entries) {
    for (const Entry& e : *entries) ::unlink((dir + '/' + e.temp).c_str());
  }
  // A journal cut short was never complete, so no rename followed it: its
  // temporaries are stale and go with the others.
  ::unlink(journal.c_str());
  detail::syncFolder(folder);
  return forward ? Recovery::Forward : Recovery::Back;
}

}  // namespace

void killAtForTesting(FaultPoint point, int n) {
  g_count[static_cast<int>(point)].store(0);
  g_killAt[static_cast<int>(point)].store(n);
}

int faultCountForTesting(FaultPoint point) { return g_count[static_cast<int>(point)].load(); }

void faultPoint(FaultPoint point) {
  const int i = static_cast<int>(point);
  const int n = g_count[i].fetch_add(1) + 1;
  if (n == g_killAt[i].load()) ::raise(SIGKILL);
}

std::vector<std::string> journalTemps(const std::string& folder) {
  std::vector<std::string> out;
  if (auto text = readSmall(folder + '/' + kJournalName))
    if (auto entries = parseJournal(*text))
      for (const Entry& e : *entries) out.push_back(e.temp);
  return out;
}

Recovery recoverFolder(const QString& folder) { return recoverFolder(folder, true); }

Recovery recoverFolder(const QString& folder, bool cleanTemps) {
  const QString dirName = folder.isEmpty() ? QStringLiteral(".") : folder;
  const std::string dir = QFile::encodeName(dirName).toStdString();
  Recovery r = Recovery::Nothing;
  if (::access((dir + '/' + kJournalName).c_str(), F_OK) == 0) {
    const std::string canonical = detail::canonicalFolder(dirName);
    if (isActive(canonical)) return Recovery::Busy;  // our own transaction, not done yet
    // A living writer holds the folder's lock until its journal is gone.
    std::unique_ptr<FolderLock> lock;
    if (!detail::holdsFolderLock(dirName)) {
      lock = std::make_unique<FolderLock>(dirName, 3000);
      if (!lock->locked()) return Recovery::Busy;
    }
    r = finishJournal(dir);
  }
  if (cleanTemps) detail::cleanStaleTemps(dirName);
  return r;
}

void prepareFolder(const std::string& folder) {
  static std::mutex mutex;
  static std::map<std::pair<dev_t, ino_t>, timespec> seen;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  {
    std::lock_guard<std::mutex> g(mutex);
    auto it = seen.find(key);
    if (it != seen.end() && it->second.tv_sec == st.st_mtim.tv_sec && it->second.tv_nsec == st.st_mtim.tv_nsec)
      return;
  }
  const Recovery r = recoverFolder(QFile::decodeName(folder.c_str()));
  if (r == Recovery::Busy) return;  // look again next time
  if (::stat(folder.c_str(), &st) != 0) return;
  std::lock_guard<std::mutex> g(mutex);
  seen[key] = st.st_mtim;
}

void prepareFolderOf(const QByteArray& encodedPath) {
  const std::string_view name(encodedPath.constData(), static_cast<std::size_t>(encodedPath.size()));
  const std::size_t slash = name.rfind('/');
  prepareFolder(slash == std::string_view::npos ? std::string(".") : std::string(name.substr(0, slash ? slash : 1)));
}

bool commitTogether(std::span<AtomicFile* const> files) {
  auto discardAll = [&] {
    for (AtomicFile* f : files) f->discard();
    return false;
  };
  if (files.empty()) return true;
  const QString folder = QFileInfo(files.front()->target()).absolutePath();
  std::vector<Entry> entries;
  for (AtomicFile* f : files) {
    const QFileInfo target(f->target());
    if (f->failed() || f->tempPath().isEmpty() || target.absolutePath() != folder) return discardAll();
    Entry e;
    e.temp = QFile::encodeName(QFileInfo(f->tempPath()).fileName()).toStdString();
    e.target = QFile::encodeName(target.fileName()).toStdString();
    if (e.target.find_first_of("\t\n") != std::string::npos) return discardAll();
    entries.push_back(std::move(e));
  }
  if (files.size() == 1) return files.front()->commit();
  // A journal a killed process left here is finished before ours takes its name.
  if (recoverFolder(folder, false) == Recovery::Busy) return discardAll();
  auto active = std::make_unique<ActiveFolder>(detail::canonicalFolder(folder));
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i]->sync()) return discardAll();
    const auto m = measure(QFile::encodeName(files[i]->tempPath()).toStdString());
    if (!m) return discardAll();
    entries[i].size = m->first;
    entries[i].sum = m->second;
  }
  // From here on the new set is the one that stays.
  const QString journal = QDir(folder).filePath(QLatin1String(kJournalName));
  if (!saveFile(journal, journalText(entries))) return discardAll();
  for (AtomicFile* f : files) f->keepTemporary();
  bool ok = true;
  for (AtomicFile* f : files) ok = ok && f->commit();
  if (!ok) {
    // A rename failed with the journal in place: finish it as a reader would.
    active.reset();
    return recoverFolder(folder, false) == Recovery::Forward;
  }
  ::unlink(QFile::encodeName(journal).constData());
  detail::syncFolder(folder);
  return true;
}

bool renameTogether(std::span<const StagedRename> files) {
  if (files.empty()) return true;
  const QString folder = QFileInfo(files.front().target).absolutePath();
  std::vector<Entry> entries;
  std::vector<std::pair<std::string, std::string>> paths;
  for (const StagedRename& f : files) {
    const QFileInfo temp(f.temp), target(f.target);
    if (temp.absolutePath() != folder || target.absolutePath() != folder) return false;
    Entry e;
    e.temp = QFile::encodeName(temp.fileName()).toStdString();
    e.target = QFile::encodeName(target.fileName()).toStdString();
    if ((e.temp + e.target).find_first_of("\t\n") != std::string::npos) return false;
    const std::string tempPath = QFile::encodeName(temp.absoluteFilePath()).toStdString();
    const int fd = ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    faultPoint(FaultPoint::Sync);
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    const auto m = measure(tempPath);
    if (!synced || !m) return false;
    e.size = m->first;
    e.sum = m->second;
    entries.push_back(std::move(e));
    paths.emplace_back(tempPath, QFile::encodeName(target.absoluteFilePath()).toStdString());
  }
  if (recoverFolder(folder, false) == Recovery::Busy) return false;
  auto active = std::make_unique<ActiveFolder>(detail::canonicalFolder(folder));
  const QString journal = QDir(folder).filePath(QLatin1String(kJournalName));
  if (!saveFile(journal, journalText(entries))) return false;
  for (const auto& [temp, target] : paths) {
    faultPoint(FaultPoint::Rename);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
      active.reset();
      return recoverFolder(folder, false) == Recovery::Forward;
    }
  }
  detail::syncFolder(folder);
  ::unlink(QFile::encodeName(journal).constData());
  detail::syncFolder(folder);
  return true;
}

bool replaceFiles(std::span<const FileReplacement> files) {
  std::vector<std::unique_ptr<AtomicFile>> owned;
  std::vector<AtomicFile*> raw;
  for (const FileReplacement& r : files) {
    owned.push_back(std::make_unique<AtomicFile>(r.target));
    if (!owned.back()->open() || !owned.back()->write(r.bytes)) return false;
    raw.push_back(owned.back().get());
  }
  return commitTogether(raw);
}

}  // namespace lexor
