/*
 * Draws the drills' pictures with QPainter into fixed-size pixmaps, a fresh pixmap on each call.
 * The face, plane, missile and satellite start from a transparent pixmap so only their shapes
 * cover what lies behind, while the banner fills its whole area with a gradient. Plane and missile
 * share the same 135 degree turn about their centre so they point the same way.
 */
#include "main/drills/drillpictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace lexmain {
namespace {

// A new QPixmap's contents are undefined, so it is cleared to transparent first.
QPixmap blank(int w, int h) {
  QPixmap pm(w, h);
  pm.fill(Qt::transparent);
  return pm;
}

}  // namespace

QPixmap facePicture(Face face) {
  QPixmap pm = blank(40, 40);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor fill = face == Face::Good ? QColor(255, 220, 0) : face == Face::Bad ? QColor(255, 120, 100)
                                                                                   : QColor(170, 200, 255);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(fill);
  p.drawEllipse(QRectF(2, 2, 36, 36));
  // The waiting face shows only a question mark and returns before eyes and mouth are drawn.
  if (face == Face::What) {
    QFont f = p.font();
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("?"));
    return pm;
  }
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(14, 15), 2.5, 3);
  p.drawEllipse(QPointF(26, 15), 2.5, 3);
  p.setBrush(Qt::NoBrush);
  QPainterPath mouth;
  mouth.moveTo(12, 27);
  // A control point at y 35, below the corners at 27, bends the mouth into a smile for Good; at
  // 20, above them, into a frown for Bad.
  mouth.quadTo(20, face == Face::Good ? 35 : 20, 28, 27);
  p.drawPath(mouth);
  return pm;
}

QPixmap planePicture(bool armed) {
  QPixmap pm = blank(32, 32);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(16, 16);
  p.rotate(135);  // the nose points down and to the left, where the satellite is
  // An armed plane is orange-red, otherwise grey; its outline is the body colour darkened.
  const QColor body = armed ? QColor(255, 80, 40) : QColor(190, 190, 200);
  p.setPen(QPen(body.darker(150), 1));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(-3, -14, 6, 28), 3, 3);     // fuselage
  QPolygonF wings({QPointF(-14, 2), QPointF(14, 2), QPointF(3, -5), QPointF(-3, -5)});
  p.drawPolygon(wings);
  QPolygonF tail({QPointF(-6, 13), QPointF(6, 13), QPointF(2, 9), QPointF(-2, 9)});
  p.drawPolygon(tail);
  return pm;
}

QPixmap missilePicture() {
  QPixmap pm = blank(32, 32);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(16, 16);
  p.rotate(135);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 200, 0));
  p.drawEllipse(QRectF(-3, 8, 6, 8));  // flame
  p.setBrush(QColor(230, 230, 230));
  p.drawRoundedRect(QRectF(-2.5, -12, 5, 21), 2, 2);
  p.setBrush(QColor(220, 40, 40));
  p.drawEllipse(QRectF(-2.5, -14, 5, 6));
  return pm;
}

QPixmap satellitePicture(bool destroyed) {
  QPixmap pm = blank(165, 84);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (!destroyed) {
    p.setPen(QPen(QColor(120, 160, 255), 1));
    p.setBrush(QColor(40, 70, 160));
    p.drawRect(QRectF(6, 30, 50, 24));    // solar panels
    p.drawRect(QRectF(109, 30, 50, 24));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(56, 38, 53, 8));
    p.drawEllipse(QRectF(60, 16, 45, 52));
    p.setPen(QPen(QColor(220, 220, 220), 2));
    p.drawLine(QPointF(82, 16), QPointF(82, 2));
    return pm;
  }
  // Bright at the centre and fading to transparent red at radius 60, so the blast has no hard
  // edge.
  QRadialGradient fire(QPointF(82, 42), 60);
  fire.setColorAt(0, QColor(255, 255, 200));
  fire.setColorAt(0.4, QColor(255, 160, 0));
  fire.setColorAt(1, QColor(200, 0, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(fire);
  QPainterPath star;
  // Sixteen points, every pi/8, alternate between radius 42 and 18; x is stretched by 1.8, so the
  // outer points span 82 plus or minus 75.6, about 6 to 158, and y spans 0 to 84, filling the 165
  // by 84 pixmap.
  for (int i = 0; i < 16; ++i) {
    const double a = i * 3.14159265 / 8;
    const double r = i % 2 ? 18 : 42;
    const QPointF pt(82 + r * std::cos(a) * 1.8, 42 + r * std::sin(a));
    if (i == 0) star.moveTo(pt);
    else star.lineTo(pt);
  }
  star.closeSubpath();
  p.drawPath(star);
  return pm;
}

QPixmap bannerPicture(const QString& text, int width, int height) {
  QPixmap pm(width, height);
  QPainter p(&pm);
  QLinearGradient g(0, 0, width, 0);
  g.setColorAt(0, QColor(0, 64, 160));
  g.setColorAt(1, QColor(0, 160, 200));
  p.fillRect(pm.rect(), g);
  QFont f = p.font();
  // Text height is 60 percent of the banner: a 40 pixel banner gets 24 pixel text.
  f.setPixelSize(height * 6 / 10);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 255, 224));
  p.drawText(pm.rect(), Qt::AlignCenter, text);
  return pm;
}

}  // namespace lexmain
