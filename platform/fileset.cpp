#include "fileset.h"

#include "files.h"
#include "files_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lexor {
namespace {

// ---- the fault-injection seam ----
std::atomic<int> g_killAt[3] = {0, 0, 0};
std::atomic<int> g_count[3] = {0, 0, 0};

std::function<void(int)>& renameHook() {
  static std::function<void(int)> hook;
  return hook;
}

// ---- journal ----
constexpr std::string_view kMagic = "lexor-journal 1";

struct Entry {
  std::string temp;    // file names in the journal's folder; empty: target is deleted
  std::string target;
  bool removes() const { return temp.empty(); }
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

// Size and checksum of the file name in the open folder dirFd (AT_FDCWD: a
// path); never through a link; nullopt when it cannot be read.
std::optional<std::pair<std::uint64_t, std::uint64_t>> measureAt(int dirFd, const char* name) {
  const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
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

std::optional<std::pair<std::uint64_t, std::uint64_t>> measure(const std::string& path) {
  return measureAt(AT_FDCWD, path.c_str());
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
    s += e.removes() ? "delete " + e.target + '\n'
                     : std::to_string(e.size) + ' ' + hex(e.sum) + ' ' + e.temp + '\t' + e.target + '\n';
  s += "end " + std::to_string(entries.size()) + '\n';
  return s;
}

// A name a journal may hold: "file" or "folder/file", each part one plain
// component, so that finishing a journal never reaches out of its folder.
bool plainRelative(std::string_view name) {
  const std::size_t slash = name.find('/');
  if (slash != std::string_view::npos && name.find('/', slash + 1) != std::string_view::npos) return false;
  for (std::string_view part : {name.substr(0, slash), slash == std::string_view::npos ? name : name.substr(slash + 1)})
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

// The folder part of a journal name ("" for a file of the journal's folder).
std::string_view folderPart(std::string_view name) {
  const std::size_t slash = name.find('/');
  return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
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
    if (line.starts_with("delete ")) {
      e.target = std::string(line.substr(7));
      if (!plainRelative(e.target)) return std::nullopt;
      out.push_back(std::move(e));
      continue;
    }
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
    // Only names in the journal's own folder or one folder below it.
    for (const std::string* n : {&e.temp, &e.target})
      if (!plainRelative(*n)) return std::nullopt;
    out.push_back(std::move(e));
  }
  return std::nullopt;
}

// A journal's whole text, never through a link; nullopt when it cannot be
// read to its end (a journal read in part would lose its end line, and with
// it the renames it promises). A set of many files has a long journal: there
// is no cap but the file's own size.
std::optional<std::string> readJournalAt(int dirFd, const char* name) {
  const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return out;
}

std::optional<std::string> readJournal(const std::string& path) { return readJournalAt(AT_FDCWD, path.c_str()); }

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

// fsync of the folders a journal's targets are in.
void syncTargetFolders(const std::string& dir, const std::vector<Entry>& entries) {
  std::set<std::string> parts;
  for (const Entry& e : entries) parts.insert(std::string(folderPart(e.target)));
  for (const std::string& part : parts) detail::syncFolder(QFile::decodeName((part.empty() ? dir : dir + '/' + part).c_str()));
}

// True when every target holds what its entry names: the new set is in place.
bool landed(const std::string& dir, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    if (e.removes()) {
      struct stat st {};
      if (::lstat((dir + '/' + e.target).c_str(), &st) == 0 || errno != ENOENT) return false;
      continue;
    }
    const auto m = measure(dir + '/' + e.target);
    if (!m || m->first != e.size || m->second != e.sum) return false;
  }
  return true;
}

// Deletes a target of a journal; one already gone counts as deleted, and a
// folder (never a record file) is left alone rather than holding the journal.
bool removeEntry(const std::string& dir, const Entry& e) {
  return ::unlink((dir + '/' + e.target).c_str()) == 0 || errno == ENOENT || errno == EISDIR;
}

// The names of a journal resolved in its folder, by descriptor: a name
// "folder/file" lies in a real folder of the journal's folder (opened without
// following a link), else the journal is not followed.
class JournalPlaces {
 public:
  JournalPlaces(int dirFd, bool programFolder) : m_dir(dirFd), m_program(programFolder) {}
  struct Place {
    int dir = -1;
    std::string leaf;
  };
  std::optional<Place> place(const std::string& name) {
    const std::string_view part = folderPart(name);
    if (part.empty()) return Place{m_dir, name};
    auto it = m_subs.find(std::string(part));
    if (it == m_subs.end())
      it = m_subs.emplace(std::string(part), detail::Fd(detail::openJournalSubfolder(m_dir, std::string(part).c_str(), m_program)))
               .first;
    if (!it->second.valid()) return std::nullopt;
    return Place{it->second.get(), name.substr(part.size() + 1)};
  }
  // fsync of every folder a name lay in.
  void syncAll() {
    faultPoint(FaultPoint::Sync);
    ::fsync(m_dir);
    for (const auto& [name, fd] : m_subs)
      if (fd.valid()) ::fsync(fd.get());
  }

 private:
  int m_dir;
  bool m_program;
  std::map<std::string, detail::Fd> m_subs;
};

// A temporary the back route may delete: one the save helper makes (a
// temporary file, or any file in a scratch folder). A journal naming a
// record as its temporary would otherwise have it deleted.
bool madeBySaveHelper(const std::string& temp) {
  const std::string_view part = folderPart(temp);
  return detail::isSaveName(part.empty() ? std::string_view(temp) : std::string_view(temp).substr(part.size() + 1)) ||
         (!part.empty() && detail::isSaveName(part));
}

bool existsAt(int dirFd, const std::string& name) {
  struct stat st {};
  return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// True when name in dirFd (never through a link) belongs to the user this
// program runs as: only such journals and temporaries are acted on.
bool ownedHere(int dirFd, const std::string& name) {
  struct stat st {};
  return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == ::geteuid();
}

// Finishes the journal of the open folder dirFd; the caller holds the
// folder. Every step is relative to the folder's descriptor and follows no
// link. Busy when it could not act (a read-only folder): the journal stays.
Recovery finishJournal(int dirFd, bool programFolder) {
  if (!ownedHere(dirFd, kJournalName)) return Recovery::Nothing;
  const auto text = readJournalAt(dirFd, kJournalName);
  if (!text) return Recovery::Nothing;
  auto entries = parseJournal(*text);
  JournalPlaces places(dirFd, programFolder);
  struct Resolved {
    const Entry* e;
    JournalPlaces::Place temp, target;
  };
  std::vector<Resolved> named;
  if (entries) {
    for (const Entry& e : *entries) {
      Resolved r{&e, {}, {}};
      const auto target = places.place(e.target);
      const auto temp = e.removes() ? std::optional<JournalPlaces::Place>() : places.place(e.temp);
      // A "temporary" the save helper would not have made is a record the
      // journal wants moved over another: such a journal is not followed.
      if (!target || (!e.removes() && (!temp || !madeBySaveHelper(e.temp)))) {
        named.clear();
        entries.reset();  // not followed, only removed
        break;
      }
      r.target = *target;
      if (temp) r.temp = *temp;
      named.push_back(std::move(r));
    }
  }
  bool forward = entries.has_value();
  for (const Resolved& r : named) {
    if (r.e->removes()) continue;  // a deletion is whole once its line is
    // Another user's file is not renamed over a record of ours.
    if (existsAt(r.temp.dir, r.temp.leaf) && !ownedHere(r.temp.dir, r.temp.leaf)) forward = false;
    auto m = measureAt(r.temp.dir, r.temp.leaf.c_str());
    // A missing temporary was renamed already: its target holds its content.
    if (!m && !existsAt(r.temp.dir, r.temp.leaf)) m = measureAt(r.target.dir, r.target.leaf.c_str());
    if (!m || m->first != r.e->size || m->second != r.e->sum) forward = false;
  }
  if (forward) {
    // Renames first, deletions last, as the writer does: a deletion done
    // means every rename was, so such a journal always goes forward.
    for (const Resolved& r : named) {
      if (r.e->removes() || !existsAt(r.temp.dir, r.temp.leaf)) continue;
      if (::renameat(r.temp.dir, r.temp.leaf.c_str(), r.target.dir, r.target.leaf.c_str()) != 0)
        return Recovery::Busy;  // the journal stays for the next reader
    }
    for (const Resolved& r : named) {
      if (!r.e->removes()) continue;
      struct stat st {};
      if (::fstatat(r.target.dir, r.target.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
      if (::unlinkat(r.target.dir, r.target.leaf.c_str(), 0) != 0 && errno != ENOENT) return Recovery::Busy;
    }
    places.syncAll();
  } else {
    // Back: nothing was deleted yet, only the temporaries go: names the
    // save helper makes, never a record a journal calls a temporary.
    for (const Resolved& r : named)
      if (!r.e->removes() && madeBySaveHelper(r.e->temp) && ownedHere(r.temp.dir, r.temp.leaf))
        ::unlinkat(r.temp.dir, r.temp.leaf.c_str(), 0);
  }
  // A journal cut short was never complete, so no rename followed it: its
  // temporaries are stale and go with the others.
  if (::unlinkat(dirFd, kJournalName, 0) != 0 && errno != ENOENT) return Recovery::Busy;
  faultPoint(FaultPoint::Sync);
  ::fsync(dirFd);
  return forward ? Recovery::Forward : Recovery::Back;
}

// Finishes the journal of a suite folder, if it has one, holding the folder:
// its lock (waiting up to 3 s for a living writer, which holds it until its
// journal is gone) unless this process holds it already. *own: Busy because
// this process is committing there itself.
Recovery finishJournalOf(int dirFd, const std::string& dir, bool programFolder, bool* own) {
  if (!existsAt(dirFd, kJournalName)) return Recovery::Nothing;
  const QString folder = QFile::decodeName(dir.c_str());
  if (!ownedHere(dirFd, kJournalName)) {
    // Another user's journal (in a program folder two users share) is not
    // followed, nor removed: the folder's files are read as they are.
    const QString path = QDir(folder).filePath(QLatin1String(kJournalName));
    detail::reportOnce(QFile::encodeName(path),
                       QStringLiteral("文件 %1 属于另一个用户，没有按它改动任何学习记录。").arg(path));
    return Recovery::Nothing;
  }
  if (isActive(detail::canonicalFolder(folder))) {  // our own transaction, not done yet
    if (own) *own = true;
    return Recovery::Busy;
  }
  std::unique_ptr<FolderLock> lock;
  if (!detail::holdsFolderLock(folder)) {
    lock = std::make_unique<FolderLock>(folder, 3000);
    if (!lock->locked()) return Recovery::Busy;
  }
  return finishJournal(dirFd, programFolder);
}

// What recoverFolder does; *stuck: a journal not of this process stays.
Recovery recoverSuiteFolder(const QString& folder, bool cleanTemps, bool* stuck) {
  const QString dirName = folder.isEmpty() ? QStringLiteral(".") : folder;
  const QByteArray encoded = QFile::encodeName(dirName);
  // Most folders hold nothing to recover (every commit asks): a look that
  // allocates nothing says so before the suite's folders are looked through.
  if (!detail::recoveryMayAct(encoded.constData(), cleanTemps)) return Recovery::Nothing;
  const auto s = detail::findSuiteFolder(encoded.constData());
  if (!s) return Recovery::Nothing;  // not the suite's: never recovered
  bool ownParent = false, own = false;
  // A set across this folder and its siblings keeps its journal in their
  // parent: it is finished first.
  const Recovery parent = s->parentFd.valid()
                              ? finishJournalOf(s->parentFd.get(), s->parentPath, s->parentIsProgramFolder, &ownParent)
                              : Recovery::Nothing;
  const Recovery r = finishJournalOf(s->fd.get(), s->path, s->programFolder, &own);
  if (stuck) *stuck = (parent == Recovery::Busy && !ownParent) || (r == Recovery::Busy && !own);
  if (r == Recovery::Busy || parent == Recovery::Busy) return Recovery::Busy;
  if (cleanTemps) detail::cleanStaleTemps(QFile::decodeName(s->path.c_str()));
  return r == Recovery::Nothing ? parent : r;
}

// The journal of folder finished as a reader would, when it is a suite folder.
Recovery finishJournalOfFolder(const QString& folder) {
  const auto s = detail::findSuiteFolder(QFile::encodeName(folder).constData());
  return s ? finishJournalOf(s->fd.get(), s->path, s->programFolder, nullptr) : Recovery::Busy;
}

// A rename of a commit failed with its journal in place. Either another
// process finished the journal meanwhile (a save made without the folder's
// lock: a reader may finish it while the writer renames), and the targets
// hold the new set; or it is finished here as a reader would.
bool finishAfterFailedRename(const QString& folder, const std::vector<Entry>& entries,
                             std::unique_ptr<ActiveFolder> active) {
  active.reset();
  const std::string dir = QFile::encodeName(folder).toStdString();
  if (landed(dir, entries)) return true;
  return finishJournalOfFolder(folder) == Recovery::Forward || landed(dir, entries);
}

// Renames temp over target unless another process did it already (finishing
// our journal), which leaves the temporary gone and the target as expected.
bool renameEntry(const std::string& dir, const Entry& e) {
  faultPoint(FaultPoint::Rename);
  if (::rename((dir + '/' + e.temp).c_str(), (dir + '/' + e.target).c_str()) == 0) return true;
  return errno == ENOENT && landed(dir, {e});
}

// Deletes a target of our journal (another process finishing it may have).
bool deleteEntry(const std::string& dir, const Entry& e) {
  faultPoint(FaultPoint::Delete);
  return removeEntry(dir, e);
}

}  // namespace

void killAtForTesting(FaultPoint point, int n) {
  g_count[static_cast<int>(point)].store(0);
  g_killAt[static_cast<int>(point)].store(n);
}

int faultCountForTesting(FaultPoint point) { return g_count[static_cast<int>(point)].load(); }

void setRenameHookForTesting(std::function<void(int)> hook) { renameHook() = std::move(hook); }

Recovery recoverFolderInAnotherProcessForTesting(const QString& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    // What this process was committing is another process's business there.
    activeFolders().clear();
    ::_exit(static_cast<int>(recoverFolder(folder)));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return Recovery::Busy;
  return static_cast<Recovery>(WEXITSTATUS(status));
}

void faultPoint(FaultPoint point) {
  const int i = static_cast<int>(point);
  const int n = g_count[i].fetch_add(1) + 1;
  if (point == FaultPoint::Rename && renameHook()) renameHook()(n);
  if (n == g_killAt[i].load()) ::raise(SIGKILL);
}

std::vector<std::string> journalTemps(const std::string& folder) {
  std::vector<std::string> out;
  // Its own journal: a temporary here, or a scratch folder here holding one.
  if (auto text = readJournal(folder + '/' + kJournalName))
    if (auto entries = parseJournal(*text))
      for (const Entry& e : *entries) {
        if (e.removes()) continue;
        const std::string_view part = folderPart(e.temp);
        out.emplace_back(part.empty() ? std::string_view(e.temp) : part);
      }
  // The journal of a set across this folder and its siblings, in the parent.
  if (auto text = readJournal(folder + "/../" + kJournalName))
    if (auto entries = parseJournal(*text)) {
      const std::string self = detail::canonicalFolder(QFile::decodeName(folder.c_str()));
      const std::string name = self.substr(self.rfind('/') + 1);
      for (const Entry& e : *entries)
        if (!e.removes() && folderPart(e.temp) == name) out.push_back(e.temp.substr(name.size() + 1));
    }
  return out;
}

Recovery recoverFolder(const QString& folder) { return recoverFolder(folder, true); }

bool detail::recoveryMayAct(const char* folder, bool cleanTemps) {
  char path[4096];
  const std::size_t len = std::strlen(folder);
  if (len == 0 || len + 4 + sizeof kJournalName > sizeof path) return true;  // left to recoverFolder
  std::memcpy(path, folder, len);
  std::memcpy(path + len, "/", 1);
  std::memcpy(path + len + 1, kJournalName, sizeof kJournalName);
  if (::access(path, F_OK) == 0) return true;
  std::memcpy(path + len, "/../", 4);
  std::memcpy(path + len + 4, kJournalName, sizeof kJournalName);
  if (::access(path, F_OK) == 0) return true;
  if (!cleanTemps) return false;
  bool temps = false;
  forEachEntry(folder, [&temps](const char* name, unsigned char, int) {
    temps = temps || (name[0] == '.' && std::strstr(name, "~save.") != nullptr);
  });
  return temps;
}

Recovery recoverFolder(const QString& folder, bool cleanTemps) { return recoverSuiteFolder(folder, cleanTemps, nullptr); }

namespace {

// The folders prepareFolder has looked at, with their change time then; at
// most kRemembered of them, the ones looked at longest ago going first (a
// folder forgotten is only looked at once more), so that a program making
// many folders does not grow this without end.
class SeenFolders {
 public:
  static constexpr std::size_t kRemembered = 64;
  using Key = std::pair<dev_t, ino_t>;

  // True when the folder was seen with this change time; marks it used.
  bool unchanged(const Key& key, const timespec& mtime) {
    std::lock_guard<std::mutex> g(m_mutex);
    const auto it = m_seen.find(key);
    if (it == m_seen.end() || it->second.mtime.tv_sec != mtime.tv_sec || it->second.mtime.tv_nsec != mtime.tv_nsec)
      return false;
    it->second.used = ++m_clock;
    return true;
  }
  void remember(const Key& key, const timespec& mtime) {
    std::lock_guard<std::mutex> g(m_mutex);
    if (m_seen.size() >= kRemembered && !m_seen.count(key)) {
      const auto oldest = std::min_element(m_seen.begin(), m_seen.end(),
                                           [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
      m_seen.erase(oldest);
    }
    m_seen[key] = {mtime, ++m_clock};
  }
  std::size_t size() {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_seen.size();
  }

 private:
  struct Seen {
    timespec mtime;
    std::uint64_t used;
  };
  std::mutex m_mutex;
  std::map<Key, Seen> m_seen;
  std::uint64_t m_clock = 0;
};

SeenFolders& seenFolders() {
  static SeenFolders seen;
  return seen;
}
SeenFolders& seenParents() {
  static SeenFolders seen;
  return seen;
}

}  // namespace

bool prepareFolder(const std::string& folder) {
  // recover runs when path changed since this process last looked (one stat
  // otherwise); a Busy folder is looked at again next time.
  // Most folders a read finds changed hold nothing to recover: a look
  // without allocating says so before recoverFolder is called.
  // False: a journal that is not this process's stays (the read must not
  // see the set it leaves half replaced).
  auto prepare = [](SeenFolders& seen, const char* path, const char* suiteChild) {
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) return true;
    const auto key = std::make_pair(st.st_dev, st.st_ino);
    if (seen.unchanged(key, st.st_mtim)) return true;
    if (detail::recoveryMayAct(path, true)) {
      // The parent of a file's folder is recovered only as the suite folder
      // that folder lies in (the program folder, a user folder).
      bool stuck = false;
      Recovery r = Recovery::Nothing;
      if (!suiteChild) {
        r = recoverSuiteFolder(QFile::decodeName(path), true, &stuck);
      } else if (const auto s = detail::findSuiteFolder(suiteChild); s && s->parentFd.valid()) {
        r = recoverSuiteFolder(QFile::decodeName(s->parentPath.c_str()), true, &stuck);
      }
      if (r == Recovery::Busy) {
        if (stuck) std::fprintf(stderr, "%s: a set of files left half replaced (%s) cannot be finished here; not read\n", path, kJournalName);
        return !stuck;
      }
      if (::stat(path, &st) != 0) return true;
    }
    seen.remember(key, st.st_mtim);
    return true;
  };
  // The parent first: it holds the journal of a set across sibling folders,
  // and the scratch folders such a set is staged in.
  char parent[4096];
  bool ok = true;
  if (folder.size() + 4 <= sizeof parent) {
    std::memcpy(parent, folder.data(), folder.size());
    std::memcpy(parent + folder.size(), "/..", 4);
    ok = prepare(seenParents(), parent, folder.c_str());
  } else {
    ok = prepare(seenParents(), (folder + "/..").c_str(), folder.c_str());
  }
  return prepare(seenFolders(), folder.c_str(), nullptr) && ok;
}

std::size_t preparedFolderCountForTesting() { return seenFolders().size() + seenParents().size(); }

bool prepareFolderOf(const QByteArray& encodedPath) {
  const std::string_view name(encodedPath.constData(), static_cast<std::size_t>(encodedPath.size()));
  const std::size_t slash = name.rfind('/');
  return prepareFolder(slash == std::string_view::npos ? std::string(".") : std::string(name.substr(0, slash ? slash : 1)));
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
  if (!ok) return finishAfterFailedRename(folder, entries, std::move(active));
  ::unlink(QFile::encodeName(journal).constData());
  detail::syncFolder(folder);
  return true;
}

bool renameTogether(std::span<const StagedRename> files) {
  if (files.empty()) return true;
  auto clean = [](const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
  auto folderOf = [](const QString& cleanPath) { return cleanPath.left(std::max<qsizetype>(cleanPath.lastIndexOf(QLatin1Char('/')), 1)); };
  // The journal lives in the folder of the files; a set across sibling
  // folders (a user book's files in the book folder and the user folder) has
  // it in their common parent and names the files by "folder/file".
  QString base = folderOf(clean(files.front().target));
  bool oneFolder = true;
  for (const StagedRename& f : files)
    oneFolder = oneFolder && (f.temp.isEmpty() || folderOf(clean(f.temp)) == base) &&
                folderOf(clean(f.target)) == base;
  if (!oneFolder) base = folderOf(base);
  const QDir baseDir(base);
  const std::string dir = QFile::encodeName(base).toStdString();
  std::vector<Entry> entries;
  std::set<std::string> targets;
  for (const StagedRename& f : files) {
    Entry e;
    if (!f.temp.isEmpty()) e.temp = QFile::encodeName(baseDir.relativeFilePath(clean(f.temp))).toStdString();
    e.target = QFile::encodeName(baseDir.relativeFilePath(clean(f.target))).toStdString();
    // Only the save helper's names: a reader finishing the journal renames
    // nothing else (a record called a temporary would move over another).
    if ((!f.temp.isEmpty() && (!plainRelative(e.temp) || !madeBySaveHelper(e.temp))) || !plainRelative(e.target) ||
        (e.temp + e.target).find_first_of("\t\n") != std::string::npos || !targets.insert(e.target).second)
      return false;
    if (e.removes()) {
      entries.push_back(std::move(e));
      continue;
    }
    const std::string tempPath = dir + '/' + e.temp;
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
  }
  // A reader finishes a journal only under its folder's lock: the set holds
  // the parent's until its journal is gone.
  std::unique_ptr<FolderLock> lock;
  if (!oneFolder && !detail::holdsFolderLock(base)) {
    lock = std::make_unique<FolderLock>(base);
    if (!lock->locked()) return false;
  }
  if (recoverFolder(base, false) == Recovery::Busy) return false;
  // Only what is there is deleted (once a journal left here is finished); a
  // folder is never a record file, nor replaced by one: a rename over it
  // would fail half way through the set.
  for (auto it = entries.begin(); it != entries.end();) {
    struct stat st {};
    if (!it->removes()) {
      if (::lstat((dir + '/' + it->target).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
      ++it;
    } else if (::lstat((dir + '/' + it->target).c_str(), &st) != 0) {
      if (errno != ENOENT) return false;
      it = entries.erase(it);
    } else if (S_ISDIR(st.st_mode)) {
      return false;
    } else {
      ++it;
    }
  }
  if (entries.empty()) return true;
  auto active = std::make_unique<ActiveFolder>(detail::canonicalFolder(base));
  const QString journal = baseDir.filePath(QLatin1String(kJournalName));
  if (!saveFile(journal, journalText(entries))) return false;
  // Renames before deletions: a reader finding a deletion done knows that
  // every rename was.
  for (const Entry& e : entries)
    if (!e.removes() && !renameEntry(dir, e)) return finishAfterFailedRename(base, entries, std::move(active));
  for (const Entry& e : entries)
    if (e.removes() && !deleteEntry(dir, e)) return finishAfterFailedRename(base, entries, std::move(active));
  syncTargetFolders(dir, entries);
  ::unlink(QFile::encodeName(journal).constData());
  detail::syncFolder(base);
  return true;
}

bool removeTogether(std::span<const QString> paths) {
  std::vector<StagedRename> set;
  for (const QString& p : paths) set.push_back({QString(), p});
  return renameTogether(set);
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
