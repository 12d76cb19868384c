/*
 * Turns the range the opener left in the globals into words, keeping no state of its own. The mode
 * picks the list, the range count clips the range to it, and each offset becomes a word number,
 * then a BookIndex position and a WordTags slot.
 */
#include "main/drills/pronunciationwords.h"

#include "main/shell/lexorglobals.h"

#include <algorithm>

namespace lexmain {

int pronunciationListMode(const QString& source) {
  if (source == QLatin1String("NewWords")) return 1;
  if (source == QLatin1String("RootForm")) return 3;
  return 2;
}

int pronunciationRangeCount(int listMode) {
  const LexorGlobals& g = globals();
  // Mode 1 counts against BookIndex, since there the word number is the page position itself. For
  // example, 50 words listed, PageFirstPos 45 and RangeWordCount 10 give a count of 5.
  const int listed = (listMode == 1 ? int(g.BookIndex.size()) : int(g.WordList.size())) - g.PageFirstPos;
  if (g.PageFirstPos < 0 || listed <= 0) return 0;
  return std::clamp(g.RangeWordCount, 0, listed);
}

std::int32_t pronunciationWordNumber(int listMode, int offset) {
  const LexorGlobals& g = globals();
  if (offset < 0 || offset >= pronunciationRangeCount(listMode)) return -1;
  const int p = g.PageFirstPos + offset;
  return listMode == 1 ? p : g.WordList[std::size_t(p)];
}

std::int32_t pronunciationWordPosition(int listMode, int offset) {
  const LexorGlobals& g = globals();
  const std::int32_t k = pronunciationWordNumber(listMode, offset);
  if (k < 0 || k >= std::int32_t(g.BookIndex.size())) return -1;
  return g.BookIndex[std::size_t(k)];
}

std::int32_t* pronunciationWordTag(int listMode, int offset) {
  LexorGlobals& g = globals();
  const std::int32_t k = pronunciationWordNumber(listMode, offset);
  // Tags sit 100 slots on, so word k's tag is WordTags[100 + k].
  if (k < 0 || 100 + std::size_t(k) >= g.WordTags.size()) return nullptr;
  return &g.WordTags[100 + std::size_t(k)];
}

std::vector<std::int32_t> exportWordPositions(const QString& source) {
  const LexorGlobals& g = globals();
  std::vector<std::int32_t> out;
  const int mode = pronunciationListMode(source);
  for (int i = 0; i < g.RangeWordCount; ++i) {
    std::int32_t k = -1;
    if (mode == 1) k = g.PageFirstPos + i;
    else {
      // The root window's list is read from its first entry whatever PageFirstPos holds, and it is
      // not clipped by pronunciationRangeCount.
      const int p = mode == 3 ? i : g.PageFirstPos + i;
      if (p < 0 || p >= int(g.WordList.size())) break;
      k = g.WordList[std::size_t(p)];
    }
    // A list shorter than the count it claims ends the export there.
    if (k < 0 || k >= int(g.BookIndex.size())) break;
    out.push_back(g.BookIndex[std::size_t(k)]);
  }
  return out;
}

}  // namespace lexmain
