// Drawing for spelling (letter comparison, blanked letters), the sample
// window's text and placement, and plain strings.
#include "engine/textlib.h"
#include "engine/vcapi/vc_text_draw.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QInputMethodQueryEvent>
#include <QPainter>

namespace corvex {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kLightYellow(255, 255, 224);

// A byte of 0x80 or above is taken as part of a Chinese character.
bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

std::size_t charLen(std::string_view s, std::size_t i) {
  // A lead byte with no byte after it counts as one byte, so a cut string never reads past its
  // end.
  return (lexor::isGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

bool isWordByte(char c) {
  // Bytes that belong to an English word and that a line break keeps together.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '\'';
}

// Draws text character by character from x, each in its colour; returns the x after it.
int drawRun(QPainter& painter, std::string_view text, std::string_view other, int x, int y,
            const QColor& same, const QColor& differ) {
  const QFontMetrics fm(painter.font());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = charLen(text, i);
    // A character matches only when other holds the same bytes at the same offset; where other is
    // shorter, it counts as differing.
    const bool equal = i + n <= other.size() && text.substr(i, n) == other.substr(i, n);
    painter.setPen(equal ? same : differ);
    const QString c = lexor::fromGbk(text.substr(i, n));
    painter.drawText(QPoint(x, y + fm.ascent()), c);
    x += fm.horizontalAdvance(c);
    i += n;
  }
  return x;
}

}  // namespace

void vcDrawUnderLine(QPainter& painter, const QColor& colour) { drawUnderline(painter, colour.rgb() & 0xFFFFFF); }

void vcDrawStrInCtrl(QPainter& painter, std::string_view text, int x, int y) { DrawPlainText(painter, text, x, y); }

void vcContrast(QPainter& painter, std::string_view typed, std::string_view correct) {
  // Cut to at most 99 bytes without splitting a character; a correct text of 99 bytes or more is
  // shown as "Too long.".
  typed = typed.substr(0, std::min(typed.size(), lexor::gbkCutLength(typed, 99)));
  std::string c = correct.size() < 99 ? std::string(correct) : std::string("Too long.");
  if (c.size() < typed.size()) c.append(typed.size() - c.size(), '?');
  drawRun(painter, typed, c, 0, 0, kBlack, kGreen);
  std::string_view head = std::string_view(c).substr(0, lexor::gbkCutLength(c, typed.size()));
  int x = drawRun(painter, head, typed, 0, 25, kBlack, kRed);
  std::string_view rest = std::string_view(c).substr(head.size());
  if (!rest.empty()) drawRun(painter, rest, {}, x, 25, kRed, kRed);
}

int vcGetCaretPos(QObject* editor) {
  if (!editor) return 0;
  QInputMethodQueryEvent query(Qt::ImCursorRectangle);
  QCoreApplication::sendEvent(editor, &query);
  // The caret's x comes from an input method query sent to the editor; with no editor the result
  // is 0.
  return static_cast<int>(query.value(Qt::ImCursorRectangle).toRectF().x());
}

// Each space becomes a 26-pixel cell holding letter in red, or '_' when letter is zero, and the
// text moves on 27 pixels. Returns the left edge of the last such cell, or -1 when the text has no
// space.
int vcDispExtractedWord(QPainter& painter, std::string_view text, char letter) {
  const QFontMetrics fm(painter.font());
  int x = 0, lastGap = -1;
  std::size_t piece = 0;
  auto flush = [&](std::size_t end) {
    const QString s = lexor::fromGbk(text.substr(piece, end - piece));
    painter.drawText(QPoint(x, fm.ascent()), s);
    x += fm.horizontalAdvance(s);
  };
  for (std::size_t i = 0; i < text.size(); i += charLen(text, i)) {
    if (text[i] != ' ') continue;
    flush(i);
    piece = i + 1;
    lastGap = x;
    const QRect cell(x, 0, 26, fm.height());
    if (letter) {
      const QPen old = painter.pen();
      painter.setPen(kRed);
      painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, QString(QChar::fromLatin1(letter)));
      painter.setPen(old);
    } else {
      painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("_"));
    }
    x += 27;
  }
  flush(text.size());
  return lastGap;
}

void vcDrawCharacter(QPainter& painter, int x, char ch) {
  // An opaque background fills the cell behind the letter in light yellow. This mode, the
  // background and the red pen stay set on the painter after the call.
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(kLightYellow);
  painter.setPen(kRed);
  const QFontMetrics fm(painter.font());
  painter.drawText(QRect(x, 0, 26, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   QString(QChar::fromLatin1(ch)));
}

// Splits text into lines no wider than width, each kept as a start, a length and whether it was
// cut. A line that fits is kept whole up to its line end.
std::vector<SampleLine> layoutSample(std::string_view text, int width,
                                     const std::function<int(std::string_view)>& measure) {
  std::vector<SampleLine> lines;
  std::size_t start = 0;
  const std::size_t n = text.size();
  while (start < n) {
    std::size_t end = std::min(n, text.find_first_of("\r\n", start));
    if (measure(text.substr(start, end - start)) <= width) {
      lines.push_back({start, end - start, false});
      // One line end: CR LF, or a lone CR or LF.
      if (end < n && text[end] == '\r') ++end;
      if (end < n && text[end] == '\n') ++end;
      start = end;
      continue;
    }
    // The longest run of whole characters that fits (at least one character).
    std::size_t cut = start + charLen(text, start), prev = start;
    // Grows the line one character at a time while it still fits. cut ends the longest fitting
    // run, and prev starts that run's last character.
    for (std::size_t b = cut; b < end;) {
      std::size_t next = b + charLen(text, b);
      if (measure(text.substr(start, next - start)) > width) break;
      prev = b;
      b = next;
      cut = b;
    }
    std::size_t lineEnd = cut, next = cut;
    if (cut >= end || isHigh(text[cut]) || isHigh(text[prev])) {
      // Between Chinese characters a line may break anywhere.
    } else if (text[cut] == ' ') {
      // The blank at the break is skipped so the next line does not start with it.
      next = cut + 1;
    } else {
      // Inside English text: back to the last blank or mark, which ends the line.
      std::size_t k = cut;
      while (k > start && isWordByte(text[k - 1])) --k;
      // "hello world" with room for "hello wo": k moves back to 6, so the line is "hello " and the
      // next starts at "world".
      if (k > start) lineEnd = next = k;  // else the first word alone is too wide: cut it
    }
    lines.push_back({start, lineEnd - start, true});
    start = next;
  }
  return lines;
}

int vcDispSample(QPainter& painter, std::string_view text, int width, int y) {
  const QFont font = painter.font();
  const QFontMetrics fm(font);
  auto lines = layoutSample(text, width, [&](std::string_view s) { return fm.horizontalAdvance(lexor::fromGbk(s)); });
  // Lines are drawn 18 pixels apart, starting 3 below y.
  int lineY = y + 3;
  for (const SampleLine& l : lines) {
    DrawPlainText(painter, text.substr(l.start, l.length), 0, lineY);
    lineY += 18;
  }
  if (lines.empty()) return y;
  // Returns y unchanged for empty text. Otherwise it returns the y after the last line, 18 pixels
  // more when that line was cut.
  return lineY + (lines.back().cut ? 18 : 0);
}

QRect vcAdjustSampleForm(const QRect& sampleWindow, const QRect& otherWindow, int screenWidth) {
  // The sample window keeps its size and is placed at the other window's left edge, 4 pixels above
  // its bottom. It is moved left when it would pass screenWidth.
  QRect r(QPoint(otherWindow.left(), otherWindow.bottom() - 4), sampleWindow.size());
  if (r.left() + r.width() > screenWidth) r.moveLeft(screenWidth - r.width());
  return r;
}

}  // namespace corvex
