#pragma once
// The word-set selector of the side programs: its state, shared by the four
// dialogs, and the five entries through which a side program chooses a book,
// a notebook, a run of groups or a set of pages by their learn dates.
//
// An entry puts its inputs into the state, loads its dialog (which sets
// SelDialogReady when it has something to show, having said why otherwise),
// shows it modally, and hands the results in the state back to its caller.
// The current folder is the user folder throughout.
#include "engine/vcapi/vc_base_pages.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace lexsel {

struct SelectorState {
  QString SelBookFile;   // "<class>b<title>", "zj<title>" or "note<i>"
  QString SelBookTitle;
  int SelCancelled = 0;    // -1 when the last dialog was cancelled or had nothing to show
  int SelDialogReady = 0;  // 1 when the loaded dialog has something to show
  int SelWordCount = 0;
  int SelPageFileCount = 0;
  std::vector<corvex::PageTag> SelPageTags;  // the page file while in use
  std::vector<std::int32_t> SelPages;        // result pages of the date entry
  int SelPageCount = 0;
  int SelStartPage = 0;
  int SelEndPage = 0;
  int SelNotebookMode = 0;
  int SelPagesPerGroup = 0;
  std::vector<std::int32_t> SelBookIndex;  // the book's index while a dialog is loaded
  int SelUseDefaultInterval = 0;
};
SelectorState& selectorState();
// Back to the empty state of a program's start (tests).
void resetSelectorState();

inline constexpr char kMsgBookWontOpen[] = "书本文件打不开";
inline constexpr char kMsgIndexWontOpen[] = "本书的索引文件打开错误.";
inline constexpr char kMsgIndexUnreadable[] = "本书的索引文件读错误.";
inline constexpr char kMsgPagesUnreadable[] = "学习记录文件读错误.";

// -1 when a book was chosen (book and title set), 0 when cancelled (both
// unchanged). `autoRun` nonzero confirms the saved choice without showing the
// dialog, unless that book has no words. A cancelled dialog leaves the
// engine's notebook flag as the caller had it.
int SelectBook(int autoRun, QString& book, QString& title);
// -1 when a notebook was chosen ("note<i>" and its row text), 0 when cancelled.
int SelectNotebook(QString& book, QString& title);
// 1 and the chosen word range (both included), or 0 when cancelled or the
// book library cannot be opened (outputs unchanged). With bookIsOpen 0 the
// library is opened for the dialog and closed afterwards.
int SelectGroupRange(const QString& book, int reserved, int bookIsOpen, int notebookMode, int& firstWord,
                     int& lastWord);
// The number of pages chosen, pages[0..n-1] their numbers; 0 when nothing is
// due, cancelled or the library cannot be opened (pages unchanged then).
// useDefault -1 takes today's due pages without a dialog.
int SelectDateRange(const QString& book, int useDefault, int bookIsOpen, int reserved, std::vector<std::int32_t>& pages);
// Today's due pages of SelBookFile into SelPages / SelPageCount; their number.
int CollectDefaultReviewPages();
// The review interval table of the user's settings; records "DefaultInterval"
// in SelUseDefaultInterval.
corvex::ReviewIntervals IntervalTable();

// Reads SelBookFile's index into SelBookIndex and SelWordCount, saying what
// went wrong when it cannot (the load of the group and date dialogs).
bool loadSelectorIndex();
// Reads the page file into SelPageTags (pages + 1 records) and
// SelPageFileCount; false when it cannot be opened, created or read.
bool loadSelectorPages();
// The English word at a library position of the open book.
QString selectorWord(std::int32_t position);

}  // namespace lexsel
