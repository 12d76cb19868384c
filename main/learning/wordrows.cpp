/*
 * Builds the widgets and does the page bookkeeping shared by the windows that show a page of word
 * rows: the toolbar, the grey client area, the degree rows, the green current-word bar and the
 * hidden long-meaning strip. Page state lives in globals(). startListPage sets PageFirstPos and
 * PageRowCount from CurPage, listWordAt maps a row to a word number in WordList, and fillDegreeRow
 * or emptyDegreeRow set RowWordPos and RowWordVisible, which paintRowWord and paintRowPron read
 * later. A page must therefore be laid out and its rows filled before its pictures paint, and
 * readTagsAndIndex must have loaded WordTags and BookIndex before any row is filled.
 */
#include "wordrows.h"

#include "pageformwidgets.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/hintform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace lexmain {

// Degrees 0 to 8 look up their colour number in DegreeColors, and any other degree uses number 0.
// Only the low four bits of the number pick the palette entry, so a number of 17 gives entry 1 and
// no number can index past the sixteen entries.
QColor degreeTextColour(int degree) {
  // The sixteen colours a degree colour number names.
  static const QColor palette16[16] = {
      QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
      QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
      QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
      QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255)};
  const int n = degree >= 0 && degree < 9 ? globals().DegreeColors[static_cast<std::size_t>(degree)] : 0;
  return palette16[n & 15];
}

// Changes only the WindowText role of a copy of the widget's palette, so the background and the
// other roles stay as they were.
void setTextColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

// Qt stacks override cursors, so each showBusy(true) needs its own showBusy(false);
// readTagsAndIndex takes one away on each failure.
void showBusy(bool on) {
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

// The timer belongs to owner, so it is deleted with it, and it fires once, 500 ms after start.
QTimer* makeHintTimer(QObject* owner) {
  auto* timer = new QTimer(owner);
  timer->setObjectName(QStringLiteral("TimerHint"));
  timer->setInterval(500);
  timer->setSingleShot(true);
  return timer;
}

void startHintTimer(QTimer& timer, QWidget& window, const QString& setting, int kind, std::function<void()> before) {
  // Each call adds one more handler to the timer's timeout. The connection is tied to window, so
  // it is dropped when the window goes.
  QObject::connect(&timer, &QTimer::timeout, &window, [&window, setting, kind, before = std::move(before)] {
    // A missing setting reads as "1", so the hint shows. Text that does not read as a number
    // converts to 0 and, like "0", turns the hint off.
    if (GetUserSetting(setting, QStringLiteral("1")).trimmed().toDouble() == 0) return;
    // before runs only when the hint is really going to show.
    if (before) before();
    globals().HintKind = kind;
    HintForm hint(&window);
    hint.ckDispNextTime->setChecked(true);
    lexor::dialogs().exec(hint);
  });
  timer.start();
}

void setColours(QWidget* w, const QColor& back, const QColor& text) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, back);
  p.setColor(QPalette::WindowText, text);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// No margins and no spacing put the menu bar right on top of client. Stretch 1 lets client take
// all the height left over by widgets added below it later, such as the status bar; client comes
// back through the reference.
QVBoxLayout* buildClientArea(QWidget& window, QMenuBar* menu, QWidget*& client) {
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (menu) layout->setMenuBar(menu);
  client = new QWidget(&window);
  client->setObjectName(QStringLiteral("client"));
  setColours(client, kRowsBack);
  layout->addWidget(client, 1);
  return layout;
}

// Pixel sizes rather than point sizes keep the text matched to the rows' fixed pixel geometry.
WordRowFonts wordRowFonts() {
  WordRowFonts f{QFont(QStringLiteral("MS Sans Serif")), QFont(QStringLiteral("宋体")), QFont(QStringLiteral("Arial"))};
  f.word.setPixelSize(16);
  f.word.setBold(true);
  f.mean.setPixelSize(16);
  f.digit.setPixelSize(15);
  f.digit.setBold(true);
  return f;
}

CurrentWordBar buildCurrentWordBar(QWidget* client, const WordRowFonts& fonts) {
  CurrentWordBar bar;
  bar.panel = new QFrame(client);
  bar.panel->setObjectName(QStringLiteral("pnCurWord"));
  // The bar is 608 by 25 pixels at (186, 256) in client; its pictures are placed inside it.
  bar.panel->setGeometry(186, 256, 608, 25);
  bar.panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  const QColor green(0x0F, 0xAE, 0x73);
  setColours(bar.panel, green, Qt::white);
  bar.word = new PagePicture(bar.panel, QStringLiteral("piCurWord"));
  bar.word->setGeometry(12, 0, 175, 22);
  bar.word->setFont(fonts.word);
  bar.mean = new PagePicture(bar.panel, QStringLiteral("piCurMean"));
  bar.mean->setGeometry(198, 2, 229, 22);
  bar.mean->setFont(fonts.mean);
  bar.pron = new PagePicture(bar.panel, QStringLiteral("piCurPron"));
  bar.pron->setGeometry(448, 2, 140, 22);
  bar.pron->setFont(fonts.mean);
  // The pictures take the panel's green and white, so their own background fill does not break up
  // the bar.
  for (auto* w : {bar.word, bar.mean, bar.pron}) setColours(w, green, Qt::white);
  return bar;
}

PagePicture* buildLongMeanStrip(QWidget* client, const QFont& font, const QColor& back, std::function<int()> pos) {
  auto* strip = new PagePicture(client, QStringLiteral("piLongMean"));
  strip->setGeometry(282, 356, 415, 24);
  strip->setFont(font);
  setColours(strip, back);
  // Its own background under a grey border: a style sheet replaces the
  // palette's fill, so the background is styled too, or the row text below
  // would show through the strip.
  strip->setAttribute(Qt::WA_StyledBackground);
  strip->setStyleSheet(QStringLiteral("border: 1px solid #808080; background-color: %1;").arg(back.name()));
  // pos is called at every paint, so the strip shows whatever word the window currently points at.
  // A negative pos leaves it blank.
  strip->onPaint = [pos = std::move(pos)](QPainter& p) {
    const int at = pos();
    if (at >= 0) corvex::vcDispExplain(at, p, 2, 2);
  };
  // The strip stays hidden until showLongMeaning places and shows it.
  strip->hide();
  return strip;
}

QToolBar* buildWindowToolbar(QWidget* client, const QString& name) {
  auto* bar = new QToolBar(client);
  bar->setObjectName(name);
  bar->setGeometry(0, 0, 794, 46);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar->setIconSize(QSize(16, 16));
  QFont small = bar->font();
  small.setPixelSize(11);
  bar->setFont(small);
  bar->setStyleSheet(QStringLiteral("QToolButton { padding: 1px; margin: 0px; }"));
  return bar;
}

// The caption and tip are read as UTF-8 and the key as Latin-1. The button widget exists only once
// the action is on the bar, so the width is set afterwards; without such a widget the width is
// left unchanged.
QAction* addToolButton(QToolBar& bar, const QStyle& style, const ToolButtonSpec& b, int width) {
  QAction* a = bar.addAction(style.standardIcon(b.icon), QString::fromUtf8(b.caption));
  a->setObjectName(QString::fromLatin1(b.key));
  a->setCheckable(b.check);
  if (b.tip) a->setToolTip(QString::fromUtf8(b.tip));
  if (QWidget* button = bar.widgetForAction(a)) button->setFixedWidth(width);
  if (b.separatorAfter) bar.addSeparator();
  return a;
}

// The widgets of a row sit at fixed x positions on the line top: word at 190, meaning at 374,
// degree at 606, temporary degree at 624, phonetics at 644. Their names carry the row, so row 3
// gives "piWord(3)".
DegreeRow buildDegreeRow(QWidget* client, int row, int top, const WordRowFonts& fonts) {
  DegreeRow r;
  r.word = new PagePicture(client, QStringLiteral("piWord(%1)").arg(row));
  r.word->setGeometry(190, top, 180, 26);
  r.word->setFont(fonts.word);
  r.mean = new PagePicture(client, QStringLiteral("piMean(%1)").arg(row));
  r.mean->setGeometry(374, top, 228, 26);
  r.mean->setFont(fonts.mean);
  r.degree = new PagePanel(client, QStringLiteral("pnDegree(%1)").arg(row));
  r.degree->setGeometry(606, top, 16, 23);
  r.degree->setFont(fonts.digit);
  r.tmpDegree = new PagePanel(client, QStringLiteral("pnTmpDegree(%1)").arg(row));
  r.tmpDegree->setGeometry(624, top, 16, 23);
  r.pron = new PagePicture(client, QStringLiteral("Picture1(%1)").arg(row));
  r.pron->setGeometry(644, top, 128, 26);
  r.pron->setFont(fonts.mean);
  // The phonetics picture takes the focus by Tab as well as by click.
  r.pron->setFocusPolicy(Qt::StrongFocus);
  // A click on a row takes the focus from the note box, so the keys that
  // follow work on the page instead of landing in a note.
  for (QWidget* w : {static_cast<QWidget*>(r.word), static_cast<QWidget*>(r.mean), static_cast<QWidget*>(r.degree),
                     static_cast<QWidget*>(r.tmpDegree)})
    w->setFocusPolicy(Qt::ClickFocus);
  for (QWidget* w : {static_cast<QWidget*>(r.word), static_cast<QWidget*>(r.mean), static_cast<QWidget*>(r.pron),
                     static_cast<QWidget*>(r.degree), static_cast<QWidget*>(r.tmpDegree)})
    setColours(w, kRowsBack);
  // The temporary degree digit is drawn in grey, set apart from the coloured main degree.
  r.tmpDegree->setStyleSheet(QStringLiteral("color: #606060;"));
  return r;
}

std::string bookWord(int pos) {
  std::string word;
  if (pos >= 0) corvex::vcGetEnglishWordFromBook(pos, word);
  return CutAtNul(word);
}

// The caller must have turned the wait cursor on, because every failure path takes one cursor
// away.
std::optional<BookCounts> readTagsAndIndex(const std::string& book) {
  auto& g = globals();
  // fail removes the cursor, shows the message with the given icon and returns an empty result.
  // The tag failures use the error icon and the index failures the warning icon.
  const auto fail = [](const char* text, lexor::MsgIcon icon) {
    showBusy(false);
    lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
    return std::nullopt;
  };
  const int tags = corvex::vcOpenBookTagAndReturnNum(book);
  if (tags < 0) return fail("单词标志文件打开错误.", lexor::MsgIcon::Error);
  g.BookWordCount = tags;
  // WordTags holds kTagHeaderLongs header entries and then one entry for each word, so word w's
  // tag is at kTagHeaderLongs + w. fillDegreeRow and paintRowDegree rely on this.
  g.WordTags.assign(corvex::kTagHeaderLongs + static_cast<std::size_t>(tags), 0);
  if (corvex::vcReadWordTagThenCloseTag(g.WordTags) == -2) return fail("单词标志文件读错误.", lexor::MsgIcon::Error);
  const int words = corvex::vcOpenBookIdxAndReturnNum(book);
  if (words < 0) return fail("本书的索引文件打开错误.", lexor::MsgIcon::Warning);
  g.BookIndex.assign(static_cast<std::size_t>(words), 0);
  // A read that returns -2 closes the index file before the failure is reported.
  if (corvex::vcReadBookIndex(g.BookIndex) == -2) {
    corvex::vcCloseBookIdx();
    return fail("本书的索引文件读错误.", lexor::MsgIcon::Warning);
  }
  return BookCounts{tags, words};
}

int listWordAt(int row, int lastRow) {
  const auto& g = globals();
  // With PageFirstPos 14, row 2 is place 16, which returns WordList[16] when the list has more
  // than 16 entries.
  const int place = g.PageFirstPos + row;
  if (row < 0 || row > lastRow || place < 0 || place >= static_cast<int>(g.WordList.size())) return -1;
  return g.WordList[static_cast<std::size_t>(place)];
}

// With 20 words and CurPage 2, PageFirstPos is 14; 20 - 14 = 6 is not over 6, so the last row is 5
// and PageRowCount is 6. On page 0 the last row is 6. An empty list gives -1 and PageRowCount 0.
int startListPage() {
  auto& g = globals();
  g.PageFirstPos = g.CurPage * 7;
  const int last = g.ListWordCount - g.PageFirstPos > 6 ? 6 : g.ListWordCount - g.PageFirstPos - 1;
  g.PageRowCount = last + 1;
  return last;
}

void emptyDegreeRow(int row, QLabel* degree, QLabel* tmpDegree) {
  // RowWordPos -1 makes paintRowWord and paintRowPron draw nothing on this row.
  globals().RowWordPos[row] = -1;
  for (QLabel* panel : {degree, tmpDegree}) {
    panel->setText(QString());
    panel->hide();
  }
}

int fillDegreeRow(int row, int word, QLabel* degree, QLabel* tmpDegree, QWidget* wordPicture, int tmp, int& offset) {
  auto& g = globals();
  // The degree is the priority held in the word's tag, at the header offset.
  const int d = corvex::vcGetPriority(g.WordTags[corvex::kTagHeaderLongs + static_cast<std::size_t>(word)]);
  // A newly filled row starts with its phonetics unscrolled.
  offset = 0;
  setTextColour(degree, degreeTextColour(d));
  setTextColour(wordPicture, degreeTextColour(d));
  g.RowWordVisible[row] = 1;
  degree->setText(QString::number(d));
  tmpDegree->setText(QString::number(tmp));
  degree->show();
  tmpDegree->show();
  // The book position from BookIndex is what the paint functions and the current-word bar draw
  // from.
  g.RowWordPos[row] = g.BookIndex[static_cast<std::size_t>(word)];
  return d;
}

void paintRowWord(int row, int curRow, QPainter& p) {
  const auto& g = globals();
  const int pos = g.RowWordPos[row];
  // A row without a word stays blank.
  if (g.RowWordVisible[row] != 1 || pos < 0) return;
  corvex::vcDispWord(pos, p, 0, 2);
  // The blue underline marks the current row.
  if (row == curRow) corvex::vcDrawUnderLine(p, QColor(0, 0, 255));
}

// Unlike paintRowWord, this checks only the position and not RowWordVisible.
void paintRowPron(int row, int curRow, int offset, QPainter& p) {
  const int pos = globals().RowWordPos[row];
  if (pos < 0) return;
  corvex::vcDispPronun(pos, p, offset, 2);
  if (row == curRow) corvex::vcDrawUnderLine(p, QColor(0, 0, 255));
}

// Offsets move in steps of 16 between 0 and -240. With an offset of -32, a left click gives -16
// and Scrolled; at 0 it gives Speak. A right click at -224 gives -240, and at -240 it gives
// Nothing.
PronClick pronClick(int& offset, int button) {
  if (button == 1) {
    if (offset >= 0) return PronClick::Speak;
    offset += 16;
    return PronClick::Scrolled;
  }
  if (button == 2 && offset > -240) {
    offset -= 16;
    return PronClick::Scrolled;
  }
  return PronClick::Nothing;
}

// Only key presses on widgets of this window count. As a press propagates to the parents, only the
// widget holding the focus returns itself, so the key table runs once. When nothing in this window
// has the focus, only the window itself counts.
QWidget* firstKeyReceiver(QObject* watched, QEvent* event, const QWidget* window) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(watched);
  if (w->window() != window) return nullptr;
  QWidget* focus = QApplication::focusWidget();
  const bool first = focus && focus->window() == window ? w == focus : w == window;
  return first ? w : nullptr;
}

void showRowDegree(QLabel* panel, QWidget* word, int degree) {
  panel->setText(QString::number(degree));
  setTextColour(panel, degreeTextColour(degree));
  setTextColour(word, degreeTextColour(degree));
  // The word picture is repainted at once so it shows the new colour.
  word->update();
}

// Main-keyboard digits give 48 to 57; keypad digits give 0. Escape, Delete and F2 count only when
// their bit is set in extras. Return and Enter both give 13.
int virtualKey(const QKeyEvent& e, unsigned extras) {
  const int k = e.key();
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return (e.modifiers() & Qt::KeypadModifier) ? 0 : 48 + (k - Qt::Key_0);
  switch (k) {
    case Qt::Key_Escape: return (extras & kVkEscape) ? 27 : 0;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return (extras & kVkDelete) ? 46 : 0;
    case Qt::Key_F2: return (extras & kVkF2) ? 113 : 0;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    default: return 0;
  }
}

// Each item's data is its degree, which execDegreeMenu reads back. With itemName "mu%1", item 3 is
// named "mu3".
QMenu* makeDegreeMenu(QWidget* parent, const QString& itemName) {
  auto* menu = new QMenu(QStringLiteral("Popup"), parent);
  menu->setObjectName(QStringLiteral("muDegree"));
  for (int d = 0; d <= 5; ++d) {
    QAction* a = menu->addAction(QString::number(d));
    a->setObjectName(itemName.arg(d));
    a->setData(d);
  }
  return menu;
}

int execDegreeMenu(QMenu& menu, bool middle) {
  const QSize size = menu.sizeHint();
  // Moving the menu up and left by half its size puts the cursor at its middle; the vertical half
  // is applied only when middle is set.
  const QPoint at = QCursor::pos() - QPoint(size.width() / 2, middle ? size.height() / 2 : 0);
  QAction* chosen = menu.exec(at);
  // A menu closed without a choice gives -1.
  return chosen ? chosen->data().toInt() : -1;
}

int meaningWidth(const QFont& font, int pos) {
  // The meaning is drawn on a 600 by 24 off-screen image only to get the width vcDispExplain
  // returns; nothing appears on screen.
  QImage scratch(600, 24, QImage::Format_RGB32);
  QPainter p(&scratch);
  p.setFont(font);
  return corvex::vcDispExplain(pos, p, 0, 2);
}

// The strip is 15 pixels wider than the meaning and keeps its own height. With meanWidth 500 it is
// 515 wide; a row at x 374 with rightEdge 794 would pass the edge, so it starts at 279.
void showLongMeaning(QWidget* strip, const QWidget* row, const QWidget* client, int rightEdge, int meanWidth) {
  const int stripWidth = meanWidth + 15;
  const QPoint topLeft = row->mapTo(client, QPoint(0, 0));
  int left = topLeft.x();
  if (left + stripWidth > rightEdge) left = std::max(rightEdge - stripWidth, 0);
  strip->setGeometry(left, topLeft.y(), stripWidth, strip->height());
  strip->show();
  strip->raise();
  strip->update();
}

}  // namespace lexmain
