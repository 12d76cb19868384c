// Copying an upgrade CD and appending entries to a root text file.
#include "common/fileops.h"
#include "engine/convert_folder.h"
#include "engine/vcapi/vc_side_convert.h"
#include "platform/codepage.h"
#include "engine/userfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/records.h"

#include <QDir>

namespace corvex {

namespace {
// Upper bound passed to readFile for the index, text and sea files, which is 64 MiB; a larger file
// fails to read.
constexpr std::uint64_t kMaxSeaBytes = 64u << 20;
}

// Makes sure the path ends in one separator: "a" becomes "a\", "a\" and "a/" come back unchanged,
// and an empty path becomes "\".
std::string AppendBackslash(std::string_view path) {
  std::string p(path);
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

// The result is the first medium whose "upgrade" subfolder holds lexor.exe, meaning its size is
// not negative. It is returned resolved and ending in '/'. When no medium qualifies, the result is
// an empty string.
QString FindUpgradeCdFolder(const QStringList& mediaFolders) {
  for (const QString& medium : mediaFolders) {
    const QString dir = QDir(medium).filePath(QStringLiteral("upgrade"));
    if (lexor::fileSize(lexor::resolvePath(dir + QStringLiteral("/lexor.exe"))) >= 0)
      return lexor::resolvePath(dir) + QLatin1Char('/');
  }
  return {};
}

int upgradeFromFolder(const QString& upgradeFolder, std::string_view folder) {
  const QString install = lexor::resolveGbkPath(AppendBackslash(folder));
  // 2 when the install folder has no lexor.exe, so nothing is copied into a folder that is not an
  // installation.
  if (lexor::fileSize(lexor::resolvePath(QDir(install).filePath(QStringLiteral("lexor.exe")))) < 0) return 2;
  // Both copies always run, even after the first one fails. A missing source folder (-1) counts as
  // success, and only -3 from either copy is reported.
  const int files = convert::copyFolderFiles(upgradeFolder, install);
  const int books = convert::copyFolderFiles(lexor::resolvePath(QDir(upgradeFolder).filePath(QStringLiteral("bdclib"))),
                                             lexor::resolvePath(QDir(install).filePath(QStringLiteral("bdclib"))));
  return files == -3 || books == -3 ? -3 : 0;
}

int vcUpgrade(std::string_view folder) {
  const QString cd = FindUpgradeCdFolder(ktcomm::mediaFolders());
  // 1 when no medium carries an upgrade folder.
  if (cd.isEmpty()) return 1;
  return upgradeFromFolder(cd, folder);
}

// Returns -1 when the index or text cannot be read and -2 for offsets that are out of order, past
// the text or past 32 bits. It returns 2 when an existing sea cannot be read or a write fails. A
// missing sea is treated as empty.
int vcAppendRvkwordsToSea(std::string_view index, std::string_view text, std::string_view newIndex,
                          std::string_view sea) {
  const lexor::ReadResult idx = lexor::readFile(lexor::resolveGbkPath(index), kMaxSeaBytes);
  const lexor::ReadResult txt = lexor::readFile(lexor::resolveGbkPath(text), kMaxSeaBytes);
  if (!idx || !txt) return -1;
  const QString seaPath = lexor::resolveGbkPath(sea);
  lexor::ReadResult old;
  if (lexor::fileSize(seaPath) >= 0) {
    old = lexor::readFile(seaPath, kMaxSeaBytes);
    if (!old) return 2;
  }

  // Each 32-bit offset in the index is rebased so the copied block starts at the old sea's end.
  // With a 100-byte sea and offsets 40, 55 and 70, the new index holds 100, 115 and 130.
  const lexor::RecordReader r(idx.data);
  const std::size_t n = idx.data.size() / 4;
  lexor::RecordWriter newIdx(n * 4);
  lexor::Bytes appended = old.data;
  if (n > 0) {
    const std::uint32_t first = *r.u32(0);
    const std::uint32_t last = *r.u32((n - 1) * 4);
    const std::uint64_t end = old.data.size();
    if (first > last || last >= txt.data.size()) return -2;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t o = *r.u32(i * 4);
      if (o < first || o > last || end + (o - first) > 0xFFFFFFFFu) return -2;
      newIdx.u32(static_cast<std::uint32_t>(end + (o - first)));
    }
    // The entries from the first through the last, which runs to the next "$".
    std::size_t stop = last + 1;
    while (stop < txt.data.size() && txt.data[stop] != '$') ++stop;
    appended.insert(appended.end(), txt.data.begin() + first, txt.data.begin() + static_cast<std::ptrdiff_t>(stop));
    // Each appended block is closed with "$@" after its last entry.
    appended.push_back('$');
    appended.push_back('@');
  }
  // The new index is written even when it is empty, but the sea is rewritten only when something
  // was appended.
  if (!saveUserFile(lexor::resolveGbkPath(newIndex), newIdx.data())) return 2;
  if (n > 0 && !saveUserFile(seaPath, appended)) return 2;
  return 0;
}

}  // namespace corvex
