/*
 * Holds the missile quiz rules as plain functions, with the random source and the word-type lookup
 * passed in by the caller, so the plane choice and the flight can run without the window.
 */
#include "main/drills/shootlogic.h"

#include <algorithm>
#include <cmath>

namespace lexmain {

QPoint missileTarget(int plane, const QRect& satellite) {
  const double l = satellite.left(), t = satellite.top(), w = satellite.width(), h = satellite.height();
  double x = 0, y = 0;
  switch (plane) {
    // With the satellite at (2, 188, 165, 84), plane 0 aims at (23, 271) and plane 1 at (84, 271).
    case 0: x = l + w / 8; y = t + h - 1; break;
    case 1: x = l + w / 2; y = t + h - 1; break;
    case 2: x = l + w / 3 * 2; y = t + h / 4; break;
    default: x = l + w - 14; y = t + h; break;
  }
  return QPoint(int(std::nearbyint(x)), int(std::nearbyint(y)));
}

bool missileStep(QPoint& missile, QPoint target) {
  if (!(missile.x() > target.x() && missile.y() < target.y())) return false;
  missile += QPoint(-10, 10);
  return true;
}

PlaneChoice choosePlanes(std::int32_t rightPosition, std::span<const std::int32_t> bookIndex,
                         const WordType& wordType, const RandomBelow& random) {
  PlaneChoice c;
  // The % 4 keeps the plane in range even if random returns 4 or more.
  c.rightPlane = int(random(4) % 4);
  c.meaning[std::size_t(c.rightPlane)] = rightPosition;
  const int t = wordType(rightPosition);
  const auto n = std::uint32_t(bookIndex.size());
  auto shown = [&](std::int32_t candidate, int plane) {
    if (candidate == c.meaning[std::size_t(c.rightPlane)]) return true;
    for (int j = 0; j < plane; ++j)
      if (c.meaning[std::size_t(j)] == candidate) return true;
    return false;
  };
  for (int i = 0; i < 4; ++i) {
    if (i == c.rightPlane || n == 0) continue;
    std::int32_t taken = -1;
    for (int tries = 1; tries <= kRandomTries && taken < 0; ++tries) {
      // min keeps the index inside the book even if random goes past its bound. A word of type 3
      // accepts a meaning of any type.
      const std::int32_t candidate = bookIndex[std::min(random(n), n - 1)];
      if (shown(candidate, i)) continue;
      if (t == 3 || tries >= kTypedTries || wordType(candidate) == t) taken = candidate;
    }
    for (std::uint32_t k = 0; k < n && taken < 0; ++k)
      if (!shown(bookIndex[k], i)) taken = bookIndex[k];
    c.meaning[std::size_t(i)] = taken;
  }
  return c;
}

}  // namespace lexmain
