#pragma once
// Building blocks of the drill windows: their fonts, the face pictures, the
// painted boxes and the link that ends a drill.
#include "main/drills/drillpictures.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QDialog;
class QLabel;
class QWidget;

namespace lexmain {

class PagePanel;
class PagePicture;

// The application font unless a family is named.
QFont drillFont(const QString& family, double points, bool bold = false);
// A face picture (40 x 40), hidden until the drill shows it.
QLabel* faceLabel(QWidget* parent, const char* name, Face face, QRect r);
// A painted box in its background and text colours.
PagePicture* drillBox(QWidget* parent, const QString& name, QRect r, const QFont& font, const QColor& back,
                      const QColor& text = Qt::black);
// The link "btReturn" that closes the drill, highlighted under the mouse.
PagePanel* returnLink(QDialog& drill, const QString& text, QRect r);

}  // namespace lexmain
