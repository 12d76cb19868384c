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
#include "platform/codepage.h"
#include "platform/services.h"
#include "upgrade/upgradeplan.h"

#include <QDir>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvex::fuzz {

namespace detail {

// Every entry under folder with its kind and, for small regular files, its
// bytes. Plain system calls: this runs twice for every input.
inline void treeOf(const std::string& folder, std::map<std::string, std::string>& out) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> folders;
  while (const dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    const std::string path = folder + '/' + e->d_name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) folders.push_back(path);
    out[path] = S_ISREG(st.st_mode) ? readBack(QFile::decodeName(path.c_str())) : std::to_string(st.st_mode);
  }
  ::closedir(dir);
  for (const std::string& f : folders) treeOf(f, out);
}
inline std::map<std::string, std::string> treeOf(const QString& folder) {
  std::map<std::string, std::string> out;
  treeOf(QFile::encodeName(folder).toStdString(), out);
  return out;
}

// True when bytes begin as the file the archive's links lead to: a reader
// followed one. Compared by checksum, so that the fuzzer (which learns the
// bytes of every comparison it sees) cannot learn the file and write it as
// an input's own content.
inline bool readThroughLink(const std::string& bytes) {
  static const std::string target = readBack(QStringLiteral("/etc/passwd"));
  const std::size_t n = std::min(bytes.size(), target.size());
  if (n < 16) return false;
  auto sum = [](std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
  };
  return sum(std::string_view(bytes).substr(0, n)) == sum(std::string_view(target).substr(0, n));
}

}  // namespace detail

// Archive: byte 0 the version option (low two bits) and the user folder to
// upgrade (the other bits), byte 1 the answers; then
// entries of [kind][name length][name][content length][content]. Kinds: 0 a
// file of the old user folder tom.ile, 1 a file of the old installation,
// 2 of its bdclib, 3 a FIFO in tom.ile, 4 a link in tom.ile leading out of
// the program folder, 5 a folder of the old installation (a user folder when
// its name ends in .ile), 6 a file of a second user folder.
inline bool runUpgradeArchive(const std::uint8_t* data, std::size_t size) {
  Limits limits;
  const QString program = QDir::current().absoluteFilePath(QStringLiteral(".."));
  QDir prog(program);
  // Start from a clean installation: no user folders, no old installation.
  detail::removeTree(QFile::encodeName(program).toStdString(), false, {"bdclib", "dictlib", "u.ile", "config"});
  detail::removeTree(QFile::encodeName(prog.filePath(QStringLiteral("bdclib"))).toStdString(), false);
  writeInput(prog.filePath(QStringLiteral("usernote.mdb")), "SQLite format 3");
  writeInput(prog.filePath(QStringLiteral("bdclib/root.mdb")), "master root");
  prog.mkpath(QStringLiteral("old/tom.ile"));
  prog.mkpath(QStringLiteral("old/bdclib"));
  prog.mkpath(QStringLiteral("old/ann.ile"));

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
  const QByteArray old = QFile::encodeName(prog.filePath(QStringLiteral("old")));
  for (int entries = 0; at < size && entries < 24; ++entries) {
    const int kind = data[at++] % 7;
    const std::size_t nameLen = at < size ? data[at++] % 40 : 0;
    std::string name = take(nameLen);
    for (char& c : name)
      if (c == '/' || c == '\0') c = '\\';  // a name holds any byte but these
    const std::size_t contentLen = at < size ? (data[at++] % 16) * 64 : 0;
    const std::string content = take(contentLen);
    if (name.empty() || name == "." || name == "..") continue;
    static const char* const folders[] = {"/tom.ile/", "/", "/bdclib/", "/tom.ile/", "/tom.ile/", "/", "/ann.ile/"};
    const QByteArray path = old + folders[kind] + QByteArray::fromStdString(name);
    if (kind == 3) {
      ::mkfifo(path.constData(), 0600);
    } else if (kind == 4) {
      ::symlink("/etc/passwd", path.constData());
    } else if (kind == 5) {
      ::mkdir(path.constData(), 0700);
    } else {
      writeInput(QFile::decodeName(path), content);
    }
  }
  const auto oldBefore = detail::treeOf(prog.filePath(QStringLiteral("old")));

  MessagesScope scope(messages);
  const QString here = QDir::currentPath();
  const QStringList users = uplift::oldUserFolders(prog.filePath(QStringLiteral("old")));
  LEXOR_FUZZ_EXPECT(users.contains(QStringLiteral("tom.ile")));
  // One whole upgrade per input, of the user folder the option byte's high
  // bits pick among those listed.
  if (!users.isEmpty()) {
    const QString& user = users[static_cast<qsizetype>((size > 0 ? data[0] >> 2 : 0) % users.size())];
    uplift::runUpgrade({option, prog.filePath(QStringLiteral("old")), user, program});
    QDir::setCurrent(here);
  }
  LEXOR_FUZZ_EXPECT(detail::treeOf(prog.filePath(QStringLiteral("old"))) == oldBefore);
  // The scratch folder never stays behind, and nothing is read through a link.
  LEXOR_FUZZ_EXPECT(!QFileInfo::exists(prog.filePath(QStringLiteral("tom.ile/TmpToConvert"))));
  for (const auto& [path, bytes] : detail::treeOf(prog.filePath(QStringLiteral("tom.ile"))))
    LEXOR_FUZZ_EXPECT(!detail::readThroughLink(bytes));

  // The group helpers over the old user folder: listing, copying, deleting.
  const std::string pattern = lexor::toGbk(prog.filePath(QStringLiteral("old/tom.ile/*.*")));
  const QStringList listed = ktcomm::matchingFiles(pattern);
  for (const QString& f : listed) LEXOR_FUZZ_EXPECT(f.startsWith(prog.filePath(QStringLiteral("old/tom.ile/"))));
  prog.mkpath(QStringLiteral("copy"));
  lexor::RefusedFiles refused;
  const int copied = ktcomm::vcCopyGroupFile(lexor::toGbk(prog.filePath(QStringLiteral("copy"))), pattern, &refused);
  LEXOR_FUZZ_EXPECT(copied >= 0 || copied == -3);
  LEXOR_FUZZ_EXPECT(copied == -3 || refused.empty());
  const int deleted = ktcomm::vcBatDeleteFile(lexor::toGbk(prog.filePath(QStringLiteral("copy/*.*"))));
  LEXOR_FUZZ_EXPECT(deleted >= 0 || deleted == -3);
  LEXOR_FUZZ_EXPECT(QDir(prog.filePath(QStringLiteral("copy"))).entryList(QDir::Files | QDir::System).isEmpty());
  return limits.ok();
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
