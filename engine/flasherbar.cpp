// Colour schemes, height and title of the flasher bar.
#include "engine/flasherbar_draw.h"
#include "engine/vcapi/vc_side_bar.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace corvex {

namespace {

struct Scheme {
  std::uint32_t back;
  std::uint32_t fore;
};

// The place of a scheme is its index in the flasher's colour list.
constexpr Scheme kSchemes[kFingerSchemeCount] = {
    {0x00C0FFC0, 0x00C00000}, {0x00C0FFC0, 0x000000FF}, {0x00C0FFC0, 0x00800080},
    {0x00C0FFC0, 0x00008000}, {0x00E0FFFF, 0x000080FF}, {0x00E0FFFF, 0x000000FF},
    {0x00E0FFFF, 0x00808000}, {0x00E0FFFF, 0x00800080}, {0x00E0FFFF, 0x00008000},
    {0x00FFFFC0, 0x000080FF}, {0x00FFFFC0, 0x000000FF}, {0x00FFFFC0, 0x00808000},
    {0x00FFFFC0, 0x00000000}, {0x00FFFFC0, 0x000080FF}, {0x0080FFFF, 0x00000000},
    {0x0080FFFF, 0x00FF0000}, {0x00FF0000, 0x00FFFFFF}, {0x000000FF, 0x00FFFFFF},
    {0x00FFFFFF, 0x000000FF}, {0x00008000, 0x00FFFFFF}, {0x80000001, 0x00FFFFFF},
    {0x00FFFFFF, 0x00000000}, {0x8000000F, 0x00000000},
};

// An out-of-range index falls back to the nearest end of the list: -3 gives the first scheme and
// 99 gives the last.
const Scheme& scheme(int index) {
  // A stored setting may hold anything; keep to the list.
  return kSchemes[std::clamp(index, 0, kFingerSchemeCount - 1)];
}

// A colour with this bit set names a system colour by its low byte instead of holding RGB.
constexpr std::uint32_t kSystemColourBit = 0x80000000u;
constexpr int kSystemDesktop = 1;
constexpr int kSystemButtonFace = 15;

QString titleText() {
  return QStringLiteral("随风记 《澄心记》背单词系列");
}

}  // namespace

std::uint32_t vcGetFingerBackColor(int index) { return scheme(index).back; }
std::uint32_t vcGetFingerForeColor(int index) { return scheme(index).fore; }

// For a plain value, the low byte is red, the next byte green and the third byte blue, so
// 0x000080FF gives QColor(255, 128, 0). For a system value, the desktop gets a fixed colour, the
// button face gets the application palette's Button colour, and any other number gets its Window
// colour.
QColor fingerColor(std::uint32_t value) {
  if (value & kSystemColourBit) {
    const int which = static_cast<int>(value & 0xFF);
    if (which == kSystemDesktop) return QColor(58, 110, 165);  // desktops expose no colour of their own
    const QPalette pal = QGuiApplication::palette();
    return which == kSystemButtonFace ? pal.color(QPalette::Button) : pal.color(QPalette::Window);
  }
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

namespace bar {

// Metrics are taken for the painter's device so that sizes follow that device's resolution rather
// than the screen's.
QSize measureText(QPainter& dc, const QString& text) {
  QFontMetrics fm(dc.font(), dc.device());
  return fm.size(Qt::TextSingleLine, text);
}

// TextDontClip keeps glyphs that overhang the measured box from being cut off.
QSize drawText(QPainter& dc, int x, int y, const QString& text) {
  const QSize size = measureText(dc, text);
  dc.drawText(QRect(QPoint(x, y), size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
              text);
  return size;
}

}  // namespace bar

// The sample mixes capitals, letters with ascenders and descenders, and CJK characters, so the bar
// fits the tallest glyphs of the current font plus 6 pixels.
int vcGetToutouBarHeight(QPainter& dc) {
  return bar::measureText(dc, QStringLiteral("ABClp我们")).height() + 6;
}

// Gives the same title as the drawn one, converted to GBK bytes.
std::string toutouTitleText() { return lexor::toGbk(titleText()); }

// Returns the drawn size padded by 15 pixels across and 8 down, as the space the title takes in
// the bar.
void vcDrawToutouTitle(QPainter& dc, int x, int y, int& width, int& height) {
  const QSize size = bar::drawText(dc, x, y, titleText());
  width = size.width() + 15;
  height = size.height() + 8;
}

}  // namespace corvex
