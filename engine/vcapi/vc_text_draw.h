#pragma once
// Word text drawers. They paint with the QPainter the caller passes (a widget
// while painting, a QImage in tests), in its current font and pen unless said
// otherwise; (x, y) is the top-left corner of the text, as on the old device
// contexts. A row of a word list is 23 pixels high and underlined by a grey
// line from (0, 22) to (599, 22).
//
// Pronunciations are drawn as Unicode IPA in the phonetic face: bold, in an
// IPA-capable font (Charis SIL, else DejaVu Sans), at the painter's font size.
#include <QColor>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <string_view>

class QObject;
class QPainter;

namespace corvex {

// ---- rows of a word list (book word positions; -1 is an empty row) ----------
// The word (whole text before '[', capitals while the upper-case flag is set),
// then the underline. -1: only the underline.
void vcDispWord(std::int32_t position, QPainter& painter, int x, int y);
// The pronunciation with its brackets in the phonetic face, then the
// underline. "[]" draws only the underline; no pronunciation draws nothing.
void vcDispPronun(std::int32_t position, QPainter& painter, int x, int y);
// The meaning, then the underline. A grade mark "{nn}" is shown, while the
// show-grade flag is set, as its digits and '}' in red in front of the
// meaning (the '{' and a leading 0 left out); otherwise left out.
// Returns the width in pixels of the stored meaning, grade mark included
// (0 for -1, which draws only the underline).
int vcDispExplain(std::int32_t position, QPainter& painter, int x, int y);
// The record's comment, word-wrapped in the rectangle; nothing when the record
// has none.
void vcDispComment(std::int32_t position, QPainter& painter, const QRect& rect);

// ---- the matching game (rectangle (0, 0) to (size - 1)) ----------------------
// The word on one line centred both ways when narrower than width - 2,
// otherwise word-wrapped and centred horizontally. -1 draws nothing.
void vcDispMatchGameWord(std::int32_t position, QPainter& painter, QSize size);
// The meaning (grade mark removed, cut to its first sense while the game's
// cut flag is set) word-wrapped in (2, 4) to (size - 1). -1 draws nothing.
void vcDispMatchGameExplain(std::int32_t position, QPainter& painter, QSize size);

// ---- the browse window ----------------------------------------------------------
// The word (capitals while the browse flag is set); width = text width + 40,
// height = text height + 13.
void vcDispBrowseWord(std::int32_t position, QPainter& painter, int x, int y, int& width, int& height);
// The pronunciation as printed ("/  ... /"), in the painter's font size, the
// symbols in IPA; nothing when the record has none.
void vcDispBrowsePron(std::int32_t position, QPainter& painter, int x, int y);
// The meaning without its grade mark.
void vcDispBrowseMean(std::int32_t position, QPainter& painter, int x, int y);

// ---- cards (card ids of the open card library) ----------------------------------
// The word: up to 22 bytes on one line centred both ways in the rectangle;
// longer, word-wrapped in the rectangle moved 10 pixels right and 15 down.
void vcDispWordOnCard(std::int32_t cardId, QPainter& painter, const QRect& rect);
// The pronunciation in the phonetic face, unless it is "[]"; no underline.
void vcDispPronunOnCard(std::int32_t cardId, QPainter& painter, int x, int y);
// The meaning, every grade mark removed, word-wrapped in the rectangle.
void vcDispExplainOnCard(std::int32_t cardId, QPainter& painter, const QRect& rect);

// ---- other drawing ------------------------------------------------------------------
// The underline in the given colour.
void vcDrawUnderLine(QPainter& painter, const QColor& colour);
// The whole text at (x, y).
void vcDrawStrInCtrl(QPainter& painter, std::string_view text, int x, int y);
// Letter by letter from (0, 0): typed (cut to 99 bytes), each letter black
// where correct has the same byte, green otherwise; from (0, 25): correct
// ("Too long." when it has 99 bytes or more; padded with '?' to typed's
// length), black where equal, red otherwise, and its rest beyond typed in red.
// The pen keeps the last colour.
void vcContrast(QPainter& painter, std::string_view typed, std::string_view correct);
// The x of the text cursor of an editor (anything answering the input-method
// cursor query, as QLineEdit and QTextEdit do); 0 when it gives none.
int vcGetCaretPos(QObject* editor);
// The text split at its blanks, drawn on the line y = 0 from x = 0; each blank
// a gap of 27 pixels with the letter in red centred in its first 26 pixels
// (an underscore in the pen's colour when letter is 0). The x where the last
// gap begins; -1 when the text has no blank.
int vcDispExtractedWord(QPainter& painter, std::string_view text, char letter);
// Red on light yellow, opaque: the character centred in a 26-pixel cell at
// (x, 0). The modes and colours stay set.
void vcDrawCharacter(QPainter& painter, int x, char ch);
// A sample text broken into lines that fit width (CR LF ends a line; long
// lines break between Chinese characters or at the blank before an English
// word), lines 18 pixels apart from y + 3, at x 0. Returns the y below the text.
int vcDispSample(QPainter& painter, std::string_view text, int width, int y);
// Where the sample window goes: its size kept, its top 4 pixels above the
// other window's bottom edge, its left edge at the other's, moved left so that
// it ends at screenWidth when it would reach past it.
QRect vcAdjustSampleForm(const QRect& sampleWindow, const QRect& otherWindow, int screenWidth);

}  // namespace corvex
