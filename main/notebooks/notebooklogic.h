#pragma once
// The twelve notebooks without a window: their names, list items, word counts,
// the in-use flags, and the check of tags against the index before a notebook
// is learned.
#include <QString>
#include <string>

namespace lexmain {

inline constexpr int kNotebooks = 12;

// "note<i>".
QString notebookId(int i);
// The name a notebook has until the user renames it.
QString defaultNotebookName(int i);
// The stored name (per-user key "book<i>"), or the default.
QString notebookName(int i);
// "<i + 1>." and the name held in a 40-byte field, blanks trimmed.
QString notebookItemText(int i, const QString& name);
// The list item of notebook i with its stored name.
QString notebookItem(int i);

// The words of notebook i by its tag file, matched to its index. A missing,
// unreadable or short tag file counts as 0, never as a negative number. The
// engine's index and tag files are closed afterwards.
int notebookWordCount(int i);
int notebookWordCount(const QString& id);

// Fits the tag file of notebook i to its index, so that every word has one
// tag: the tags of the first words stay, missing ones are added as new, tags
// without a word go. 1 when it was fitted, 0 when it already fitted (or the
// notebook is empty), -1 when it could not be written.
int fitNotebookTags(int i);

// "note<i>inuse" = "yes" or "no", in the per-user settings and in lexor4.ini.
void setNotebookInUse(int i, bool inUse);

// The meaning library the text imports look missing meanings up in.
inline constexpr char kMeaningLibrary[] = "..\\dictlib\\wm20000.idx";

}  // namespace lexmain
