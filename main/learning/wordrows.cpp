#include "wordrows.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"

#include <QAction>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace lexmain {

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

void setTextColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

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
  const QPoint at = QCursor::pos() - QPoint(size.width() / 2, middle ? size.height() / 2 : 0);
  QAction* chosen = menu.exec(at);
  return chosen ? chosen->data().toInt() : -1;
}

int meaningWidth(const QFont& font, int pos) {
  QImage scratch(600, 24, QImage::Format_RGB32);
  QPainter p(&scratch);
  p.setFont(font);
  return corvex::vcDispExplain(pos, p, 0, 2);
}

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
