/*
 * Finds each word picture by its object name piWord(row) and sets its font from WordFontName,
 * WordFontSize, WordFontBold and WordFontItalic. ChooseWordFont fills those four from the font
 * dialog, applies them and saves them under FontName, FontSize, FontBold and FontItalic;
 * ApplyWordFont only reapplies them.
 */
#include "lexorwordfont.h"

#include "cmlexorcommon.h"
#include "lexorglobals.h"
#include "platform/services.h"

#include <QFont>
#include <QWidget>
#include <cmath>

namespace lexmain {

namespace {
QWidget* wordPicture(QWidget& window, int row) {
  return window.findChild<QWidget*>(QStringLiteral("piWord(%1)").arg(row));
}

void setWordFont(QWidget& window, int rows) {
  const LexorGlobals& g = globals();
  for (int row = 0; row < rows; ++row) {
    QWidget* pic = wordPicture(window, row);
    // Rows with no such child are skipped.
    if (!pic) continue;
    QFont f = pic->font();
    f.setFamily(g.WordFontName);
    // A size of 0 or less becomes 1, since Qt ignores a point size below 1.
    f.setPointSize(std::max(1, g.WordFontSize));
    // Flags hold -1 for yes, so any nonzero value counts.
    f.setBold(g.WordFontBold != 0);
    f.setItalic(g.WordFontItalic != 0);
    pic->setFont(f);
    pic->update();
  }
}
}  // namespace

void ChooseWordFont(QWidget& window, int rows) {
  QWidget* first = wordPicture(window, 0);
  const QFont preset = first ? first->font() : window.font();
  const QFont chosen = lexor::dialogs().chooseFont(&window, preset).value_or(preset);
  LexorGlobals& g = globals();
  g.WordFontName = chosen.family();
  // A font sized in pixels reports pointSizeF -1, so 14 is stored instead; 10.5 points rounds to
  // 11.
  g.WordFontSize = static_cast<int>(std::lround(chosen.pointSizeF() > 0 ? chosen.pointSizeF() : 14));
  g.WordFontItalic = chosen.italic() ? -1 : 0;
  g.WordFontBold = chosen.bold() ? -1 : 0;
  setWordFont(window, rows);
  SaveUserSetting(QStringLiteral("FontName"), g.WordFontName);
  SaveUserSetting(QStringLiteral("FontSize"), QString::number(g.WordFontSize));
  SaveUserSetting(QStringLiteral("FontBold"), QString::number(g.WordFontBold));
  SaveUserSetting(QStringLiteral("FontItalic"), QString::number(g.WordFontItalic));
}

void ApplyWordFont(QWidget& window, int rows) {
  // "0" marks no stored choice, and the pictures keep their designed font.
  if (globals().WordFontName == QLatin1String("0")) return;
  setWordFont(window, rows);
}

}  // namespace lexmain
