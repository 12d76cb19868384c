#pragma once
// The flasher's word lists: the book data they are built from, the list by
// review date, by group range and the handed-over list, the degree range and
// threshold, the order, the rebuilds on a book, notebook, range, degree or
// order change, the walk through the list and the one-line description.
//
// The model only reads learning records. Its procedures say when the program
// must end at once (a book that cannot be read after a change); the caller
// does the ending.
#include <QString>
#include <cstdint>
#include <vector>

namespace tidelex {

// The choosers of the side-program kit, behind an interface so the lists can
// be driven by a test double.
class IRangeChooser {
 public:
  virtual ~IRangeChooser() = default;
  // -1 when a book was chosen (book and title set), 0 when cancelled.
  virtual int SelectBook(int autoRun, QString& book, QString& title) = 0;
  virtual int SelectNotebook(QString& book, QString& title) = 0;
  // Nonzero when a range was chosen (both bounds written).
  virtual int SelectGroupRange(const QString& book, int reserved, int bookIsOpen, int notebookMode,
                               int& firstWord, int& lastWord) = 0;
  // The number of pages chosen (pages filled); 0 when none.
  virtual int SelectDateRange(const QString& book, int useDefault, int bookIsOpen, int reserved,
                              std::vector<std::int32_t>& pages) = 0;
};

// The first and last word (both included) of the group that starts at or
// contains `start`, for N words in groups of G: a rest of 20 or more is a
// group of its own, a smaller rest joins the group before it; a start beyond
// the last group gives the first group.
struct GroupRange {
  int first = 0;
  int last = -1;
  bool operator==(const GroupRange&) const = default;
};
GroupRange fixGroup(int wordCount, int wordsPerGroup, int start);

// What a word change did.
enum class AdvanceKind { PassEnded, NoneLeft, Shown };
struct AdvanceResult {
  AdvanceKind kind = AdvanceKind::PassEnded;
  int remaining = 0;  // entries left at or above the threshold, the shown one included
  int degree = 0;     // degree of the shown word
};

// Outcome of a change asked for from the menu.
enum class ListChange { Unchanged, Changed, EndProgram };

class WordLists {
 public:
  // ---- book data ----
  std::vector<std::int32_t> WordTags;   // 100 header values, then one tag per word
  std::vector<std::int32_t> BookIndex;  // library position of each word number
  int BookWordCount = 0;

  // ---- the list ----
  std::vector<std::int32_t> FlashList;
  int ListCount = 0;
  int ListCursor = -1;
  int ShownCount = 0;
  int DegreeMin = 0, DegreeMax = 5;
  int DegreeThreshold = 0;
  int ListByGroup = 0;
  int StartWordNo = 0, EndWordNo = -1;
  std::vector<std::int32_t> DuePages;
  int DuePageCount = 0;
  std::int32_t CurWordPos = 0;

  // ---- run state and settings the lists read ----
  QString CurBookFile, CurBookTitle, UserDir;
  int WordsPerGroup = 35;
  int HandOverCount = 0;
  int NotebookMode = 0;
  int LoopInTurn = -1;
  int DegreeLoop = 0;

  // The degree (0..5) of word w; 0 for a word the tags do not hold.
  int degree(int w) const;
  // The library position of word w; 0 for a word the index does not hold.
  std::int32_t position(int w) const;

  void ClearLists();
  // Loads the tags and index of CurBookFile. 0; -1 after saying what failed.
  // The word count is the smaller of the tag file's and the index's.
  int ReadBookData();
  int BuildListByDate(int minDegree, int maxDegree);
  void BuildListByRange(int thresholdStart);

  // The list when the window loads: the handed-over words (read from
  // tdtask.dat; numbers outside the book are skipped, a missing file is
  // reported and leaves the list empty), else today's due pages (unless the
  // start-up mode is 1), else the saved group. False when a date list came out
  // empty: the window then stays idle.
  bool BuildFirstList(int startupMode, IRangeChooser& chooser);

  // Menu changes (never in a hand-over run; the menu refuses those).
  // The new book's group starts where the flasher last left it (its
  // <book>StartWordNo in the settings store).
  ListChange ChangeBook(IRangeChooser& chooser, bool notebook);
  ListChange ChooseDateRange(IRangeChooser& chooser);
  ListChange ChooseGroupRange(IRangeChooser& chooser);
  // The degree dialog's OK: Changed (the first word is current), or Unchanged
  // after one of the two messages (the dialog stays open).
  ListChange ChangeDegreeRange(int a, int b);
  // The loop-order menu: rebuild in the new order.
  void ChangeLoopOrder(int loopInTurn);
  void ApplyNewRange();

  // ---- traversal ----
  AdvanceResult Advance();
  // Only when ListCursor >= 1: steps so that the next Advance shows the entry
  // before the current one. True when it stepped.
  bool StepBack();
  void JumpTo(int entry);

  // The range description (the picture's tool tip).
  QString RangeTip() const;
  // The same with the position shown as the preview dialog shows it.
  QString RangeTipAt(int shownPosition) const;

 private:
  void showFirstEntry();
  void fixCurrentGroup();
};

}  // namespace tidelex
