/*
 * Window-free rules for the root window. They build a root's word list through the shared
 * review-list code, format list entries, captions and status texts, and turn virtual-key codes
 * into actions. They also decide which actions stamp a learn date and write the session's tags and
 * root records back. No function keeps state: the window passes in its current state (a
 * RootKeyState, tags, degrees, records) and applies the action or result it gets back.
 * writeRootWork runs in a fixed order: it closes the book index, writes the tag file, then opens,
 * fills and closes the root library.
 */
#include "main/roots/rootlogic.h"

#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_tags.h"
#include "engine/vcapi/vc_roots.h"
#include "main/review/reviewkeys.h"
#include "platform/codepage.h"
#include "platform/records.h"

#include <algorithm>

namespace lexmain {

// A root is always one run of word numbers, so the source holds a single pair: a root with
// firstWord 10 and wordCount 3 gives the run {10, 3}. From there on it is filtered like any other
// review list.
ReviewListResult buildRootWordList(const RootEntry& root, int words, std::span<const std::int32_t> tags,
                                   std::span<const std::int32_t> tmpDegrees, const ReviewRanges& ranges) {
  ReviewSource source;
  source.kind = ReviewSource::Kind::Roots;
  source.roots.push_back({root.firstWord, root.wordCount});
  // The candidates are clipped to the book, and the widening happens at most
  // once: a root without words shows an empty page instead of building again
  // and again.
  const auto candidates = reviewCandidates(source, words);
  return buildReviewList(candidates, tags, tmpDegrees, ranges);
}

// A learnDate of -1 means the root was never learned. In learning mode every entry gets one
// leading character so the texts line up: " act" for an unlearned root and "#act" for a learned
// one.
QString rootListEntry(const RootEntry& root, bool learningMode) {
  const QString text = lexor::fromGbk(root.text1);
  if (!learningMode) return text;
  return (root.learnDate != -1 ? QStringLiteral("#") : QStringLiteral(" ")) + text;
}

// An entry that already starts with "#" is returned as it is, so stamping twice adds no second
// mark. " act" becomes "# act" with its space kept, while a reopened window builds "#act".
QString stampedListEntry(const QString& entry) {
  return entry.startsWith(QLatin1Char('#')) ? entry : QStringLiteral("#") + entry;
}

// listPos is zero-based and shown one-based, so position 11 gives "  12. act". Only library type 4
// appends the meaning from text2.
QString rootCaption(int listPos, const RootEntry& root, int rootLibId) {
  QString caption = QStringLiteral("  %1. %2").arg(listPos + 1).arg(lexor::fromGbk(root.text1));
  if (rootLibId == 4) caption += QStringLiteral(" = ") + lexor::fromGbk(root.text2);
  return caption;
}

QString rootCountText(int pages, int words) { return QStringLiteral("共 %1页 %2词").arg(pages).arg(words); }

// Any degree at or below 0 goes up to 5, and any at or above 5 goes down to 0, so out-of-range
// values also land in 0..5. Up from 3 gives 2; Down from 3 gives 4.
int rootDegreeStep(int degree, bool up) {
  if (up) return degree <= 0 ? 5 : degree - 1;
  return degree >= 5 ? 0 : degree + 1;
}

RootKeyAction rootKeyAction(int vk, const RootKeyState& s) {
  RootKeyAction a;
  switch (vk) {
    case 13:
      a.kind = RootKeyAction::Speak;
      break;
    // A negative tab from nextDetailTab means no usable tab, so Space then does nothing. It stays
    // unconsumed even when it switches tabs.
    case 32: {
      const int tab = nextDetailTab(s.detailTab, s.tabUsable);
      if (tab >= 0) a = {RootKeyAction::DetailTab, tab, false};
      break;
    }
    // PgUp and PgDn are marked consumed before the branches. On the first page of the first root
    // the action stays Nothing, but the key is still swallowed.
    case 33:
      a.consumed = true;
      if (s.curPage > 0)
        a = {RootKeyAction::ShowPage, s.curPage - 1, true};
      else if (s.rootAbove)
        a.kind = RootKeyAction::PreviousRoot;
      break;
    // With curPage 1 and maxPage 1, PgDn rolls over to the next root if the list has one below.
    case 34:
      a.consumed = true;
      if (s.curPage < s.maxPage)
        a = {RootKeyAction::ShowPage, s.curPage + 1, true};
      else if (s.rootBelow)
        a.kind = RootKeyAction::NextRoot;
      break;
    case 35:
      a = {RootKeyAction::ShowPage, s.maxPage, true};
      break;
    case 36:
      a = {RootKeyAction::ShowPage, 0, true};
      break;
    // Left and Right are ignored in recall and on an empty page, where lastRow is -1. From row 0,
    // Left wraps to lastRow, which is 6 on a full page. std::min pulls a row beyond the page's end
    // back: curRow 6 with lastRow 2 moves to 2.
    case 37:
      if (!s.recall && s.lastRow >= 0)
        a = {RootKeyAction::MoveRow, s.curRow <= 0 ? s.lastRow : std::min(s.curRow - 1, s.lastRow), true};
      break;
    // From the last row or beyond, Right wraps to row 0.
    case 39:
      if (!s.recall && s.lastRow >= 0) a = {RootKeyAction::MoveRow, s.curRow >= s.lastRow ? 0 : s.curRow + 1, true};
      break;
    // Up and Down only name the current row; the caller steps the degree with rootDegreeStep.
    case 38:
      a = {RootKeyAction::DegreeUp, s.curRow, true};
      break;
    case 40:
      a = {RootKeyAction::DegreeDown, s.curRow, true};
      break;
    // Main-keyboard digits 48..53 give degrees 0..5 and stay unconsumed. Any other key gives
    // Nothing.
    default:
      if (vk >= 48 && vk <= 53) a = {RootKeyAction::SetDegree, vk - 48, false};
      break;
  }
  return a;
}

// RecallOff, up/down degree keys, temporary degrees, follow-reading, tape, cards and printing fall
// to the default and never stamp.
bool stampsLearnDate(RootTrigger t) {
  switch (t) {
    case RootTrigger::MenuDegree:
    case RootTrigger::DigitKey:
    case RootTrigger::Browse:
    case RootTrigger::Spell:
    case RootTrigger::Listen:
    case RootTrigger::RecallOn:
      return true;
    default:
      return false;
  }
}

// Only the first stamp counts, and an existing date is never moved to today. A true result tells
// the caller to re-mark the list entry once.
bool stampRoot(RootEntry& root, int today) {
  if (root.learnDate != -1) return false;
  root.learnDate = today;
  return true;
}

// The layout is text1 in 20 bytes, text2 in 20, then four int32 values, so learnDate sits at
// offset 52 and the total is 56. The copy takes the smaller of the writer's and the record's
// sizes.
corvex::RootRecord rootRecordBytes(const RootEntry& root) {
  lexor::RecordWriter w(56);
  w.fixed(root.text1, 20).fixed(root.text2, 20);
  w.i32(root.firstWord).i32(root.wordCount).i32(root.spare).i32(root.learnDate);
  corvex::RootRecord r{};
  std::copy_n(w.data().begin(), std::min(w.data().size(), r.size()), r.begin());
  return r;
}

RootSaveResult writeRootWork(const QString& book, int rootLibId, std::span<const std::int32_t> tags, int tagCount,
                             std::span<const RootEntry> records) {
  RootSaveResult result;
  corvex::vcCloseBookIdx();
  // Only a -3 from the tag writer counts as a failure; other return values are not reported.
  result.tagsFailed = corvex::vcWriteWordTagFile(lexor::toGbk(book), tags, tagCount) == -3;
  // If the library cannot be opened for saving, the tag file may already have been written, but
  // only rootsFailed is set.
  if (corvex::vcOpenRootLibForSaving(rootLibId) != 0) {
    result.rootsFailed = true;
    return result;
  }
  bool all = true;
  for (const RootEntry& e : records) {
    // Each save must report the full record size. A short write marks failure, but the loop keeps
    // writing the remaining records.
    if (corvex::vcSaveRootTask(0, rootRecordBytes(e)) != static_cast<int>(sizeof(corvex::RootRecord))) all = false;
  }
  // The library replaces the user's copy only when every record went in.
  if (corvex::vcCloseRootLib() != 0) all = false;
  result.rootsFailed = !all;
  return result;
}

// A window that did not load gets {false, false}. A loaded window asks unless it already saved,
// and it writes the index whenever the index is dirty, whatever the answer. For example, loaded,
// saved and dirty gives {false, true}.
RootCloseSteps rootCloseSteps(bool loaded, bool saved, bool indexDirty) {
  if (!loaded) return {};
  return {!saved, indexDirty};
}

// Type 5 libraries hold categories; every other id gets the word-root text.
QString noRootsText(int rootLibId) { return QString::fromUtf8(rootLibId == 5 ? kNoCategories : kNoRoots); }

QString nothingToReviewText(int rootLibId) {
  return rootLibId == 5 ? QStringLiteral("没有要复习的类别.") : QStringLiteral("没有要复习的词根.");
}

}  // namespace lexmain
