#pragma once
// The suite's file names were written for a case-insensitive file system with
// '\' separators. This layer turns '\' into '/' and finds existing files and
// folders regardless of letter case. New files keep the name as written.
#include <QString>
#include <QStringList>
#include <string_view>
#include <sys/stat.h>

namespace lexor {

// '\' -> '/', nothing else changed.
QString slashPath(const QString& path);

// The path of an existing entry matching `path` case-insensitively, component by
// component (relative paths start at the current folder). When some component
// does not exist, the matched prefix is kept and the rest is appended as written,
// so the result can be used to create the file.
QString resolvePath(const QString& path);
// The same, also saying whether the result names an existing entry and, when
// it does, giving its status in st (links followed): the stat that found the
// path is handed back, so a caller that wants the size or kind makes no second
// one (a path that exists as written costs one stat in all).
QString resolvePath(const QString& path, struct stat& st, bool& exists);
// The same for a GBK path coming from the engine interface.
QString resolveGbkPath(std::string_view gbkPath);

// A name read from a folder listing is one path component: it is joined to
// its folder as it is and never re-parsed as a path, so a legal Linux name
// such as \..\victim.txt cannot climb out of the folder.
// Why a name cannot stand as such a component; None when it can: not empty,
// not "." or "..", no '/', '\\' or "..", no control character.
enum class NameProblem { None, Empty, Separator, DotDot, Control, Drive };
NameProblem componentProblem(const QString& name);
// folder + "/" + the entry of folder matching name regardless of letter case
// (name as written when none does); empty when componentProblem(name) says
// no. The folder is taken as it is (resolve it first when it needs that).
QString joinComponent(const QString& folder, const QString& name);
// A name that comes from a disc or from a list and is to become a file of a
// destination folder: what componentProblem refuses (either slash, "..",
// an absolute path), and a drive prefix as in "C:x", which the suite's paths,
// written for drive letters, would take for another drive (Drive).
NameProblem listedNameProblem(const QString& name);
// joinComponent(folder, name) when listedNameProblem(name) says None, else
// empty: the path never leaves folder.
QString confinedPath(const QString& folder, const QString& name);

// True when an entry exists under the case-insensitive match.
bool pathExists(const QString& path);

// Case-insensitive wildcard match of file names ('*' and '?').
bool wildcardMatch(const QString& pattern, const QString& name);

// Entries of a folder matching a wildcard pattern in `dirAndPattern`
// ("..\\bdclib\\zj*.lib", "*.ile"): full paths, sorted by name.
// filesOnly / dirsOnly limit what is listed.
enum class EntryKind { Any, Files, Dirs };
QStringList findEntries(const QString& dirAndPattern, EntryKind kind = EntryKind::Any);

// The base of a user's data files: $XDG_DATA_HOME when it is an absolute
// path (a relative one is invalid and ignored, as the desktop's rule for it
// says), otherwise `home` + "/.local/share".
QString dataHomeFrom(const QString& xdgDataHome, const QString& home);
// The same for this process's environment and home folder.
QString userDataHome();

// The program folder: $LEXOR_HOME when set; otherwise the executables'
// folder when this system user can write it and it is not an installed
// package's (kInstalledMarkerName); otherwise a program folder of this
// system user's own, root included,
// $XDG_DATA_HOME/lexor2003 (~/.local/share/lexor2003), made from the
// installed folder the first time a program of the suite asks in a process
// and refreshed on later runs (preparePerUserProgramFolder).
QString programFolder();
// What went wrong making or refreshing the per-user program folder (naming
// the folder), or why there is none (LEXOR_HOME naming no folder, HOME unset
// for a per-user folder); empty when nothing did. Programs show it at start.
QString programFolderProblem();
// What every program does first: the program folder checked (as
// programFolderProblem) and made the current folder. False when it cannot
// be, after the reason was shown (messages()) and written to stderr: the
// program ends with a non-zero status rather than work in another folder.
bool enterProgramFolderOrSay();

struct ProgramFolderChoice {
  QString folder;     // the program folder
  QString installed;  // the executables' folder it is made from (per-user choice only)
  bool perUser = false;
};
// The choice itself, from what the environment and the file system say.
// exeFolderWritable is false for an installed package's folder, whoever runs
// it. dataHome is $XDG_DATA_HOME (empty: home + "/.local/share").
ProgramFolderChoice chooseProgramFolder(const QString& lexorHome, const QString& exeFolder, bool exeFolderWritable,
                                        const QString& dataHome, const QString& home);

// Makes `folder` a program folder of the installed suite in `installed`:
// the large read-only data (dictlib, wdpron2, sound, font, doc) and the
// programs and libraries are linked, so a new version of the package is seen
// at once; what the programs write is copied: bdclib/ (books, root-library
// masters; user books and edited libraries are made there later) and
// usernote.mdb. The manifest kShippedManifestName records the size and
// checksum of each shipped file a copy was made from; on a later run a
// missing copy is made, a copy still as shipped is replaced by a newer
// shipped file, and a copy the user changed (or one the manifest does not
// name) is kept. Records and user books are never touched. False with a
// message naming the folder when it cannot be written.
bool preparePerUserProgramFolder(const QString& installed, const QString& folder, QString* error);

// In an installed package's program folder: the suite runs from a per-user
// folder, whoever runs it.
inline constexpr char kInstalledMarkerName[] = "lexor2003.installed";
// In a per-user folder: the shipped files its copies were made from.
inline constexpr char kShippedManifestName[] = "shipped.manifest";

}  // namespace lexor
