#pragma once
// The comparison shown after a wrong spelling, the one drawing of every
// spelling mode (page learning's spelling practice, the review's 听写练习):
// the right word on the first line, each letter black where the answer has
// it at that place and green where not; 25 pixels lower the answer, padded
// with "?" to the word's length when it is shorter, black where it matches
// and red where not, its letters beyond the word's length red; an answer of
// 99 bytes or more reads "Too long.". Both texts are
// code page 936 bytes.
#include <QFont>
#include <QRect>
#include <QString>
#include <string_view>

class QPainter;

namespace lexmain {

void DrawSpellingComparison(QPainter& painter, std::string_view word, std::string_view answer);

// The font in which the meaning asked for, wrapped at its word and character
// boundaries, fits the box: the given one, else the largest smaller one down
// to `smallest` pixels (the smallest when none fits).
QFont SpellingMeaningFont(const QString& meaning, const QFont& font, const QRect& box, int smallest);

}  // namespace lexmain
