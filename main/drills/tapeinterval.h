#pragma once
// The pace of the tape window: time per word in milliseconds, changed in
// steps of 500 between 500 and 30000, shown as seconds a word.
#include <QString>

namespace lexmain {

inline constexpr int kIntervalStep = 500;
inline constexpr int kIntervalMin = 500;
inline constexpr int kIntervalMax = 30000;

// The next pace up or down; unchanged at the bounds.
int intervalUp(int ms);
int intervalDown(int ms);
// The clock ticks three times a word.
int tapeTimerPeriod(int ms);
// "4 秒/词", "4.5 秒/词", ".5 秒/词" (no 0 before the point).
QString intervalText(int ms);
// The stored pace: a number taken to the nearest whole, else the default
// 4000; kept within the bounds.
int intervalFromSetting(const QString& text);

}  // namespace lexmain
