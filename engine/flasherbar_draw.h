#pragma once
// Measuring and drawing one line of bar text, shared by the flasher bar's
// drawers. (x, y) is the top-left corner of the text.
#include <QSize>
#include <QString>

class QPainter;

namespace corvex::bar {

// Width and height of the text in the painter's font (fallback fonts for
// characters the font lacks included).
QSize measureText(QPainter& dc, const QString& text);
// Draws the text with its top-left corner at (x, y); returns its size.
QSize drawText(QPainter& dc, int x, int y, const QString& text);

}  // namespace corvex::bar
