/*
 * Carries out file operations on GBK paths: existence test, copy, append, rename, delete, wildcard
 * listing, copying or deleting a group of files, finding a marker file under removable media
 * folders, and handing out matching names one per call. Paths are converted from GBK and mostly
 * resolved through the platform helpers; every copy reads the whole file into memory, at most 1
 * GiB, and writes it through the save helper. The return codes follow one pattern: -1 for a
 * missing or unopenable source, -2 for other read failures, -3 for a destination or write failure.
 * matchingFiles is the one listing used by the group copy, the batch delete and FindFile.
 */
#include "common/fileops.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace ktcomm {
namespace {

// Files copied whole through memory; nothing the suite copies comes near this.
constexpr std::uint64_t kMaxCopyBytes = std::uint64_t{1} << 30;

QString resolved(std::string_view gbkPath) { return lexor::resolveGbkPath(gbkPath); }

// CannotOpen maps to -1; every other read error maps to -2.
int readError(lexor::ReadError e) { return e == lexor::ReadError::CannotOpen ? -1 : -2; }

bool isRegularFile(const QString& path) {
  QFileInfo fi(path);
  return fi.exists() && fi.isFile();
}

// A function-local static so a test can replace the media roots; nullopt selects the system roots.
std::optional<std::vector<std::pair<QString, int>>>& mediaRootsOverride() {
  static std::optional<std::vector<std::pair<QString, int>>> roots;
  return roots;
}

// Folders `depth` levels below `base`.
void collectFolders(const QString& base, int depth, QStringList& out) {
  // Depth 0 yields the base itself; e.g. "/media" at depth 2 gives every "/media/<one>/<two>"
  // folder.
  if (depth == 0) {
    out << base;
    return;
  }
  const QStringList subs =
      QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& s : subs) collectFolders(base + QLatin1Char('/') + s, depth - 1, out);
}

// Both paths must stat; a target that does not exist yet gives false, so the copy goes ahead.
bool sameInode(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int copyOne(const QString& from, const QString& to) {
  lexor::ReadResult src = lexor::readFile(from, kMaxCopyBytes);
  if (!src) return readError(src.error);
  return lexor::saveFile(to, src.data) ? 0 : -3;
}

}  // namespace

// The path is only converted from GBK, not resolved as the other calls resolve theirs.
int vcIfFileExist(std::string_view path) {
  if (path.empty()) return 0;
  return lexor::pathExists(lexor::fromGbk(path)) ? 1 : 0;
}

int vcCopyFile(std::string_view source, std::string_view destination) {
  if (source.empty()) return -1;
  if (destination.empty()) return -3;
  return copyOne(resolved(source), resolved(destination));
}

// The destination is read whole, the source appended in memory, and the result saved whole; a
// missing destination makes this a plain copy.
int vcAppendFile(std::string_view source, std::string_view destination) {
  if (source.empty()) return -1;
  if (destination.empty()) return -3;
  lexor::ReadResult src = lexor::readFile(resolved(source), kMaxCopyBytes);
  if (!src) return readError(src.error);
  const QString dst = resolved(destination);
  std::vector<std::uint8_t> all;
  if (QFileInfo::exists(dst)) {
    lexor::ReadResult old = lexor::readFile(dst, kMaxCopyBytes);
    if (!old) return readError(old.error);
    all = std::move(old.data);
  }
  all.insert(all.end(), src.data.begin(), src.data.end());
  return lexor::saveFile(dst, all) ? 0 : -3;
}

int vcRename(std::string_view oldPath, std::string_view newPath) {
  const QString from = resolved(oldPath);
  // An empty, missing or non-regular source counts as nothing to do and returns 0; renaming a path
  // onto itself also returns 0 untouched.
  if (oldPath.empty() || !isRegularFile(from)) return 0;
  if (newPath.empty()) return -1;
  const QString to = resolved(newPath);
  if (to == from) return 0;
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0
                                                                                              : -1;
}

int vcUnlink(std::string_view path) {
  const QString p = resolved(path);
  if (path.empty() || !isRegularFile(p)) return 0;
  // A file gone between the check and the unlink still counts as deleted.
  return ::unlink(QFile::encodeName(p).constData()) == 0 || errno == ENOENT ? 0 : -1;
}

QStringList matchingFiles(std::string_view gbkPattern) {
  const QString p = lexor::slashPath(lexor::fromGbk(gbkPattern));
  // A pattern ending in '/' names no file and matches nothing.
  if (p.isEmpty() || p.endsWith(QLatin1Char('/'))) return {};
  const qsizetype cut = p.lastIndexOf(QLatin1Char('/'));
  const QString dir = cut >= 0 ? p.left(cut + 1) : QString();
  const QString name = cut >= 0 ? p.mid(cut + 1) : p;
  // "name.*" also takes "name" without an extension, as the names were meant.
  const bool anyExt = name.endsWith(QLatin1String(".*"));
  const QString bare = anyExt ? name.chopped(2) : QString();
  // The listing takes what the pattern takes, or for "name.*" what "name*"
  // takes (both forms among them), so that only candidates are built.
  if (!anyExt) return lexor::findEntries(dir + name, lexor::EntryKind::Files);
  QStringList out;
  // For "dir/a.*" the listing is "dir/a*", then "a.txt" and "a" are kept while "ab" is dropped.
  for (const QString& f : lexor::findEntries(dir + bare + QLatin1Char('*'), lexor::EntryKind::Files)) {
    const QString fileName = f.mid(f.lastIndexOf(QLatin1Char('/')) + 1);
    if (lexor::wildcardMatch(name, fileName) || lexor::wildcardMatch(bare, fileName)) out << f;
  }
  return out;
}

// Returns the number copied, or -3 when any file was refused, even though the others were still
// copied; an empty destination means the current folder.
int vcCopyGroupFile(std::string_view destFolder, std::string_view pattern, lexor::RefusedFiles* refused) {
  QString dest = lexor::slashPath(lexor::fromGbk(destFolder));
  if (dest.isEmpty()) dest = QStringLiteral("./");
  if (!dest.endsWith(QLatin1Char('/'))) dest += QLatin1Char('/');
  dest = lexor::resolvePath(dest);
  int copied = 0;
  bool failed = false;
  auto refuse = [&](const QString& name, lexor::Refusal why) {
    failed = true;
    if (refused) refused->push_back({name, why});
  };
  for (const QString& f : matchingFiles(pattern)) {
    // The listed name is one component of the destination, never a path.
    const qsizetype cut = f.lastIndexOf(QLatin1Char('/'));
    const QString folder = cut >= 0 ? f.left(cut) : QStringLiteral(".");
    const QString name = f.mid(cut + 1);
    // A screened-out file is recorded and skipped; the rest of the group goes on.
    if (const auto why = lexor::screenListedFile(folder, name, kMaxCopyBytes)) {
      refuse(name, *why);
      continue;
    }
    const QString target = lexor::joinComponent(dest, name);
    // Copying a file onto itself would only rewrite it. Two names of one
    // file share their inode: only then are the paths compared.
    if (sameInode(target, f) && QFileInfo(target).canonicalFilePath() == QFileInfo(f).canonicalFilePath()) continue;
    lexor::ReadResult src = lexor::readFile(f, kMaxCopyBytes);
    if (!src)
      refuse(name, lexor::refusalOf(src.error));
    else if (!lexor::saveFile(target, src.data))
      refuse(name, lexor::Refusal::CannotWrite);
    else
      ++copied;
  }
  return failed ? -3 : copied;
}

int vcBatDeleteFile(std::string_view pattern) {
  int deleted = 0;
  bool failed = false;
  for (const QString& f : matchingFiles(pattern)) {
    if (::unlink(QFile::encodeName(f).constData()) == 0)
      ++deleted;
    else
      failed = true;
  }
  // Files that were deleted stay deleted when another fails; only the count is lost.
  return failed ? -3 : deleted;
}

QStringList mediaFolders() {
  static const std::vector<std::pair<QString, int>> kSystem = {
      {QStringLiteral("/media"), 2}, {QStringLiteral("/run/media"), 2}, {QStringLiteral("/mnt"), 1}};
  const auto& roots = mediaRootsOverride() ? *mediaRootsOverride() : kSystem;
  QStringList out;
  for (const auto& [base, depth] : roots) collectFolders(base, depth, out);
  return out;
}

void setMediaRootsForTesting(std::optional<std::vector<std::pair<QString, int>>> roots) {
  mediaRootsOverride() = std::move(roots);
}

int vcIfCdFileReady(std::string_view marker, std::string& folder) {
  folder.clear();
  const QString name = lexor::slashPath(lexor::fromGbk(marker));
  // The marker must be a bare file name, never a path.
  if (name.isEmpty() || name.contains(QLatin1Char('/'))) return 0;
  for (const QString& m : mediaFolders()) {
    if (isRegularFile(lexor::resolvePath(m + QLatin1Char('/') + name))) {
      folder = lexor::toGbk(m);
      return 1;
    }
  }
  return 0;
}

// The first call lists all matches into the state; each later call hands out the next file name
// without its folder, and 0 once they run out.
int FindFile(FindFileState& state, std::string& name) {
  name.clear();
  if (!state.m_started) {
    state.m_started = true;
    state.m_matches = matchingFiles(state.m_pattern);
    state.m_next = 0;
  }
  if (state.m_next >= state.m_matches.size()) return 0;
  const QString& f = state.m_matches[state.m_next++];
  name = lexor::toGbk(f.mid(f.lastIndexOf(QLatin1Char('/')) + 1));
  return 1;
}

}  // namespace ktcomm
