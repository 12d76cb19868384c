#pragma once
// The font in which the learning windows draw their words (word pictures
// "piWord(0)" .. "piWord(rows - 1)").
class QWidget;

namespace lexmain {

// Lets the user choose the word font, applies it to the window's word
// pictures and stores it per user. A cancelled choice stores the current font.
void ChooseWordFont(QWidget& window, int rows);
// When WordFontName is not "0", sets the word pictures' font from the four
// font variables; otherwise leaves them alone.
void ApplyWordFont(QWidget& window, int rows);

}  // namespace lexmain
