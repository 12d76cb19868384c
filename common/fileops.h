#pragma once
// File helpers of the common library. Paths are GBK bytes, relative to the
// current folder or absolute, with '\' or '/'; existing files and folders are
// found regardless of letter case. Results follow the suite's codes:
// 0 (or a count) done, -1 cannot open, -2 cannot read, -3 cannot write.
#include "platform/files.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ktcomm {

// Nonzero when the file (or folder) exists.
int vcIfFileExist(std::string_view path);

// Copies the source over the destination through the save helper: the old
// destination stays whole when the copy fails.
int vcCopyFile(std::string_view source, std::string_view destination);
// Appends the source's bytes to the end of the destination (created when
// missing), through the save helper.
int vcAppendFile(std::string_view source, std::string_view destination);
// Renames a file, replacing a file of the new name. A missing file is no error
// (0); -1 when the rename fails.
int vcRename(std::string_view oldPath, std::string_view newPath);
// Deletes a file. A missing file is no error (0); -1 when it cannot be deleted.
int vcUnlink(std::string_view path);
// Copies every file matching the wildcard pattern ("..\\old\\note*.*") into the
// destination folder, overwriting files of the same names. The number of files
// copied, or -3 when any copy failed (the others are still copied; those left
// behind, and why, go to refused). A listed name is one file name, never
// re-parsed as a path: one holding a separator, ".." or a control character,
// a link out of its folder and anything but a regular file are refused.
int vcCopyGroupFile(std::string_view destFolder, std::string_view pattern, lexor::RefusedFiles* refused = nullptr);
// Deletes every file matching the pattern; the number deleted, or -3 when any
// could not be deleted (the others still are).
int vcBatDeleteFile(std::string_view pattern);

// Files (not folders) matching a wildcard pattern: '*' and '?', letters in any
// case, and a trailing ".*" also matches names without an extension ("*.*"
// lists every file). Full paths, sorted by name.
QStringList matchingFiles(std::string_view gbkPattern);

// Searches the mounted media folders for a marker file in their top folder.
// Nonzero when found, with that media folder (GBK) in `folder`.
int vcIfCdFileReady(std::string_view marker, std::string& folder);
// The mounted media folders, in search order: /media/*/*, /run/media/*/*, /mnt/*.
QStringList mediaFolders();
// Test hook: search under these (folder, depth) roots instead (an empty list
// finds no media); nullopt restores the real ones.
void setMediaRootsForTesting(std::optional<std::vector<std::pair<QString, int>>> roots);

// A wildcard file search, step by step. The matches are taken when the first
// FindFile call is made, sorted by name.
class FindFileState {
 public:
  explicit FindFileState(std::string_view pattern) : m_pattern(pattern) {}
  const std::string& pattern() const { return m_pattern; }

 private:
  friend int FindFile(FindFileState& state, std::string& name);
  std::string m_pattern;
  bool m_started = false;
  QStringList m_matches;
  qsizetype m_next = 0;
};

// Nonzero and the next matching file's name (without its folder, GBK) in
// `name`; 0 with `name` empty when there are no more.
int FindFile(FindFileState& state, std::string& name);

}  // namespace ktcomm
