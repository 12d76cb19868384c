#pragma once
// The phonetic print face QelPhonetic (font/Qelktprn.ttf): print files write
// pronunciations as print codes in that face, so each code must show the IPA
// symbol it stands for. The face is made from Charis SIL by the script
// data/font/make-phonetic-font.py (fontTools), with its licence notice.
#include <QString>
#include <vector>

namespace databuild {

struct PrintGlyph {
  char code;      // byte of the printed pronunciation
  char32_t ipa;   // the symbol its glyph shows
};

// Every print code that does not stand for itself: the screen codes of the
// phonetic table as the print conversion turns them into print codes.
std::vector<PrintGlyph> printGlyphTable();

// Runs the script: <fontFolder>/Qelktprn.ttf from `source` (CharisSIL-Regular.ttf)
// and <fontFolder>/OFL.txt beside it. False with a message when it fails.
bool makePhoneticFont(const QString& script, const QString& source, const QString& fontFolder, QString* error);

// The script in the source tree (data/font/make-phonetic-font.py).
QString phoneticFontScript();

}  // namespace databuild
