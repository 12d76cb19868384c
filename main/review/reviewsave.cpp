/*
 * Makes the save and close decisions of the review window, and does the deletion dialog's
 * page-count arithmetic, as plain functions.
 */
#include "main/review/reviewsave.h"

#include "main/learning/rangeform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lexmain {

SaveAction saveAction(const ReviewKind& kind, bool deletionsPending) {
  return kind.userNotebook() && deletionsPending ? SaveAction::RebuildNotebook : SaveAction::WriteTags;
}

ClosePlan closePlan(const ReviewKind& kind, SaveOutcome outcome, bool indexDirty, int notebookCount, int removed) {
  ClosePlan plan;
  const bool rebuilt = outcome == SaveOutcome::Rebuilt;
  plan.writeIndex = indexDirty && !rebuilt;
  // For example, 50 notebook words with 7 removed by a rebuild shows 43; the count never drops
  // below 0.
  plan.notebookCount = kind.userNotebook() && rebuilt ? std::max(notebookCount - removed, 0) : notebookCount;
  return plan;
}

int countMarked(std::span<const std::int32_t> flags, int words) {
  int n = 0;
  // Stops at whichever ends first, the word count or the flags.
  for (int w = 0; w < words && static_cast<std::size_t>(w) < flags.size(); ++w)
    if (flags[static_cast<std::size_t>(w)] != 0) ++n;
  return n;
}

int deletePageCount(const QString& text) {
  const double v = leadingNumber(text);
  // Non-finite text or a value outside int gives 0, which deletePageCountValid rejects.
  if (!std::isfinite(v) || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return 0;
  const double below = std::floor(v);
  const double frac = v - below;
  double r = below;
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(below, 2.0) != 0)) r = below + 1;
  return static_cast<int>(r);
}

bool deletePageCountValid(int count, int pagesLeft) { return count > 0 && count <= pagesLeft; }

QString deletePageCountMessage(int pagesLeft) { return QStringLiteral("页数应为从 1 到 %1").arg(pagesLeft); }

}  // namespace lexmain
