#include "spellcomparison.h"

#include "engine/vcapi/vc_text_draw.h"

#include <QFontMetrics>
#include <QPainter>

namespace lexmain {

void DrawSpellingComparison(QPainter& painter, std::string_view word, std::string_view answer) {
  // The engine draws its first text on the first line and pads its second:
  // the word goes first whatever its parameters are called.
  corvex::vcContrast(painter, word, answer);
}

QFont SpellingMeaningFont(const QString& meaning, const QFont& font, const QRect& box, int smallest) {
  QFont f = font;
  int px = f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
  for (;; --px) {
    f.setPixelSize(px);
    if (px <= smallest || QFontMetrics(f).boundingRect(box, Qt::TextWordWrap, meaning).height() <= box.height())
      return f;
  }
}

}  // namespace lexmain
