/*
 * Loads the review interval tables from the user settings into the shared globals and hands the
 * active table to the engine. It also converts the remembered review style and the message for a
 * bad interval box to and from text.
 */
#include "reviewdates.h"

#include "main/shell/cmlexorcommon.h"

#include <algorithm>

namespace lexmain {

namespace rc = corvex::reviewcal;

void LoadIntervalTables(LexorGlobals& g) {
  g.DefaultIntervals = kReviewDefaultIntervals;
  const rc::IntervalSettings read = rc::readIntervalSettings(GetUserSetting);
  g.UseDefaultIntervals = read.useDefault;
  std::copy(read.user.begin(), read.user.end(), g.UserIntervals.begin());
  std::copy(read.active.begin(), read.active.end(), g.Intervals.begin());
}

corvex::ReviewIntervals activeIntervals(const LexorGlobals& g) {
  corvex::ReviewIntervals out{};
  // Only the first 7 entries of Intervals are copied into the engine's table.
  std::copy_n(g.Intervals.begin(), 7, out.begin());
  return out;
}

int reviewStyleOf(const QString& stored) {
  bool ok = false;
  const int v = stored.trimmed().toInt(&ok);
  // Non-numbers and values outside 0 to 2 fall back to 2; for example, " 1" gives 1 and "5" gives
  // 2.
  return ok && v >= 0 && v <= 2 ? v : 2;
}

QString reviewStyleSetting(int style) { return QStringLiteral(" %1").arg(style); }

QString intervalRangeMessage(int box) {
  // box counts from 0, so the message names box + 1.
  return QStringLiteral("第 %1 个输入值不合适，应该是小于365大于0的数字。").arg(box + 1);
}

}  // namespace lexmain
