#pragma once
// Small builders shared by the follow-reading and tape windows.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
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

}  // namespace lexmain
