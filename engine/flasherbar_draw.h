#pragma once
// Measuring and drawing one line of bar text, shared by the flasher bar's
// drawers. (x, y) is the top-left corner of the text.
#include <QSize>
#include <QString>
#include <cstdint>

class QPainter;

namespace corvex::bar {

// Width and height of the text in the painter's font (fallback fonts for
// characters the font lacks included).
QSize measureText(QPainter& dc, const QString& text);
// Draws the text with its top-left corner at (x, y); returns its size.
QSize drawText(QPainter& dc, int x, int y, const QString& text);
// The phonetics line of a word: "/", two blanks, the symbols in IPA and "/";
// "//" for a word without phonetics.
QString pronText(std::int32_t pos);

}  // namespace corvex::bar
