#include "spellcomparison.h"

#include "engine/vcapi/vc_text_draw.h"

namespace lexmain {

void DrawSpellingComparison(QPainter& painter, std::string_view word, std::string_view answer) {
  // The engine draws its first text on the first line and pads its second:
  // the word goes first whatever its parameters are called.
  corvex::vcContrast(painter, word, answer);
}

}  // namespace lexmain
