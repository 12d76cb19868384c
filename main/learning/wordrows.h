#pragma once
// Pieces shared by the windows that show a page of word rows (page learning,
// review, roots): the degree colours, the key codes their key tables take,
// the degree menu and the long-meaning strip.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStyle>

#include <functional>
#include <optional>
#include <string>

class QFrame;
class QKeyEvent;
class QAction;
class QEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QObject;
class QPainter;
class QTimer;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace lexmain {

class PagePanel;
class PagePicture;

// The colour a degree is drawn in, from the user's degree colour numbers.
QColor degreeTextColour(int degree);

// Sets the text colour of a label or picture box.
void setTextColour(QWidget* w, const QColor& c);

// Shows the wait cursor over the program (on) or takes it away again.
void showBusy(bool on);

// The timer that brings up a window's usage hint half a second after it
// opened.
QTimer* makeHintTimer(QObject* owner);

// When the timer fires, shows the hint of this kind over the window, unless
// the learner turned it off under setting; before runs first. Starts the timer.
void startHintTimer(QTimer& timer, QWidget& window, const QString& setting, int kind, std::function<void()> before);

// Fills a widget with a background colour and sets its text colour.
void setColours(QWidget* w, const QColor& back, const QColor& text = Qt::black);

// The grey of the word-row windows' client area.
inline const QColor kRowsBack{0xE0, 0xE0, 0xE0};

// The window's layout: the menu bar, when there is one, over the grey client
// area ("client"), which it makes. The layout, for the status bar below.
QVBoxLayout* buildClientArea(QWidget& window, QMenuBar* menu, QWidget*& client);

// The fonts of the rows: the word, the meaning and phonetics, the degree digit.
struct WordRowFonts {
  QFont word;
  QFont mean;
  QFont digit;
};
WordRowFonts wordRowFonts();

// The green bar under the rows with the current word, its meaning and its
// phonetics; the window sets what each picture paints.
struct CurrentWordBar {
  QFrame* panel = nullptr;
  PagePicture* word = nullptr;
  PagePicture* mean = nullptr;
  PagePicture* pron = nullptr;
};
CurrentWordBar buildCurrentWordBar(QWidget* client, const WordRowFonts& fonts);

// The hidden strip that shows a meaning too long for its row; it paints the
// meaning of the word at pos() when that is a word.
PagePicture* buildLongMeanStrip(QWidget* client, const QFont& font, const QColor& back, std::function<int()> pos);

// The toolbar across the top of the client area: small captions under small
// icons, the buttons packed tight.
QToolBar* buildWindowToolbar(QWidget* client, const QString& name);

// A toolbar button: its key (the action's name), caption, tip (or none), icon,
// whether it stays pressed, whether a separator follows it.
struct ToolButtonSpec {
  const char* key;
  const char* caption;
  const char* tip;
  QStyle::StandardPixmap icon;
  bool check;
  bool separatorAfter;
};

// Adds the button, width pixels wide, with the icon from the window's style.
QAction* addToolButton(QToolBar& bar, const QStyle& style, const ToolButtonSpec& b, int width);

// One row of a review-style page: word, meaning, degree, temporary degree and
// phonetics, named with the row number and laid out from top; the window
// connects their callbacks.
struct DegreeRow {
  PagePicture* word = nullptr;
  PagePicture* mean = nullptr;
  PagePanel* degree = nullptr;
  PagePanel* tmpDegree = nullptr;
  PagePicture* pron = nullptr;
};
DegreeRow buildDegreeRow(QWidget* client, int row, int top, const WordRowFonts& fonts);

// The English word at pos in the open book, cut at its first NUL; empty for
// no position.
std::string bookWord(int pos);

// Reads the word tags of the book into WordTags (BookWordCount becomes their
// count) and its index into BookIndex, while the wait cursor is on. After a
// failure the cursor goes and a message says which file could not be opened
// or read. The counts of tags and of index entries, or nothing.
struct BookCounts {
  int tags;
  int words;
};
std::optional<BookCounts> readTagsAndIndex(const std::string& book);

// The word number on a row of the page of the word list (WordList from
// PageFirstPos), or -1 for a row past lastRow or past the list.
int listWordAt(int row, int lastRow);

// Lays out the page CurPage of the word list, seven rows a page:
// PageFirstPos and PageRowCount. The last row that holds a word, or -1.
int startListPage();

// A row past the end of the list: no word, its degree panels empty and hidden.
void emptyDegreeRow(int row, QLabel* degree, QLabel* tmpDegree);

// Fills a row of the list page with word number `word`: its degree (digit and
// colour of digit and word), its temporary degree, its book position; the
// phonetics start unscrolled (offset). The degree shown.
int fillDegreeRow(int row, int word, QLabel* degree, QLabel* tmpDegree, QWidget* wordPicture, int tmp, int& offset);

// Draws a row's word (when the row shows one) and its phonetics scrolled
// left by offset, underlined in blue on the current row.
void paintRowWord(int row, int curRow, QPainter& p);
void paintRowPron(int row, int curRow, int offset, QPainter& p);

// A click on a row's phonetics: the left button scrolls a scrolled line back
// by one step or, when it is not scrolled, asks for the word to be spoken;
// the right button scrolls it further left, up to a limit.
enum class PronClick { Nothing, Scrolled, Speak };
PronClick pronClick(int& offset, int button);

// Key preview: a key press travels up from the focused control to its
// parents, and the window's key table runs once, for the control of this
// window that got it first. That control, or nullptr for any other event.
QWidget* firstKeyReceiver(QObject* watched, QEvent* event, const QWidget* window);

// Shows a degree on a row: its digit and the word and digit in its colour.
void showRowDegree(QLabel* panel, QWidget* word, int degree);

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
