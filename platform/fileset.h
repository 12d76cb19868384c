#pragma once
// Several files replaced as one transaction, and the journal that finishes a
// transaction a crash cut short.
//
// commitTogether: every temporary is written and synced first; then the
// journal ".lexor.journal" in the folder of the first target names each
// temporary and its target with size and checksum, and is synced; then the
// renames; then the journal is removed and the folder synced. A crash at any
// moment leaves the whole old set or, once the journal is in place, a set that
// the next reader of the folder finishes forward.
//
// recoverFolder finishes a journal it finds: forward when every temporary it
// names is whole (or already renamed), else back (the temporaries are
// deleted); then it removes the stale temporaries of the folder. readFile
// calls it (through prepareFolder) before it opens a file and AtomicFile::open
// before it writes one, so no program reads or writes a half-replaced set.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace lexor {

class AtomicFile;

inline constexpr char kJournalName[] = ".lexor.journal";

// Commits files (each opened and fully written) as one transaction. The
// caller holds the lock of their folders where other writers may save. On a
// failure before the journal is in place every file is discarded and the old
// set stays.
bool commitTogether(std::span<AtomicFile* const> files);

// Writes each (target, bytes) pair through commitTogether.
struct FileReplacement {
  QString target;
  std::span<const std::uint8_t> bytes;
};
bool replaceFiles(std::span<const FileReplacement> files);

// Renames finished files (written by other code) over their targets as one
// transaction: each is synced, then the journal, then the renames. Temporaries
// and targets all in one folder: the journal is there. Otherwise they must lie
// in sibling folders or their common parent (a user book's files in the book
// folder and the user folder, staged in a scratch folder of the program
// folder): the journal is in that parent, names them "folder/file", and the
// parent's lock is held until it is gone. A rename whose temporary another
// process already renamed (finishing the journal) counts as done when the
// target holds the new content.
// An entry with an empty temp deletes its target (one missing is skipped):
// the journal names it, the deletions come after every rename, and a journal
// once complete is always finished forward, so the set is never half deleted.
struct StagedRename {
  QString temp;
  QString target;
};
bool renameTogether(std::span<const StagedRename> files);
// Deletes files (in one folder or sibling folders, as above) as one transaction.
bool removeTogether(std::span<const QString> paths);

enum class Recovery { Nothing, Forward, Back, Busy };
// Finishes a journal left in the parent of folder by a set across sibling
// folders, then one left in folder (see above), and removes stale temporaries. Busy: a
// living writer holds the folder, or the journal could not be finished (a
// read-only folder); the journal stays.
// Only in the suite's folders (the program folder; bdclib, user folders and
// scratch folders in it; scratch folders in a user folder), by descriptor:
// a journal's "folder/file" is followed only into a real folder of the
// journal's folder, and only temporaries the save helper names are renamed
// or deleted. Any other folder: Nothing, untouched.
Recovery recoverFolder(const QString& folder);
// The same, leaving stale temporaries alone when cleanTemps is false (what a
// save calls before it writes into the folder: one stat when there is no journal).
Recovery recoverFolder(const QString& folder, bool cleanTemps);

// What readFile calls with the folder of the file it opens: recoverFolder
// for it, and for its parent when the folder lies in a suite folder, each
// when it changed since this process last looked (one stat of each
// otherwise). False when a journal another process left there could not be
// finished (a read-only folder): the files may be a half-replaced set.
bool prepareFolder(const std::string& folder);
// How many folders prepareFolder remembers now (it forgets the least used).
std::size_t preparedFolderCountForTesting();
// prepareFolder for the folder of a file about to be opened (its path as the
// system spells it): every reader that opens record files itself calls it,
// and reads nothing when it says false.
bool prepareFolderOf(const QByteArray& encodedPath);

// Names of the temporaries a journal in folder names (file names), for the
// stale-temporary cleaner, which must never remove them.
std::vector<std::string> journalTemps(const std::string& folder);

// Fault-injection seam for tests: the process ends with SIGKILL at the n-th
// rename, sync (file or folder) or deletion of the save helper counted from
// this call; 0 switches it off.
enum class FaultPoint { Rename, Sync, Delete };
void killAtForTesting(FaultPoint point, int n);
// Test hook: called with its number at every rename of the save helper,
// before the seam may end the process; empty switches it off.
void setRenameHookForTesting(std::function<void(int)> hook);
// Test helper: recoverFolder run in a child process, as another program
// reading the folder would run it; what it did (Busy when it failed).
Recovery recoverFolderInAnotherProcessForTesting(const QString& folder);
// How many renames / syncs / deletions the save helper made in this process.
int faultCountForTesting(FaultPoint point);
// Called by the save helper just before each rename, sync and deletion.
void faultPoint(FaultPoint point);

}  // namespace lexor
