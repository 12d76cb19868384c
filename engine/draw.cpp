// Drawers of word rows, the matching game and the browse window, and the
// drawing primitives they share.
#include "engine/booklib.h"
#include "engine/phonetics.h"
#include "engine/state.h"
#include "engine/textlib.h"
#include "engine/vcapi/vc_text_draw.h"
#include "engine/vcapi/vc_text_get.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QPainter>

namespace corvex {
namespace {

// Colour of every row underline, given as 0xRRGGBB.
constexpr std::uint32_t kGrey = 0x808080;
const QColor kRed(255, 0, 0);

// A negative position means no record. Otherwise the span bytes at position are read and parsed,
// and either failing gives an empty result.
std::optional<booklib::BookRecord> drawnRecord(std::int32_t position, std::size_t span) {
  if (position < 0) return std::nullopt;
  auto raw = booklib::readRecord(position, span);
  if (!raw) return std::nullopt;
  return booklib::parseRecord(*raw);
}

void drawColoured(QPainter& painter, std::string_view text, int x, int y, const QColor& colour) {
  // The pen is restored afterwards so the caller's colour carries on.
  const QPen old = painter.pen();
  painter.setPen(colour);
  DrawPlainText(painter, text, x, y);
  painter.setPen(old);
}

}  // namespace

// ---- primitives ------------------------------------------------------------------------
void DrawPlainText(QPainter& painter, std::string_view text, int x, int y) {
  const QFontMetrics fm(painter.font());
  // y is the top of the text; adding the ascent gives the baseline that drawText expects.
  painter.drawText(QPoint(x, y + fm.ascent()), lexor::fromGbk(text));
}

// A copy of base that keeps its size and takes the listed faces in bold.
QFont pronFont(const QFont& base) {
  QFont f = base;
  // The records' codes are drawn as IPA; these faces hold every symbol of the table.
  f.setFamilies({QStringLiteral("Charis SIL"), QStringLiteral("DejaVu Sans")});
  f.setBold(true);
  return f;
}

void DrawPronText(QPainter& painter, std::string_view codes, int x, int y) {
  // The caller's font is restored after drawing.
  const QFont old = painter.font();
  painter.setFont(pronFont(old));
  const QFontMetrics fm(painter.font());
  painter.drawText(QPoint(x, y + fm.ascent()), codesToIpa(codes));
  painter.setFont(old);
}

int textWidth(const QFont& font, std::string_view text) {
  return QFontMetrics(font).horizontalAdvance(lexor::fromGbk(text));
}

void drawUnderline(QPainter& painter, std::uint32_t rgb) {
  // The old line ran to (600, 22) without its end point: one pixel row, 600
  // wide, filled directly instead of stroked with a pen.
  painter.fillRect(QRect(0, 22, 600, 1), QColor::fromRgb(rgb));
}

// ---- rows ------------------------------------------------------------------------------
void vcDispWord(std::int32_t position, QPainter& painter, int x, int y) {
  // The underline is drawn even without a record, so an empty row still shows its line.
  if (auto rec = drawnRecord(position, booklib::kWordSpan)) {
    const bool upper = engine().base.m_upperCaseFlag != 0;
    DrawPlainText(painter, upper ? upperAscii(rec->fullWord) : rec->fullWord, x, y);
  }
  drawUnderline(painter, kGrey);
}

void vcDispPronun(std::int32_t position, QPainter& painter, int x, int y) {
  auto rec = drawnRecord(position, booklib::kPronSpan);
  // With no record or an empty pronunciation, nothing is drawn, not even the underline. "[]" draws
  // only the underline.
  if (!rec || rec->pron.empty()) return;
  if (rec->pron != "[]") DrawPronText(painter, rec->pron, x, y);
  drawUnderline(painter, kGrey);
}

// Returns the width of grade plus meaning in the painter's font, measured before any grade
// characters are skipped. It returns 0 when there is no record.
int vcDispExplain(std::int32_t position, QPainter& painter, int x, int y) {
  int width = 0;
  if (auto rec = drawnRecord(position, booklib::kDrawerSpan)) {
    const std::string stored = rec->grade + rec->meaning;
    width = textWidth(painter.font(), stored);
    if (rec->grade.empty()) {
      DrawPlainText(painter, rec->meaning, x, y);
    } else if (engine().base.m_showGradeFlag) {
      // "{07}" shows as "7}" and "{12}" as "12}", in red before the meaning.
      const std::size_t from = rec->grade[1] == '0' ? 2 : 1;
      DrawPlainText(painter, std::string_view(stored).substr(from), x, y);
      // The red grade is drawn at the same x as the plain text, over its first characters, so
      // those show in red.
      drawColoured(painter, std::string_view(rec->grade).substr(from), x, y, kRed);
    } else {
      DrawPlainText(painter, rec->meaning, x, y);
    }
  }
  drawUnderline(painter, kGrey);
  return width;
}

void vcDispComment(std::int32_t position, QPainter& painter, const QRect& rect) {
  auto rec = drawnRecord(position, booklib::kCommentSpan);
  if (!rec) return;
  std::string text;
  // Without the separator after ']' and without a rest mark, nothing is drawn.
  if (rec->tildeAfterPron) {
    // The separator right after ']' is the one found: the meaning shows with the comment.
    text = rec->grade + rec->meaning;
    if (rec->restMark) text.append(1, rec->restMark).append(rec->rest);
  } else if (rec->restMark) {
    text = rec->rest;
  } else {
    return;
  }
  // The text is cut to kCommentShown bytes on a character boundary before commentText and
  // spaceBeforeChinese shape it. It is then wrapped inside rect.
  text = spaceBeforeChinese(commentText(lexor::gbkCut(text, booklib::kCommentShown)));
  painter.drawText(rect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, lexor::fromGbk(text));
}

// ---- matching game ----------------------------------------------------------------------
void vcDispMatchGameWord(std::int32_t position, QPainter& painter, QSize size) {
  auto rec = drawnRecord(position, booklib::kWordSpan);
  if (!rec) return;
  const std::string word = engine().base.m_upperCaseFlag ? upperAscii(rec->fullWord) : rec->fullWord;
  const QString text = lexor::fromGbk(word);
  const QRect box(0, 0, size.width(), size.height());
  // A word that fits with 2 pixels to spare is centred on one line; a longer one is wrapped from
  // the top.
  if (QFontMetrics(painter.font()).horizontalAdvance(text) < size.width() - 2)
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
  else
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

void vcDispMatchGameExplain(std::int32_t position, QPainter& painter, QSize size) {
  auto rec = drawnRecord(position, booklib::kDrawerSpan);
  if (!rec) return;
  std::string meaning = engine().base.m_gameCutMeanFlag ? CutGameMeaning(rec->meaning) : rec->meaning;
  // The meaning is inset 2 pixels from the left and 4 from the top and wraps within the cell.
  const QRect box(2, 4, size.width() - 2, size.height() - 4);
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lexor::fromGbk(meaning));
}

// ---- browse window ----------------------------------------------------------------------
void vcDispBrowseWord(std::int32_t position, QPainter& painter, int x, int y, int& width, int& height) {
  std::string word;
  vcGetEnglishWordFromBook(position, word);
  if (engine().base.m_browseUpperCaseFlag) word = upperAscii(word);
  DrawPlainText(painter, word, x, y);
  const QFontMetrics fm(painter.font());
  // The measured size is handed back with 40 pixels of width and 13 of height added.
  width = fm.horizontalAdvance(lexor::fromGbk(word)) + 40;
  height = fm.height() + 13;
}

void vcDispBrowsePron(std::int32_t position, QPainter& painter, int x, int y) {
  std::string pron;
  // A result of zero or below means there is no pronunciation, and nothing is drawn.
  if (vcGetPronFromBook(position, pron) <= 0) return;
  // Laid out as the print conversion gives it ("/ ... /"); there is no print
  // face here, so the symbols themselves are drawn in IPA in the painter's weight.
  QFont f = pronFont(painter.font());
  f.setBold(painter.font().bold());
  const QFont old = painter.font();
  painter.setFont(f);
  // The first and last characters, the brackets, are stripped: "[abc]" has "abc" converted and is
  // drawn as "/ " plus the symbols plus "/".
  const QString inner = codesToIpa(std::string_view(pron).substr(1, pron.size() - 2));
  painter.drawText(QPoint(x, y + QFontMetrics(f).ascent()), QStringLiteral("/ ") + inner + QStringLiteral("/"));
  painter.setFont(old);
}

void vcDispBrowseMean(std::int32_t position, QPainter& painter, int x, int y) {
  std::string meaning;
  // A negative result means no meaning, and nothing is drawn.
  if (vcGetExplainFromBook(position, meaning) < 0) return;
  DrawPlainText(painter, meaning, x, y);
}

}  // namespace corvex
