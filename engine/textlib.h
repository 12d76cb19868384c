#pragma once
// Internal helpers of the text family, shared with other engine families (the
// flasher bar draws with DrawPlainText / DrawPronText and prints phonetics
// with ConvertPronForPrint). Pure text functions are here so they can be
// tested as tables.
#include <QFont>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace corvex {

// ---- drawing primitives -----------------------------------------------------------
// GBK text at (x, y) as the top-left corner, in the painter's font and pen.
void DrawPlainText(QPainter& painter, std::string_view text, int x, int y);
// Phonetic codes (brackets and all) as IPA in the phonetic face at (x, y);
// the painter's font is restored afterwards.
void DrawPronText(QPainter& painter, std::string_view codes, int x, int y);
// The phonetic face for a painter font: bold, IPA-capable families first, the
// same size.
QFont pronFont(const QFont& base);
// Width in pixels of GBK text in a font.
int textWidth(const QFont& font, std::string_view text);
// The grey underline of a row.
void drawUnderline(QPainter& painter, std::uint32_t rgb);

// ---- text transformations --------------------------------------------------------
// Screen phonetic codes to those of the print face, byte by byte; '[' becomes
// "/ " and ']' becomes "/".
std::string ConvertPronForPrint(std::string_view pron);
// The pronunciation as printed: converted, its first character replaced by
// "/ " and its last by "/" ("[a]" -> "/  a/"); empty stays empty.
std::string printedPron(std::string_view pron);
// A Chinese meaning cut before its first "；", "，", ',' or ';' that is not its
// first character; an all-ASCII meaning is kept whole.
std::string CutGameMeaning(std::string_view meaning);
// ASCII a-z to A-Z; other bytes (the second byte of a pair too) unchanged.
std::string upperAscii(std::string_view text);
// A blank where English text meets a Chinese character, so word-wrapped text
// may break there.
std::string spaceBeforeChinese(std::string_view text);
// Every grade mark "{nn}" anywhere in the text removed.
std::string removeGradeMarks(std::string_view text);
// A record's comment as the comment drawer shows it (see vcDispComment):
// further '~' and '*' and "\=" become blanks, other backslashes go.
std::string commentText(std::string_view comment);

// ---- RTF ----------------------------------------------------------------------------
// Escapes text for an RTF body: tab "\tab ", '\' "\\", braces "\{" "\}", a
// byte of 0x80 or more "\'xx". Stops after the last whole character that keeps
// the result within capacity - 5 bytes, so a double-byte character is never
// cut in half.
std::string RtfEscapeText(std::string_view text, std::size_t capacity);
// The tabs that follow a text of n bytes so columns line up.
std::string_view rtfSeparator(std::size_t n);
std::string_view rtfHeader();
std::string_view rtfTail();
// One word line of an RTF print file in the given layout.
std::string RtfWriteWordLine(int layout, std::string_view word, std::string_view pron,
                             std::string_view meaning);

// ---- sample text layout ---------------------------------------------------------------
struct SampleLine {
  std::size_t start = 0;
  std::size_t length = 0;
  bool cut = false;  // broken because it was too wide
};
// Lines of a sample text for a width, measured by width(text).
std::vector<SampleLine> layoutSample(std::string_view text, int width,
                                     const std::function<int(std::string_view)>& measure);

}  // namespace corvex
