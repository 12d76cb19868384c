#include "main/drills/tapeinterval.h"

#include <algorithm>
#include <cmath>

namespace lexmain {

int intervalUp(int ms) { return ms >= kIntervalMax ? ms : ms + kIntervalStep; }

int intervalDown(int ms) { return ms <= kIntervalMin ? ms : ms - kIntervalStep; }

int tapeTimerPeriod(int ms) { return ms / 3; }

QString intervalText(int ms) {
  QString s = QString::number(ms / 1000.0, 'g', 10);
  if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
  return s + QStringLiteral(" 秒/词");
}

int intervalFromSetting(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return 4000;
  // A hand-edited value outside the range would stop the clock or stall it.
  return std::clamp(int(std::lround(std::clamp(v, -1e9, 1e9))), kIntervalMin, kIntervalMax);
}

}  // namespace lexmain
