#pragma once
// What every fuzz entry shares with the others: a throw-away program folder
// whose user folder is current, writing an input as a file, and the mutation
// of small valid files for runs without a coverage-guided fuzzer.
#include "platform/files.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#ifdef LEXOR_FUZZ_WIDGETS
#include <QApplication>
#endif
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvex::fuzz {

inline constexpr char kFolderPrefix[] = "lexorfuzz-";

// A program folder (bdclib/, dictlib/, u.ile) whose user folder is current
// while it lives. In memory when the system offers it: every input rewrites
// many files. The program folder lies a few empty levels below the
// temporary folder, so that a reader that climbs out of it (a name taken
// for a path) leaves a file where nothingOutside() sees it.
class FuzzFolder {
 public:
  static constexpr const char* kLevels[] = {"o1", "o2", "o3", "o4", "o5", "o6"};

  FuzzFolder()
      : m_dir(baseFolder() + QStringLiteral("/") + QLatin1String(kFolderPrefix) + QStringLiteral("XXXXXX")),
        m_old(QDir::currentPath()) {
    QString path = m_dir.path();
    for (const char* level : kLevels) path += QLatin1Char('/') + QLatin1String(level);
    m_program = path;
    QDir root(m_program);
    root.mkpath(QStringLiteral("bdclib"));
    root.mkpath(QStringLiteral("dictlib"));
    root.mkpath(QStringLiteral("u.ile"));
    m_user = QDir(m_program).filePath(QStringLiteral("u.ile"));
    char real[4096];
    if (::realpath(QFile::encodeName(m_user).constData(), real)) m_real = real;
    userFolders().push_back(m_real);
    enter();
  }
  ~FuzzFolder() {
    leave();
    if (auto it = std::find(userFolders().begin(), userFolders().end(), m_real); it != userFolders().end())
      userFolders().erase(it);
  }
  // True when path (as getcwd gives it) is the user folder of a live FuzzFolder.
  static bool isUserFolder(const char* path) {
    return *path && std::find(userFolders().begin(), userFolders().end(), path) != userFolders().end();
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;
  // Makes the user folder current, or the folder that was current before.
  void enter() { QDir::setCurrent(m_user); }
  void leave() { QDir::setCurrent(m_old); }
  // The program folder: everything an input may touch lies in it.
  const QString& programFolder() const { return m_program; }

  // True when each level above the program folder still holds only the next
  // one: nothing was created outside the input's folder.
  // A level whose change time is the one it had when last found clean is
  // not listed again (adding or removing a name changes it).
  bool nothingOutside() const {
    // The path grows in place, one level at a time: this runs for every input.
    char path[4096];
    const QByteArray root = QFile::encodeName(m_dir.path());
    std::size_t len = static_cast<std::size_t>(root.size());
    if (len + 4 * std::size(kLevels) >= sizeof path) return false;
    std::memcpy(path, root.constData(), len + 1);
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
      struct stat st {};
      if (::stat(path, &st) != 0) return false;
      timespec& clean = m_cleanAt[i];
      if (!(st.st_mtim.tv_sec == clean.tv_sec && st.st_mtim.tv_nsec == clean.tv_nsec && clean.tv_sec != 0)) {
        DIR* dir = ::opendir(path);
        if (!dir) return false;
        int others = 0;
        while (const dirent* e = ::readdir(dir)) {
          const char* name = e->d_name;
          if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && std::strcmp(name, kLevels[i]) != 0) ++others;
        }
        ::closedir(dir);
        if (others) return false;
        clean = st.st_mtim;
      }
      path[len++] = '/';
      const std::size_t n = std::strlen(kLevels[i]);
      std::memcpy(path + len, kLevels[i], n + 1);
      len += n;
    }
    return true;
  }

 private:
  static QString baseFolder() {
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
  }
  static std::vector<std::string>& userFolders() {
    static std::vector<std::string> folders;
    return folders;
  }
  QTemporaryDir m_dir;
  mutable timespec m_cleanAt[std::size(kLevels)] = {};  // each level's change time when last found clean
  QString m_old;
  QString m_program;
  QString m_user;
  std::string m_real;  // m_user as the system spells it; empty if it could not be made
};

// Empties the current folder, so that what one input left (converted,
// renamed, rebuilt files) does not feed the next. Only ever inside a
// FuzzFolder's user folder: anywhere else it does nothing and says so.
namespace detail {
// Removes what the folder at path (relative to the current one) holds, and the
// folder itself when removeSelf. Plain system calls, the listing on the stack:
// this runs for every input.
inline void removeTree(const std::string& path, bool removeSelf, std::initializer_list<const char*> keep = {}) {
  std::vector<std::string> folders;
  lexor::forEachEntry(path.c_str(), [&](const char* name, unsigned char type, int dirFd) {
    if (type == DT_DIR && std::find_if(keep.begin(), keep.end(), [&](const char* k) { return std::strcmp(k, name) == 0; }) != keep.end())
      return;
    if (type == DT_DIR || (::unlinkat(dirFd, name, 0) != 0 && errno == EISDIR)) folders.push_back(path + "/" + name);
  });
  for (const std::string& f : folders) removeTree(f, true);
  if (removeSelf) ::rmdir(path.c_str());
}
}  // namespace detail

// Folders named in keep stay (emptied): the save helper remembers every
// folder it has looked at, so a folder made anew for each input would add to
// what it keeps, and each input would look like a leak to the fuzzer.
inline bool clearUserFolder(std::initializer_list<const char*> keep = {}) {
  // The user folder of a live FuzzFolder, as the system spells the current folder.
  char here[4096];
  if (!::getcwd(here, sizeof here) || !FuzzFolder::isUserFolder(here)) return false;
  for (const char* folder : keep) detail::removeTree(folder, false);
  detail::removeTree(".", false, keep);
  return true;
}

// What an entry checks: the first limit an input broke is kept for the
// report of the run that found it.
class Limits {
 public:
  void expect(bool holds, const char* what, int line) {
    if (holds || !m_ok) return;
    m_ok = false;
    breach() = std::string(what) + " (line " + std::to_string(line) + ")";
  }
  bool ok() const { return m_ok; }
  static std::string& breach() {
    static std::string text;
    return text;
  }

 private:
  bool m_ok = true;
};
#define LEXOR_FUZZ_EXPECT(condition) limits.expect(static_cast<bool>(condition), #condition, __LINE__)

// Writes a regular file only: an input may have put a FIFO (whose open would
// wait for a reader) or a link leading out of the fuzz folder at the path.
// The path as the system spells it: any bytes but NUL, as an input's names are.
inline void writeInput(const char* path, std::string_view bytes) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return;
  }
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}
inline void writeInput(const QString& path, std::string_view bytes) { writeInput(QFile::encodeName(path).constData(), bytes); }

// The files of the current folder that are not hidden (what
// QDir().entryList(QDir::Files) counts), with plain system calls.
inline int visibleFileCount() {
  int count = 0;
  lexor::forEachEntry(".", [&](const char* name, unsigned char type, int dirFd) {
    if (name[0] == '.') return;
    struct stat st {};
    if (type == DT_REG ||
        ((type == DT_LNK || type == DT_UNKNOWN) && ::fstatat(dirFd, name, &st, 0) == 0 && S_ISREG(st.st_mode)))
      ++count;
  });
  return count;
}

inline std::string readBack(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// Messages of the readers, unseen and counted; questions answered from the
// bits of `answers`, a message at a time. Installed by the entries whose
// readers talk (a message on stderr for every input would slow the run).
class SilentMessages final : public lexor::IMessages {
 public:
  lexor::MsgAnswer show(const QString&, lexor::MsgButtons, lexor::MsgIcon, const QString&) override {
    ++shown;
    return (answers >> (shown % 8)) & 1 ? lexor::MsgAnswer::Yes : lexor::MsgAnswer::No;
  }
  unsigned answers = 0;
  int shown = 0;
};

// Puts messages in the registry for the life of the object.
class MessagesScope {
 public:
  explicit MessagesScope(std::shared_ptr<lexor::IMessages> m) : m_saved(lexor::services().messages) {
    lexor::services().messages = std::move(m);
  }
  ~MessagesScope() { lexor::services().messages = m_saved; }
  MessagesScope(const MessagesScope&) = delete;
  MessagesScope& operator=(const MessagesScope&) = delete;

 private:
  std::shared_ptr<lexor::IMessages> m_saved;
};

// The readers that draw text need a GUI application (fonts), those that
// load windows a widget application (LEXOR_FUZZ_WIDGETS, defined by their
// program before any include); the fuzz programs have none of their own.
#ifdef LEXOR_FUZZ_WIDGETS
using FuzzApplication = QApplication;
#else
using FuzzApplication = QGuiApplication;
#endif
inline void ensureGuiApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "lexorfuzz";
  static char* argv[] = {name, nullptr};
  static FuzzApplication* app = new FuzzApplication(argc, argv);  // kept for the whole run
  (void)app;
}

// For the seeded tests beside the readers: the seeds, then `mutated` inputs
// of the generator (seeded with 2003), each read in the folder's user folder.
// The first input that broke a limit or left a file outside the program
// folder, as "input N: why"; empty when none did.
inline std::string runSeededInputs(FuzzFolder& folder, bool (*entry)(const std::uint8_t*, std::size_t),
                                   std::span<const std::string> seeds,
                                   std::vector<std::uint8_t> (*make)(std::mt19937&), int mutated) {
  std::vector<std::vector<std::uint8_t>> inputs;
  for (const std::string& seed : seeds) inputs.emplace_back(seed.begin(), seed.end());
  std::mt19937 rng(2003);
  for (int i = 0; i < mutated; ++i) inputs.push_back(make(rng));
  std::string fault;
  for (std::size_t i = 0; i < inputs.size() && fault.empty(); ++i) {
    folder.enter();
    if (!entry(inputs[i].data(), inputs[i].size()))
      fault = "input " + std::to_string(i) + ": " + Limits::breach();
    else if (!folder.nothingOutside())
      fault = "input " + std::to_string(i) + ": a file was made outside the program folder";
  }
  folder.leave();
  return fault;
}

// One row of a seeded test's table: an entry, its seeds, its generator and
// how many generated inputs follow the seeds.
struct SeededEntry {
  const char* name;
  bool (*entry)(const std::uint8_t*, std::size_t);
  std::span<const std::string> (*seeds)();
  std::vector<std::uint8_t> (*make)(std::mt19937&);
  int mutated = 100;
};
inline void PrintTo(const SeededEntry& c, std::ostream* os) { *os << c.name; }
inline std::string runSeededInputs(FuzzFolder& folder, const SeededEntry& c) {
  return runSeededInputs(folder, c.entry, c.seeds(), c.make, c.mutated);
}

// Random bytes, or one of the seeds mutated: bytes changed, marks of the
// format inserted, cut, a piece copied elsewhere, bytes erased.
inline std::vector<std::uint8_t> mutateSeed(std::mt19937& rng, std::span<const std::string> seeds,
                                            std::string_view marks, std::size_t randomMax = 700) {
  auto below = [&rng](std::size_t n) { return n == 0 ? std::size_t{0} : static_cast<std::size_t>(rng() % n); };
  std::vector<std::uint8_t> out;
  if (seeds.empty() || below(4) == 0) {
    out.resize(below(randomMax));
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
  }
  const std::string& seed = seeds[below(seeds.size())];
  out.assign(seed.begin(), seed.end());
  const std::size_t edits = 1 + below(8);
  for (std::size_t e = 0; e < edits; ++e) {
    switch (below(5)) {
      case 0:
        if (!out.empty()) out[below(out.size())] = static_cast<std::uint8_t>(rng());
        break;
      case 1:
        if (!marks.empty())
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(below(out.size() + 1)),
                     static_cast<std::uint8_t>(marks[below(marks.size())]));
        break;
      case 2:
        out.resize(below(out.size() + 1));
        break;
      case 3: {
        std::size_t from = below(out.size() + 1), len = below(out.size() - from + 1);
        std::vector<std::uint8_t> chunk(out.begin() + static_cast<std::ptrdiff_t>(from),
                                        out.begin() + static_cast<std::ptrdiff_t>(from + len));
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(below(out.size() + 1)), chunk.begin(), chunk.end());
        break;
      }
      default:
        if (!out.empty()) out.erase(out.begin() + static_cast<std::ptrdiff_t>(below(out.size())));
    }
  }
  return out;
}

}  // namespace corvex::fuzz
