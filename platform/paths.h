#pragma once
// The suite's file names were written for a case-insensitive file system with
// '\' separators. This layer turns '\' into '/' and finds existing files and
// folders regardless of letter case. New files keep the name as written.
#include <QString>
#include <QStringList>
#include <string_view>

namespace lexor {

// '\' -> '/', nothing else changed.
QString slashPath(const QString& path);

// The path of an existing entry matching `path` case-insensitively, component by
// component (relative paths start at the current folder). When some component
// does not exist, the matched prefix is kept and the rest is appended as written,
// so the result can be used to create the file.
QString resolvePath(const QString& path);
// The same for a GBK path coming from the engine interface.
QString resolveGbkPath(std::string_view gbkPath);

// True when an entry exists under the case-insensitive match.
bool pathExists(const QString& path);

// Case-insensitive wildcard match of file names ('*' and '?').
bool wildcardMatch(const QString& pattern, const QString& name);

// Entries of a folder matching a wildcard pattern in `dirAndPattern`
// ("..\\bdclib\\zj*.lib", "*.ile"): full paths, sorted by name.
// filesOnly / dirsOnly limit what is listed.
enum class EntryKind { Any, Files, Dirs };
QStringList findEntries(const QString& dirAndPattern, EntryKind kind = EntryKind::Any);

// The program folder: $LEXOR_HOME when set, otherwise the executable's folder.
QString programFolder();

}  // namespace lexor
