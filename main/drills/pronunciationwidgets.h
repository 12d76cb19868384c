#pragma once
// Small builders shared by the follow-reading and tape windows.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QEvent;
class QKeyEvent;
class QLabel;
class QPainter;
class QWidget;

namespace lexmain {

class PagePanel;
class PagePicture;

// A clickable 3D panel with the link hover style.
PagePanel* pronunciationButton(QWidget* parent, const char* name, const QString& text, QRect r);
// A label; a raised, centred panel when `panel` is set.
QLabel* pronunciationLabel(QWidget* parent, const char* name, const QString& text, QRect r, bool panel);
// A picture the engine draws into, with its background and pen colours.
PagePicture* pronunciationPicture(QWidget* parent, const char* name, QRect r, const QColor& back,
                                  const QColor& fore);
// A hidden label that only carries a drawing font.
QLabel* fontCarrier(QWidget* parent, const char* name, const QString& family, double points, bool bold);

// Draws the word at pos big in the fonts the carriers hold: the word, its
// phonetics beside it at pronTop, the meaning under it.
void paintShownWord(QPainter& p, int pos, const QLabel& word, const QLabel& pron, const QLabel& mean, int pronTop);

// Key preview of these windows: every key comes as a key press, none is taken
// as a shortcut first, and a key press goes to the window's key table. Gives
// what the event filter returns, or nothing for any other event.
std::optional<bool> previewKeys(QEvent* e, const std::function<bool(QKeyEvent&)>& table);

}  // namespace lexmain
