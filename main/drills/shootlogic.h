#pragma once
// The missile quiz without its window: where a missile aims, how it flies,
// and which meanings the four planes carry.
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace lexmain {

// The point of the satellite (left, top, width, height in pixels) that the
// missile of plane 0 to 3 flies to; halves go to the even neighbour.
QPoint missileTarget(int plane, const QRect& satellite);

// One step of the flight, 10 pixels left and 10 down, while the missile is
// right of and above the target. False (nothing moved) when it has arrived.
bool missileStep(QPoint& missile, QPoint target);

// The planes of one question: the right one and the library position of the
// meaning beside each plane (-1: none).
struct PlaneChoice {
  int rightPlane = 0;
  std::array<std::int32_t, 4> meaning{-1, -1, -1, -1};
};
// Random numbers from 0 to bound - 1.
using RandomBelow = std::function<std::uint32_t(std::uint32_t bound)>;
// Word type of a library position: 0 noun, 1 verb, 2 adjective or adverb, 3 other.
using WordType = std::function<int(std::int32_t position)>;
// Tries in which a wrong meaning must share the word's type, and tries in all.
inline constexpr int kTypedTries = 1200;
inline constexpr int kRandomTries = 2400;
// The right plane at random; each other plane a meaning drawn at random from
// the book, never one already shown, of the word's type unless 1200 tries
// found none. The search is bounded: after kRandomTries the book is scanned
// for any meaning not yet shown, and a plane stays empty when none is left.
PlaneChoice choosePlanes(std::int32_t rightPosition, std::span<const std::int32_t> bookIndex,
                         const WordType& wordType, const RandomBelow& random);

}  // namespace lexmain
