#pragma once
// One input as a hand-made old installation: a small archive of entries
// (kind, name, content) unpacked into <program folder>/old, then the whole
// upgrade plan in the mode the input picks, answering its questions as the
// input says, and the group helpers of the common library on what is left.
// The old installation is only read; nothing is written outside the program
// folder (the driver checks the levels above it after every input).
// Shared by the fuzz program and the upgrade's seeded test.
#include "common/fileops.h"
#include "fuzz/fuzz_common.h"
#include "platform/files.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "upgrade/upgradeplan.h"

#include <QDir>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <dirent.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvex::fuzz {

namespace detail {

// What lstat says of an entry: kind, inode, size, and the times of its last
// change of content (mtime) and of any kind (ctime, which no call can set
// back). A file written, renamed, linked or changed in its permissions shows,
// without reading any file.
struct Stamp {
  std::uint64_t v[7];
  bool operator==(const Stamp&) const = default;
};
inline bool stampOf(int dirFd, const char* name, Stamp& out) {
  struct stat st {};
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  out = {{st.st_mode, st.st_ino, static_cast<std::uint64_t>(st.st_size),
          static_cast<std::uint64_t>(st.st_mtim.tv_sec), static_cast<std::uint64_t>(st.st_mtim.tv_nsec),
          static_cast<std::uint64_t>(st.st_ctim.tv_sec), static_cast<std::uint64_t>(st.st_ctim.tv_nsec)}};
  return true;
}

// A folder and every entry under it, each with its stamp: the folder first,
// then its entries in listing order, then those of each folder among them.
// Whatever is later made, removed or renamed in one of these folders changes
// that folder's mtime and ctime, and whatever is done to an entry its own
// stamp: so looking at each entry again (stillAsFound) shows any change
// under the folder without listing it again.
struct TreeStamps {
  struct Entry {
    std::size_t at;  // of the path (NUL-terminated) in paths
    Stamp stamp;
    bool folder;
  };
  // Kept from input to input with their capacity: an input that held more
  // entries than the last would otherwise end with more allocated than it
  // started with, which libFuzzer takes for a leak to check.
  std::string paths;
  std::vector<Entry> entries;

  TreeStamps() {
    paths.reserve(16384);
    entries.reserve(128);
  }
  const char* path(const Entry& e) const { return paths.data() + e.at; }
  void clear() {
    paths.clear();
    entries.clear();
  }
  void take(const std::string& root) {
    clear();
    Stamp s {};
    if (!stampOf(AT_FDCWD, root.c_str(), s)) return;
    add(root.data(), root.size(), nullptr, s);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i].folder) continue;
      char folder[4096];
      const std::size_t len = std::strlen(path(entries[i]));
      if (len >= sizeof folder) continue;
      std::memcpy(folder, path(entries[i]), len + 1);  // paths may move as it grows
      lexor::forEachEntry(folder, [&](const char* name, unsigned char, int dirFd) {
        Stamp st {};
        if (stampOf(dirFd, name, st)) add(folder, len, name, st);
      });
    }
  }
  // The same as take(root) where root held only its folders `kept` (each
  // empty) before the paths in `made` (NUL-separated, the same path may come
  // more than once) were made: each that is there, without a listing.
  void takeMade(const std::string& root, std::initializer_list<const char*> kept, const std::string& made) {
    clear();
    Stamp s {};
    if (!stampOf(AT_FDCWD, root.c_str(), s)) return;
    add(root.data(), root.size(), nullptr, s);
    for (const char* k : kept)
      if (stampOf(AT_FDCWD, (root + '/' + k).c_str(), s)) add(root.data(), root.size(), k, s);
    for (std::size_t at = 0; at < made.size(); at = made.find('\0', at) + 1) {
      const char* path = made.c_str() + at;
      bool seen = false;
      for (const Entry& e : entries) seen = seen || std::strcmp(this->path(e), path) == 0;
      if (!seen && stampOf(AT_FDCWD, path, s)) add(path, std::strlen(path), nullptr, s);
    }
  }
  bool stillAsFound() const { return !entries.empty() && unchanged(false); }
  // True when every folder is as found: the tree holds the entries found and
  // no others, so that removing them empties it without listing a folder.
  bool foldersAsFound() const { return !entries.empty() && unchanged(true); }

 private:
  void add(const char* folder, std::size_t len, const char* name, const Stamp& st) {
    entries.push_back({paths.size(), st, S_ISDIR(st.v[0])});
    paths.append(folder, len);
    if (name) paths.append(1, '/').append(name);
    paths.append(1, '\0');
  }
  bool unchanged(bool foldersOnly) const {
    for (const Entry& e : entries) {
      if (foldersOnly && !e.folder) continue;
      Stamp now {};
      if (!stampOf(AT_FDCWD, path(e), now) || !(now == e.stamp)) return false;
    }
    return true;
  }
};

// The first max bytes of each regular file under folder (links not followed).
template <class Each>
void forEachFileHead(const std::string& folder, std::size_t max, Each&& each) {
  std::vector<std::string> folders;
  lexor::forEachEntry(folder.c_str(), [&](const char* name, unsigned char type, int dirFd) {
    if (type == DT_DIR) {
      folders.push_back(folder + '/' + name);
      return;
    }
    const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      std::string head(std::min<std::size_t>(max, static_cast<std::size_t>(st.st_size)), '\0');
      std::size_t got = 0;
      while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      head.resize(got);
      each(head);
    }
    ::close(fd);
  });
  for (const std::string& f : folders) forEachFileHead(f, max, each);
}

// True when bytes begin as the file the archive's links lead to: a reader
// followed one. Compared by checksum, so that the fuzzer (which learns the
// bytes of every comparison it sees) cannot learn the file and write it as
// an input's own content.
inline const std::string& linkTarget() {
  static const std::string target = readBack(QStringLiteral("/etc/passwd"));
  return target;
}
inline bool readThroughLink(const std::string& bytes) {
  const std::string& target = linkTarget();
  const std::size_t n = std::min(bytes.size(), target.size());
  if (n < 16) return false;
  auto sum = [](std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
  };
  return sum(std::string_view(bytes).substr(0, n)) == sum(std::string_view(target).substr(0, n));
}

// The paths an input works with, made once for each program folder (one for
// a whole run): making them anew was a fair part of an input's own work.
struct UpgradePaths {
  QString program, old, oldUser, newUser, copy;
  std::string programBytes, bdclibBytes, oldBytes, copyBytes, newUserBytes;
  std::string oldUserPattern, copyGbk, copyPattern;  // GBK, for the common library
  QString oldUserPrefix;                             // what every listed file begins with
};
inline const UpgradePaths& upgradePaths() {
  static std::string madeIn;
  static UpgradePaths p;
  char here[4096];
  if (!::getcwd(here, sizeof here)) here[0] = '\0';
  if (madeIn == here) return p;
  madeIn = here;
  p.program = QDir::current().absoluteFilePath(QStringLiteral(".."));
  const QDir prog(p.program);
  p.old = prog.filePath(QStringLiteral("old"));
  p.oldUser = prog.filePath(QStringLiteral("old/tom.ile"));
  p.newUser = prog.filePath(QStringLiteral("tom.ile"));
  p.copy = prog.filePath(QStringLiteral("copy"));
  p.programBytes = QFile::encodeName(p.program).toStdString();
  p.bdclibBytes = QFile::encodeName(prog.filePath(QStringLiteral("bdclib"))).toStdString();
  p.oldBytes = QFile::encodeName(p.old).toStdString();
  p.copyBytes = QFile::encodeName(p.copy).toStdString();
  p.newUserBytes = QFile::encodeName(p.newUser).toStdString();
  p.oldUserPattern = lexor::toGbk(p.oldUser + QStringLiteral("/*.*"));
  p.copyGbk = lexor::toGbk(p.copy);
  p.copyPattern = lexor::toGbk(p.copy + QStringLiteral("/*.*"));
  p.oldUserPrefix = p.oldUser + QLatin1Char('/');
  return p;
}

// LEXOR_HOME set to one folder while it lives, as it was afterwards.
struct ProgramHomeScope {
  explicit ProgramHomeScope(const std::string& folder) : had(qEnvironmentVariableIsSet("LEXOR_HOME")) {
    if (had) before = qgetenv("LEXOR_HOME");
    qputenv("LEXOR_HOME", QByteArray::fromStdString(folder));
  }
  ~ProgramHomeScope() {
    if (had) qputenv("LEXOR_HOME", before);
    else qunsetenv("LEXOR_HOME");
  }
  ProgramHomeScope(const ProgramHomeScope&) = delete;
  ProgramHomeScope& operator=(const ProgramHomeScope&) = delete;
  bool had;
  QByteArray before;
};

// True when folder holds no entry QDir(folder).entryList(QDir::Files |
// QDir::System) would list: none that is not hidden and not a folder.
inline bool noFilesIn(const std::string& folder) {
  bool none = true;
  lexor::forEachEntry(folder.c_str(), [&](const char* name, unsigned char type, int dirFd) {
    struct stat st {};
    if (name[0] == '.' || type == DT_DIR) return;
    if (::fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode)) return;
    none = false;
  });
  return none;
}

// A folder (or file) as the harness last left it.
struct KeptEntry {
  std::string path;
  Stamp stamp {};
  bool known = false;
  bool unchanged() const {
    Stamp now {};
    return known && stampOf(AT_FDCWD, path.c_str(), now) && now == stamp;
  }
  void mark() { known = stampOf(AT_FDCWD, path.c_str(), stamp); }
};

// What the entry knows of its folders between inputs, for one old
// installation (one program folder).
struct HarnessState {
  std::string old;
  TreeStamps oldTree;           // the old installation as the last input unpacked it
  KeptEntry bdclib, rootMdb;    // the program's bdclib holding root.mdb alone
  KeptEntry copy;               // the group helpers' folder, empty
  bool oldTreeChecked = false;  // found unchanged, and nothing ran since
  std::string made;             // the paths an input made in it, NUL-separated
  HarnessState() { made.reserve(4096); }
};
inline HarnessState& harnessState(const std::string& old) {
  static HarnessState s;
  if (s.old != old) {
    s = HarnessState{};
    s.old = old;
    const std::string program = old.substr(0, old.rfind('/'));
    s.bdclib.path = program + "/bdclib";
    s.rootMdb.path = program + "/bdclib/root.mdb";
    s.copy.path = program + "/copy";
  }
  return s;
}

// Empties the old installation, keeping its folder and the three folders
// every input fills (tom.ile, bdclib, ann.ile). When every folder of the tree
// the last input unpacked is as it was found (its check passed, and nothing
// since made, removed or renamed an entry in one), the tree holds exactly
// the entries found: they are removed, the deepest first, without listing.
inline bool clearOldInstallation(HarnessState& state) {
  static constexpr const char* kKept[] = {"/tom.ile", "/bdclib", "/ann.ile"};
  auto kept = [&](const char* path) {
    if (std::strncmp(path, state.old.data(), state.old.size()) != 0) return false;
    const char* rest = path + state.old.size();
    if (*rest == '\0') return true;
    for (const char* k : kKept)
      if (std::strcmp(rest, k) == 0) return true;
    return false;
  };
  int keptFound = 0;
  for (const auto& e : state.oldTree.entries) keptFound += e.folder && kept(state.oldTree.path(e)) ? 1 : 0;
  bool cleared = keptFound == 1 + static_cast<int>(std::size(kKept)) &&
                 (state.oldTreeChecked || state.oldTree.foldersAsFound());
  state.oldTreeChecked = false;
  if (cleared) {
    const auto& entries = state.oldTree.entries;
    for (auto it = entries.rbegin(); it != entries.rend() && cleared; ++it) {
      const char* path = state.oldTree.path(*it);
      if (!it->folder) cleared = ::unlink(path) == 0;
      else if (!kept(path)) cleared = ::rmdir(path) == 0;
    }
  }
  state.oldTree.clear();
  if (cleared) return true;
  ::mkdir(state.old.c_str(), 0755);
  removeTree(state.old, false, {"tom.ile", "bdclib", "ann.ile"});
  for (const char* folder : kKept) {
    const std::string f = state.old + folder;
    ::mkdir(f.c_str(), 0755);
    removeTree(f, false);
  }
  return false;
}

}  // namespace detail

// Archive: byte 0 the version option (low two bits) and the user folder to
// upgrade (the other bits), byte 1 the answers; then
// at most 16 entries of [kind][name length][name][content length][content]. Kinds: 0 a
// file of the old user folder tom.ile, 1 a file of the old installation,
// 2 of its bdclib, 3 a FIFO in tom.ile, 4 a link in tom.ile leading out of
// the program folder, 5 a folder of the old installation (a user folder when
// its name ends in .ile), 6 a file of a second user folder.
inline bool runUpgradeArchive(const std::uint8_t* data, std::size_t size, bool groupHelpers) {
  Limits limits;
  const detail::UpgradePaths& paths = detail::upgradePaths();
  // Start from a clean installation: no user folders, an empty old
  // installation. The folders every input makes stay (emptied), as the
  // program folder's do. What a folder held when this left it is known from
  // its stamp: unchanged, it is not listed again.
  detail::HarnessState& state = detail::harnessState(paths.oldBytes);
  detail::removeTree(paths.programBytes, false, {"bdclib", "dictlib", "u.ile", "config", "old", "copy"});
  if (!state.bdclib.unchanged() || !state.rootMdb.unchanged()) {
    detail::removeTree(paths.bdclibBytes, false);
    writeInput(state.rootMdb.path.c_str(), "master root");
    state.bdclib.mark();
    state.rootMdb.mark();
  }
  writeInput((paths.programBytes + "/usernote.mdb").c_str(), "SQLite format 3");
  // Emptied without a listing, the old installation holds what the archive
  // makes in it, and no more.
  const bool oldKnown = detail::clearOldInstallation(state);
  std::string& made = state.made;
  made.clear();
  if (!state.copy.unchanged()) {
    ::mkdir(paths.copyBytes.c_str(), 0755);
    detail::removeTree(paths.copyBytes, false);
    state.copy.mark();
  }

  const int option = size > 0 ? data[0] & 3 : 3;
  auto messages = std::make_shared<SilentMessages>();
  messages->answers = size > 1 ? data[1] : 0;
  std::size_t at = 2;
  auto take = [&](std::size_t n) {
    std::string s;
    if (at < size) s.assign(reinterpret_cast<const char*>(data + at), std::min(n, size - at));
    at += n;
    return s;
  };
  const std::string& old = paths.oldBytes;
  // Sixteen entries hold every kind twice over; each more made every step of
  // the plan (and the group helpers after it) work through one more file.
  for (int entries = 0; at < size && entries < 16; ++entries) {
    const int kind = data[at++] % 7;
    const std::size_t nameLen = at < size ? data[at++] % 40 : 0;
    std::string name = take(nameLen);
    for (char& c : name)
      if (c == '/' || c == '\0') c = '\\';  // a name holds any byte but these
    const std::size_t contentLen = at < size ? (data[at++] % 16) * 64 : 0;
    const std::string content = take(contentLen);
    if (name.empty() || name == "." || name == "..") continue;
    static const char* const folders[] = {"/tom.ile/", "/", "/bdclib/", "/tom.ile/", "/tom.ile/", "/", "/ann.ile/"};
    const std::string path = old + folders[kind] + name;
    made.append(path.c_str(), path.size() + 1);
    if (kind == 3) {
      ::mkfifo(path.c_str(), 0600);
    } else if (kind == 4) {
      ::symlink("/etc/passwd", path.c_str());
    } else if (kind == 5) {
      ::mkdir(path.c_str(), 0700);
    } else {
      writeInput(path.c_str(), content);
    }
  }
  if (oldKnown)
    state.oldTree.takeMade(paths.oldBytes, {"tom.ile", "bdclib", "ann.ile"}, made);
  else
    state.oldTree.take(paths.oldBytes);

  MessagesScope scope(messages);
  // The upgrader runs in the program folder it is given (its own, as the
  // program's start passes it): the engine's master copies (bdclib/root.mdb)
  // are read from there, not from beside the fuzz program, where each input
  // looked for a missing bdclib through a listing of the build's programs.
  const detail::ProgramHomeScope home(paths.programBytes);
  const QString here = QDir::currentPath();
  const QStringList users = uplift::oldUserFolders(paths.old);
  LEXOR_FUZZ_EXPECT(users.contains(QStringLiteral("tom.ile")));
  // One whole upgrade per input, of the user folder the option byte's high
  // bits pick among those listed.
  if (!users.isEmpty()) {
    const QString& user = users[static_cast<qsizetype>((size > 0 ? data[0] >> 2 : 0) % users.size())];
    uplift::runUpgrade({option, paths.old, user, paths.program});
    QDir::setCurrent(here);
  }
  state.oldTreeChecked = state.oldTree.stillAsFound();
  LEXOR_FUZZ_EXPECT(state.oldTreeChecked);
  // The scratch folder never stays behind, and nothing is read through a link.
  struct stat st {};
  LEXOR_FUZZ_EXPECT(::lstat((paths.newUserBytes + "/TmpToConvert").c_str(), &st) != 0);
  detail::forEachFileHead(paths.newUserBytes, detail::linkTarget().size(),
                          [&](const std::string& head) { LEXOR_FUZZ_EXPECT(!detail::readThroughLink(head)); });

  if (!groupHelpers) return limits.ok();
  state.oldTreeChecked = false;  // the group helpers read the old user folder
  // The group helpers over the old user folder: listing, copying, deleting.
  const QStringList listed = ktcomm::matchingFiles(paths.oldUserPattern);
  for (const QString& f : listed) LEXOR_FUZZ_EXPECT(f.startsWith(paths.oldUserPrefix));
  lexor::RefusedFiles refused;
  const int copied = ktcomm::vcCopyGroupFile(paths.copyGbk, paths.oldUserPattern, &refused);
  LEXOR_FUZZ_EXPECT(copied >= 0 || copied == -3);
  LEXOR_FUZZ_EXPECT(copied == -3 || refused.empty());
  const int deleted = ktcomm::vcBatDeleteFile(paths.copyPattern);
  LEXOR_FUZZ_EXPECT(deleted >= 0 || deleted == -3);
  LEXOR_FUZZ_EXPECT(detail::noFilesIn(paths.copyBytes));
  return limits.ok();
}

inline bool runUpgradeArchive(const std::uint8_t* data, std::size_t size) {
  return runUpgradeArchive(data, size, true);
}

// For the fuzz program: the whole plan on every input, the group helpers
// after it on inputs whose last byte is odd (they cost a fifth of an input
// and need no plan to reach them). The seeded test runs both on every input.
inline bool runUpgradeArchivePicked(const std::uint8_t* data, std::size_t size) {
  return runUpgradeArchive(data, size, size == 0 || data[size - 1] % 2 == 1);
}

inline std::string upgradeArchive(int option, unsigned answers,
                                  std::initializer_list<std::tuple<int, std::string, std::string>> entries) {
  std::string out{static_cast<char>(option), static_cast<char>(answers)};
  for (const auto& [kind, name, content] : entries) {
    out += static_cast<char>(kind);
    out += static_cast<char>(name.size());
    out += name;
    out += static_cast<char>(content.size() / 64);
    out += content.substr(0, content.size() / 64 * 64);
  }
  return out;
}

inline std::span<const std::string> upgradeSeeds() {
  const std::string header(400, '\0');
  const std::string pages = header + std::string("\x01\0\0\0\x01\0\0\0", 8) + std::string(56, '\0');
  static const std::string seeds[] = {
      upgradeArchive(3, 0xff, {{0, "3b0.tag", header + std::string(64, '\x01')}, {0, "3b0.pag", pages},
                               {0, "note1.lib", std::string(64, '$')}, {1, "usernote.mdb", std::string(64, 'S')},
                               {2, "zjmine.lib", std::string(64, '$')}}),
      upgradeArchive(1, 0x0f, {{0, "1b5.tag", header + std::string(64, '\x02')}, {0, "2b4.pag", pages},
                               {0, "\\..\\..\\..\\victim.tag", header}, {3, "3b7.tag", ""},
                               {4, "note9.lib", ""}, {6, "3b1.tag", header}}),
      upgradeArchive(0, 0x55, {{0, "0b2.tag", header + std::string(64, '\x03')}, {0, "root.mdb", std::string(64, 'r')},
                               {5, "..\\..\\climb.ile", ""}, {0, "4b0.tag", ""},
                               {1, "\\..\\..\\..\\..\\PWNED.mdb", std::string(64, 'p')}}),
      // A FIFO, then a file of the same name: the unpacking must not wait on it.
      upgradeArchive(3, 0x00, {{3, "3b0.tag", ""}, {0, "3b0.tag", header}, {0, "3b0.pag", pages}}),
      // Names holding the wildcards themselves, in the user folder the high
      // bits pick (tom.ile, after ann.ile): the scratch folder is still emptied.
      upgradeArchive(2 | 1 << 2, 0x2a, {{0, "**", std::string(64, '*')}, {0, "3b0*.tag", header}, {0, "?", ""}}),
  };
  return seeds;
}

inline std::vector<std::uint8_t> makeUpgradeInput(std::mt19937& rng) {
  return mutateSeed(rng, upgradeSeeds(), std::string_view("\\./\n\x01" "*?", 7), 1500);
}

}  // namespace corvex::fuzz
