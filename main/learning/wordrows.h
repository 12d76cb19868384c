#pragma once
// Pieces shared by the windows that show a page of word rows (page learning,
// review, roots): the degree colours, the key codes their key tables take,
// the degree menu and the long-meaning strip.
#include <QColor>
#include <QString>

class QFont;
class QKeyEvent;
class QMenu;
class QWidget;

namespace lexmain {

// The colour a degree is drawn in, from the user's degree colour numbers.
QColor degreeTextColour(int degree);

// Sets the text colour of a label or picture box.
void setTextColour(QWidget* w, const QColor& c);

// Keys some tables know beyond the common ones (digits, space, page and arrow
// keys, Return).
enum VirtualKeyExtra : unsigned { kVkEscape = 1, kVkF2 = 2, kVkDelete = 4 };

// Virtual-key code of a key the table knows; 0 for any other key. Only the
// digits of the main keyboard count, not those of the keypad.
int virtualKey(const QKeyEvent& e, unsigned extras = 0);

// The degree menu: items 0 to 5, each carrying its degree; itemName holds
// %1 for the degree.
QMenu* makeDegreeMenu(QWidget* parent, const QString& itemName);

// Opens the degree menu centred on the cursor (across, and also down when
// middle is set); the chosen degree or -1.
int execDegreeMenu(QMenu& menu, bool middle);

// How wide the meaning of the word at pos draws in the given font.
int meaningWidth(const QFont& font, int pos);

// Shows the strip with a meaning too long for its row over that row, ending
// at rightEdge (in client coordinates) at most and never starting left of 0.
void showLongMeaning(QWidget* strip, const QWidget* row, const QWidget* client, int rightEdge, int meanWidth);

}  // namespace lexmain
