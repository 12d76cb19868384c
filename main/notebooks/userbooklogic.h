#pragma once
// User books and sorted notebooks without a window: the degree filter, the
// name checks, loading a book or notebook into WordTags and BookIndex, and
// writing a user book (or a sorted notebook) so that a failure leaves the old
// files whole.
#include "platform/services.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace lexmain {

inline constexpr char kMsgUserBookWriteError[] =
    "文件写错误，可能是新书名字不对。新书的名字应该是合法的文件名才行。";
inline constexpr char kMsgUserBookKeptOld[] = "新书生成失败，原有的书没有改变。可能是磁盘空间不足。";
inline constexpr char kMsgNoWordsInRange[] = "没有单词在您选的陌生程度范围内。";

// Keeps the words whose degree lies in [minDegree, maxDegree], in their
// order, at the front of index (positions) and tags (100 header values, then
// one per word); the rest of both arrays is left as it was. The kept count.
int filterByDegree(std::vector<std::int32_t>& index, std::vector<std::int32_t>& tags, int minDegree,
                   int maxDegree);

// The refusal of a typed user-book name, or empty with the trimmed name: the
// name validator, then no blank and no "." (a user book's index has no
// extension, so a dot would hide the book from the book dialog).
QString userBookNameRefusal(const QString& typed, QString* name);
// The title of an existing user book that differs from name only in letter
// case (the books would share their files), or empty.
QString userBookCaseClash(const QString& name, const QStringList& existingTitles);
// Titles of the user books in ..\bdclib (the user folder is current).
QStringList currentUserBookTitles();

// The message of a failed load, with its icon; empty text when loaded.
struct LoadFailure {
  QString text;
  lexor::MsgIcon icon = lexor::MsgIcon::None;
};
// Loads the book or notebook id (by the engine's path rule) into WordTags
// and BookIndex and leaves its library open. WordTags always holds a tag for
// every index entry. On failure both arrays are empty.
LoadFailure loadBookIntoMemory(const QString& id);
void emptyBookArrays();

// Files written under temporary names and renamed over their targets as one
// set only when all of them were written. The temporaries are in a scratch
// folder of the program folder, the parent of the user folder and the book
// folder: a save killed while writing leaves nothing there but that folder,
// which the next reader removes, and the renames, into either folder, are one
// transaction.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();  // anything not committed is removed
  // A temporary for base + ext in the current folder (the user folder or the
  // book folder), to be renamed there; the temporary's base name (GBK,
  // relative to the current folder) for the engine's writers, empty when no
  // scratch folder could be made.
  std::string stage(const QString& base, const QString& ext);
  // Renames every staged file that exists over its target, all as one set;
  // false when they could not be renamed (the old files stay).
  bool commit();
  void discard();

 private:
  struct Entry {
    QString temp, target;
  };
  QString m_scratch;
  std::vector<Entry> m_entries;
};

// Writes user book zj<name> from the loaded arrays (the first count words):
// replace makes it anew from sourceLib; append adds them behind its words,
// sourceLib's bytes appended to its library. sourceLib is relative to the
// book folder. The user folder is current before and after. Empty on
// success, else the message; the old book is then as it was.
QString writeUserBook(const QString& name, const QString& sourceLib, int count, bool append);

// Replaces the index and tag file of a notebook (user folder) by the loaded
// arrays' first count entries, both or neither; false when not written.
bool writeSortedNotebook(const QString& id, int count);

}  // namespace lexmain
