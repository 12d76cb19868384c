#pragma once
// What the review window writes when it saves and when it closes, and the
// page-count arithmetic of the deletion dialog, without a window.
#include <QString>
#include <cstdint>
#include <span>

namespace lexmain {

struct ReviewKind {
  bool notebook = false;    // ReviewNoteBookFlag != 0
  bool wrongWords = false;  // ReviewingWrongWords == -1
  bool userNotebook() const { return notebook && !wrongWords; }
};

enum class SaveAction {
  WriteTags,        // the tag file of the book or notebook
  RebuildNotebook,  // the notebook without its marked words, with the new tags
};

// A marking command was used in a user notebook: rebuild; otherwise the tags.
SaveAction saveAction(const ReviewKind& kind, bool deletionsPending);

// How the save went, as the closing needs it.
enum class SaveOutcome {
  NotSaved,       // closed with "No"
  TagsWritten,    // the tag file (or its failure, reported)
  Rebuilt,        // the notebook was rebuilt without its marked words
  RebuildFailed,  // the notebook is unchanged; its tags were written instead
};

struct ClosePlan {
  bool writeIndex = false;  // write BookIndex as the index of the book or notebook
  int notebookCount = 0;    // the count the main window shows for a user notebook
};

// The closing after a save (or none). The count drops only by the words a
// rebuild really removed; the index is written when it changed and the files
// it belongs to were not rebuilt, so it always matches what is on disk.
ClosePlan closePlan(const ReviewKind& kind, SaveOutcome outcome, bool indexDirty, int notebookCount, int removed);

// Marked words among the first `words` flags.
int countMarked(std::span<const std::int32_t> flags, int words);

// The page count typed into the deletion dialog: the text's leading number,
// rounded to the nearest whole number with a half going to the even one.
int deletePageCount(const QString& text);
// 1 .. pagesLeft are valid; otherwise the message "页数应为从 1 到 <pagesLeft>".
bool deletePageCountValid(int count, int pagesLeft);
QString deletePageCountMessage(int pagesLeft);

}  // namespace lexmain
