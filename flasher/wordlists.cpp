/*
 * Builds and walks the flash list for the current book. ReadBookData fills WordTags (after a
 * header of kTagHeaderLongs entries) and BookIndex, and every list builder reads word degrees and
 * positions from them, so it must run first after a book opens. A list comes either from due
 * pages, each covering seven consecutive word numbers, or from the word range
 * StartWordNo..EndWordNo. Either way, only words whose degree lies within the chosen bounds are
 * kept, and the list is shuffled when LoopInTurn is 0. FlashList holds ListCount used entries, and
 * Advance moves ListCursor through them, showing only words at or above DegreeThreshold, which
 * changes between passes.
 */
#include "wordlists.h"

#include "common/numbers.h"
#include "engine/vcapi/vcapi.h"
#include "flasher/texts.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "suitekit/sidekit.h"

#include <QGuiApplication>
#include <algorithm>

namespace tidelex {

using lexor::MsgButtons;
using lexor::MsgIcon;

// Gives the word range of the group that start falls in, with g words per group. A short tail is
// merged into the last group unless it holds 20 or more words. With n=105 and g=20 there are 5
// groups, the last holding 25 words, so start 80 gives {80, 104}. With n=125 and g=50, the rest of
// 25 becomes its own group, so start 100 gives {100, 124}. A negative or too large start gives the
// first group {0, g-1}.
GroupRange fixGroup(int n, int g, int start) {
  // With no group size or no words the result is the whole book, which for n=0 is {0, -1}.
  if (g <= 0 || n <= 0) return {0, n - 1};
  int groups = n / g;
  const int rest = n % g;
  // Fewer words than one group: the range is all of them.
  if (groups == 0) return {0, rest - 1};
  int last = rest + g;
  if (rest >= 20) {
    groups += 1;
    last = rest;
  }
  const int s = start < 0 ? groups : start / g;
  GroupRange r;
  if (s > groups - 1) {
    r = {0, g - 1};
  } else if (s == groups - 1) {
    r = {start, start + last - 1};
  } else {
    r = {start, start + g - 1};
  }
  // A saved start that is not on a group boundary must not reach past the book.
  r.last = std::min(r.last, n - 1);
  return r;
}

int WordLists::degree(int w) const {
  // Tags begin after kTagHeaderLongs header entries; a word number out of range reads as degree 0.
  const std::size_t i = static_cast<std::size_t>(w) + corvex::kTagHeaderLongs;
  if (w < 0 || i >= WordTags.size()) return 0;
  return corvex::vcGetPriority(WordTags[i]);
}

std::int32_t WordLists::position(int w) const {
  if (w < 0 || static_cast<std::size_t>(w) >= BookIndex.size()) return 0;
  return BookIndex[static_cast<std::size_t>(w)];
}

void WordLists::ClearLists() {
  DuePageCount = 0;
  ListCount = 0;
  ShownCount = 0;
  DegreeThreshold = DegreeMin;
  ListCursor = -1;
  // One zero entry is kept so FlashList[0] is always readable, which showFirstEntry relies on.
  FlashList.assign(1, 0);
  DuePages.clear();
  BookIndex.clear();
  WordTags.clear();
}

int WordLists::ReadBookData() {
  const std::string id = lexor::toGbk(CurBookFile);
  // Lifts one level of override cursor before any of the message boxes below can appear.
  QGuiApplication::restoreOverrideCursor();
  const int tagCount = lexkit::openOwnTags(id);
  if (tagCount < 0) {
    lexor::messages().show(texts::kTagOpenError, MsgButtons::Ok, MsgIcon::Error);
    return -1;
  }
  // Room for the header, one entry per tag, and one more.
  WordTags.assign(static_cast<std::size_t>(tagCount) + corvex::kTagHeaderLongs + 1, 0);
  if (corvex::vcReadWordTagThenCloseTag(WordTags) == -2) {
    lexor::messages().show(texts::kTagReadError, MsgButtons::Ok, MsgIcon::Error);
    return -1;
  }
  const int n = corvex::vcOpenBookIdxAndReturnNum(id);
  if (n < 0) {
    lexor::messages().show(texts::kIndexOpenError, MsgButtons::Ok, MsgIcon::Warning);
    return -1;
  }
  BookIndex.assign(static_cast<std::size_t>(n), 0);
  const int r = corvex::vcReadBookIndex(BookIndex);
  corvex::vcCloseBookIdx();
  if (r == -2) {
    lexor::messages().show(texts::kIndexReadError, MsgButtons::Ok, MsgIcon::Warning);
    return -1;
  }
  // Every word number must have both a tag and a library position.
  BookWordCount = std::min(tagCount, n);
  return 0;
}

namespace {
// Only the first count entries are shuffled; spare room past them is left as it is.
void shuffle(std::vector<std::int32_t>& list, int count) {
  ktcomm::vcRandomIntArray(std::span<std::int32_t>(list.data(), static_cast<std::size_t>(count)));
}
void resetList(std::vector<std::int32_t>& list) { list.assign(1, 0); }
// The list grows one slot at a time, and the first append overwrites the zero placeholder.
void append(std::vector<std::int32_t>& list, int& count, std::int32_t w) {
  if (static_cast<std::size_t>(count) >= list.size()) list.resize(static_cast<std::size_t>(count) + 1);
  list[static_cast<std::size_t>(count++)] = w;
}
}  // namespace

int WordLists::BuildListByDate(int minDegree, int maxDegree) {
  ListCount = 0;
  resetList(FlashList);
  // Both DuePageCount and DuePages.size() bound the loop, so a count larger than the pages held
  // reads no further than the pages.
  for (int i = 0; i < DuePageCount && i < static_cast<int>(DuePages.size()); ++i) {
    const std::int64_t p = DuePages[static_cast<std::size_t>(i)];
    // Page p covers words 7p..7p+6 (page 3 gives 21..27), cut at the book's end. The 64-bit
    // arithmetic keeps 7p from overflowing.
    for (std::int64_t w = 7 * p; w <= 7 * p + 6 && w < BookWordCount; ++w) {
      if (w < 0) continue;
      const int d = degree(static_cast<int>(w));
      if (d >= minDegree && d <= maxDegree) append(FlashList, ListCount, static_cast<std::int32_t>(w));
    }
  }
  // Only LoopInTurn 0 shuffles; any other value keeps book order.
  if (LoopInTurn == 0) shuffle(FlashList, ListCount);
  ShownCount = 0;
  ListCursor = -1;
  DegreeThreshold = minDegree;
  return ListCount;
}

// Filters by the members DegreeMin..DegreeMax; thresholdStart only sets where Advance's threshold
// begins.
void WordLists::BuildListByRange(int thresholdStart) {
  resetList(FlashList);
  ListCount = 0;
  for (int w = std::max(0, StartWordNo); w <= EndWordNo && w < BookWordCount; ++w) {
    const int d = degree(w);
    if (d >= DegreeMin && d <= DegreeMax) append(FlashList, ListCount, w);
  }
  if (LoopInTurn == 0) shuffle(FlashList, ListCount);
  ShownCount = 0;
  ListCursor = -1;
  DegreeThreshold = thresholdStart;
}

bool WordLists::BuildFirstList(int startupMode, IRangeChooser& chooser) {
  if (HandOverCount > 0) {
    // The room is what the file holds, never the command line's count.
    std::vector<std::int32_t> words;
    resetList(FlashList);
    ListCount = 0;
    if (corvex::vcReadWordsFromLexorToTidlx(words, static_cast<std::size_t>(HandOverCount)) < 0) {
      // Missing, empty or unreadable alike: nothing was handed over, so the
      // learner's own commands are not refused for the rest of the run.
      lexor::messages().show(texts::kHandOverMissing, MsgButtons::Ok, MsgIcon::Warning);
      HandOverCount = 0;
    } else {
      // Numbers outside the book, and those a short file did not hold, cannot be shown.
      for (std::int32_t w : words)
        if (w >= 0 && w < BookWordCount) append(FlashList, ListCount, w);
    }
    ListByGroup = 0;
    DegreeThreshold = DegreeMin;
    ListCursor = -1;
    ShownCount = 0;
    // Returns true even when no usable word was handed over.
    return true;
  }
  // startupMode 1 skips the date choice and goes straight to the group list.
  if (startupMode != 1) {
    DuePageCount = chooser.SelectDateRange(CurBookFile, -1, -1, 0, DuePages);
    if (DuePageCount > 0) {
      ListByGroup = 0;
      // Uses degree bounds 0..5 whatever DegreeMin and DegreeMax hold. An empty result makes the
      // whole call return false.
      ListCount = BuildListByDate(0, 5);
      return ListCount >= 1;
    }
  }
  ListByGroup = 1;
  // Saved ends beyond the book are pulled back inside it; no group fixing is done on this path.
  if (StartWordNo > BookWordCount - 1) StartWordNo = 0;
  if (EndWordNo > BookWordCount - 1) EndWordNo = BookWordCount - 1;
  BuildListByRange(DegreeMin);
  return true;
}

void WordLists::fixCurrentGroup() {
  const GroupRange g = fixGroup(BookWordCount, WordsPerGroup, StartWordNo);
  StartWordNo = g.first;
  EndWordNo = g.last;
}

ListChange WordLists::ChangeBook(IRangeChooser& chooser, bool notebook) {
  QString book = CurBookFile, title = CurBookTitle;
  const int chosen = notebook ? chooser.SelectNotebook(book, title) : chooser.SelectBook(0, book, title);
  if (chosen == 0) return ListChange::Unchanged;
  // The book left behind keeps its group for the next time, as at exit.
  if (!CurBookFile.isEmpty())
    lexor::settings().set(texts::kApp, texts::kSection, CurBookFile + QStringLiteral("StartWordNo"),
                          QString::number(std::max(0, StartWordNo)));
  // The save above must come before these assignments, since its key is built from the old book's
  // file name.
  CurBookFile = book;
  CurBookTitle = title;
  corvex::vcCloseBookLib();
  // The old library is closed before the new one opens; failing to open the new one ends the
  // program.
  if (corvex::vcOpenBookLib(lexor::toGbk(CurBookFile)) == -1) {
    lexor::messages().show(texts::kLibOpenError);
    return ListChange::EndProgram;
  }
  ClearLists();
  // Each book's saved start, defaulting to 0 and never negative.
  StartWordNo = std::max(0, lexor::settings()
                                .get(texts::kApp, texts::kSection, CurBookFile + QStringLiteral("StartWordNo"),
                                     QStringLiteral("0"))
                                .toInt());
  if (ReadBookData() == -1) {
    lexor::messages().show(texts::kDataReadError);
    return ListChange::EndProgram;
  }
  bool dated = false;
  if (!notebook) {
    DuePageCount = chooser.SelectDateRange(CurBookFile, -1, -1, 0, DuePages);
    if (DuePageCount > 0) {
      ListByGroup = 0;
      ListCount = BuildListByDate(0, 5);
      // An empty date list falls back to the group list rather than ending.
      dated = ListCount > 0;
    }
  }
  if (!dated) {
    ListByGroup = 1;
    fixCurrentGroup();
    // -1 marks the notebook group list, which ChooseDateRange then refuses.
    if (notebook) NotebookMode = -1;
    BuildListByRange(DegreeMin);
    // An empty list is rebuilt with every degree from 0 to 5.
    if (ListCount <= 0) {
      DegreeMin = 0;
      DegreeMax = 5;
      BuildListByRange(0);
    }
  }
  // Leaving notebook use clears the mode and the library's review-notebook flag.
  if (!notebook) {
    NotebookMode = 0;
    corvex::vcSetReviewNoteBookFlag(0);
  }
  return ListChange::Changed;
}

// Acts as if Advance had just shown entry 0, so the next Advance searches from entry 1. With an
// empty list, the placeholder gives word 0's position.
void WordLists::showFirstEntry() {
  CurWordPos = position(FlashList.empty() ? 0 : FlashList[0]);
  ShownCount = 1;
  ListCursor = 0;
}

void WordLists::ApplyNewRange() {
  ListCount = 0;
  ShownCount = 0;
  DegreeThreshold = DegreeMin;
  ListCursor = -1;
  resetList(FlashList);
  if (ListByGroup == 1) {
    BuildListByRange(DegreeMin);
  } else {
    BuildListByDate(DegreeMin, DegreeMax);
    // Only the date list falls back to all degrees here; an empty range list is left empty.
    if (ListCount <= 0) {
      DegreeMin = 0;
      DegreeMax = 5;
      BuildListByDate(0, 5);
    }
  }
  showFirstEntry();
}

ListChange WordLists::ChooseDateRange(IRangeChooser& chooser) {
  if (NotebookMode == -1) {
    lexor::messages().show(texts::kNoDateForNotebook);
    return ListChange::Unchanged;
  }
  // The chooser edits a copy, so a cancelled choice leaves DuePages as it was.
  std::vector<std::int32_t> pages = DuePages;
  const int n = chooser.SelectDateRange(CurBookFile, 0, -1, 0, pages);
  if (n <= 0) return ListChange::Unchanged;
  DuePages = std::move(pages);
  DuePageCount = n;
  ListByGroup = 0;
  ApplyNewRange();
  return ListChange::Changed;
}

ListChange WordLists::ChooseGroupRange(IRangeChooser& chooser) {
  int first = StartWordNo, last = EndWordNo;
  if (chooser.SelectGroupRange(CurBookFile, 0, -1, NotebookMode, first, last) == 0) return ListChange::Unchanged;
  StartWordNo = first;
  EndWordNo = last;
  ListByGroup = 1;
  ApplyNewRange();
  return ListChange::Changed;
}

ListChange WordLists::ChangeDegreeRange(int a, int b) {
  if (b < a) {
    lexor::messages().show(texts::kDegreeOrder);
    return ListChange::Unchanged;
  }
  DegreeMin = a;
  DegreeMax = b;
  ListCount = 0;
  ShownCount = 0;
  DegreeThreshold = a;
  ListCursor = -1;
  if (ListByGroup == 1) {
    // This rebuild keeps book order whatever the loop order says.
    const int order = LoopInTurn;
    // Any value other than 0 stops BuildListByRange from shuffling; the user's setting is put back
    // right after.
    LoopInTurn = -1;
    BuildListByRange(a);
    LoopInTurn = order;
  } else {
    BuildListByDate(a, b);
  }
  if (ListCount <= 0) {
    lexor::messages().show(texts::kDegreeNoWords);
    return ListChange::Unchanged;
  }
  showFirstEntry();
  return ListChange::Changed;
}

void WordLists::ChangeLoopOrder(int loopInTurn) {
  LoopInTurn = loopInTurn;
  // Rebuilds in the new order, which resets ShownCount and ListCursor but shows no entry.
  if (ListByGroup == 1)
    BuildListByRange(DegreeMin);
  else
    BuildListByDate(DegreeMin, DegreeMax);
}

AdvanceResult WordLists::Advance() {
  AdvanceResult r;
  const int k = ShownCount;
  ShownCount = k + 1;
  // ShownCount is compared before its increment. At the end of a pass, the threshold climbs by one
  // when DegreeLoop is -1 and it is below DegreeMax; otherwise it returns to DegreeMin. With
  // bounds 1..3 and DegreeLoop -1, passes run at thresholds 1, 2, 3, then 1 again.
  if (k >= ListCount) {
    ShownCount = 0;
    ListCursor = -1;
    if (DegreeLoop == -1 && DegreeThreshold < DegreeMax)
      DegreeThreshold += 1;
    else
      DegreeThreshold = DegreeMin;
    r.kind = AdvanceKind::PassEnded;
    return r;
  }
  int first = -1;
  // Finds the first entry after the cursor whose degree is at or above the threshold, and counts
  // every such entry, that one included, into remaining.
  for (int i = std::max(0, ListCursor + 1); i < ListCount; ++i) {
    if (degree(FlashList[static_cast<std::size_t>(i)]) >= DegreeThreshold) {
      if (first < 0) first = i;
      ++r.remaining;
    }
  }
  if (first < 0) {
    // Setting ShownCount to ListCount makes the next call end the pass.
    ShownCount = ListCount;
    r.kind = AdvanceKind::NoneLeft;
    return r;
  }
  ListCursor = first;
  const int w = FlashList[static_cast<std::size_t>(first)];
  CurWordPos = position(w);
  r.kind = AdvanceKind::Shown;
  r.degree = degree(w);
  return r;
}

// Needs a cursor of at least 1. Both counters drop by two because the next Advance adds one back
// and searches from cursor+1: from cursor 5, the next search starts at entry 4.
bool WordLists::StepBack() {
  if (ListCursor < 1) return false;
  ListCursor -= 2;
  ShownCount -= 2;
  return true;
}

// Prepares the next Advance. JumpTo(4) sets the cursor to 3 and ShownCount to 2, so Advance
// searches from entry 4 and leaves ShownCount at 3.
void WordLists::JumpTo(int entry) {
  ListCursor = entry - 1;
  ShownCount = entry - 2;
}

QString WordLists::RangeTip() const { return RangeTipAt(ListCursor + 2); }

QString WordLists::RangeTipAt(int shown) const {
  // Drops UserDir's last four characters, giving an empty name when it is shorter than that.
  const QString user = UserDir.left(std::max<qsizetype>(0, UserDir.size() - 4));
  QString s = QStringLiteral("用户：%1, %2,  ").arg(user, CurBookTitle);
  if (ListByGroup == 1) {
    // Group numbers are 1-based: StartWordNo 40 with 20 words per group gives group 3. g is at
    // least 1, so the division never divides by zero.
    const int g = std::max(1, WordsPerGroup);
    s += QStringLiteral("第%1组到第%2组").arg(StartWordNo / g + 1).arg(EndWordNo / g + 1);
  } else {
    s += QStringLiteral("按日期复习");
  }
  s += QStringLiteral(", 陌生程度 %1-%2, 共%3词,当前是第%4词").arg(DegreeMin).arg(DegreeMax).arg(ListCount).arg(shown);
  return s;
}

}  // namespace tidelex
