// The folders where a journal is finished: the suite's own, found from the
// program folder and opened by descriptor. A journal anywhere else (the
// folder of a word list the learner chose, the program folder's parent) is
// never followed: whoever can write there could name any file of the learner.
#include "files.h"
#include "files_internal.h"

#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lexor::detail {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool endsWithIgnoringCase(std::string_view name, std::string_view end) {
  return name.size() > end.size() && ::strncasecmp(name.data() + name.size() - end.size(), end.data(), end.size()) == 0;
}

bool isUserFolderName(std::string_view name) { return endsWithIgnoringCase(name, ".ile"); }

bool isBookFolderName(std::string_view name) { return name.size() == 6 && ::strncasecmp(name.data(), "bdclib", 6) == 0; }

// A folder below dirFd: a real one, or (allowLink) a user folder this user
// linked there himself (a user folder kept on another disk).
int openChild(int dirFd, const char* name, bool allowLink) {
  const int fd = ::openat(dirFd, name, kFolderFlags);
  if (fd >= 0 || !allowLink || (errno != ELOOP && errno != ENOTDIR) || !isUserFolderName(name)) return fd;
  struct stat link {};
  if (::fstatat(dirFd, name, &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode) || link.st_uid != ::geteuid())
    return -1;
  return ::openat(dirFd, name, kFolderFlags & ~O_NOFOLLOW);
}

// The entry of the open folder dirFd (listed at dirPath) that is the folder
// `want`, among the names `kind` accepts; opened by descriptor.
template <class Kind>
std::optional<std::pair<Fd, std::string>> childThatIs(int dirFd, const std::string& dirPath, const struct stat& want,
                                                      Kind&& kind) {
  std::vector<std::string> names;
  forEachEntry(dirPath.c_str(), [&](const char* name, unsigned char, int) {
    if (kind(std::string_view(name))) names.emplace_back(name);
  });
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, 0) != 0 || !S_ISDIR(st.st_mode) || !sameFile(st, want)) continue;
    Fd fd(openChild(dirFd, name.c_str(), true));
    // What was opened is what was looked at (nothing swapped in between).
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !sameFile(st, want)) return std::nullopt;
    return std::make_pair(std::move(fd), dirPath + '/' + name);
  }
  return std::nullopt;
}

}  // namespace

int openJournalSubfolder(int dirFd, const char* name, bool inProgramFolder) {
  return openChild(dirFd, name, inProgramFolder);
}

std::optional<SuiteFolder> findSuiteFolder(const char* folder) {
  struct stat want {};
  if (::stat(folder, &want) != 0 || !S_ISDIR(want.st_mode)) return std::nullopt;
  const std::string program = programFolderForRecovery();
  if (program.empty()) return std::nullopt;
  // The program folder's own path is the suite's setting (LEXOR_HOME, the
  // per-user folder below a home that may be a link): followed as given.
  Fd programFd(::open(program.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat st {};
  if (!programFd.valid() || ::fstat(programFd.get(), &st) != 0) return std::nullopt;
  SuiteFolder s;
  if (sameFile(st, want)) {
    s.fd = std::move(programFd);
    s.path = program;
    s.programFolder = true;
    return s;
  }
  auto topLevel = [](std::string_view name) { return isBookFolderName(name) || isUserFolderName(name) || isSaveName(name); };
  if (auto child = childThatIs(programFd.get(), program, want, topLevel)) {
    s.fd = std::move(child->first);
    s.path = std::move(child->second);
    s.parentFd = std::move(programFd);
    s.parentPath = program;
    s.parentIsProgramFolder = true;
    return s;
  }
  // A scratch folder in a user folder: the folder is one, and its parent a user folder.
  const char* slash = std::strrchr(folder, '/');
  if (!isSaveName(slash ? slash + 1 : folder)) return std::nullopt;
  struct stat parent {};
  if (::stat((std::string(folder) + "/..").c_str(), &parent) != 0) return std::nullopt;
  auto user = childThatIs(programFd.get(), program, parent, [](std::string_view name) { return isUserFolderName(name); });
  if (!user) return std::nullopt;
  auto scratch = childThatIs(user->first.get(), user->second, want, [](std::string_view name) { return isSaveName(name); });
  if (!scratch) return std::nullopt;
  s.fd = std::move(scratch->first);
  s.path = std::move(scratch->second);
  s.parentFd = std::move(user->first);
  s.parentPath = std::move(user->second);
  return s;
}

}  // namespace lexor::detail
