/*
 * Paints the games' pictures in code with QPainter and returns each as a new pixmap: a night sky
 * with a star field and a ridge, the launcher and the missile from one rocket shape, a hatched
 * card back, and a broken-missile picture with a caption. The functions keep no state between
 * calls. The stars come from a fixed seed, so a given sky size always gives the same sky.
 */
#include "games/gamepictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace lexgame {

QPixmap skyPicture(int width, int height) {
  QPixmap pm(width, height);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, height);
  g.setColorAt(0, QColor(0, 0, 24));
  g.setColorAt(1, QColor(10, 20, 60));
  p.fillRect(pm.rect(), g);
  // A fixed pattern of stars, the same at every start.
  QRandomGenerator stars(2003);
  // One star per 900 square pixels, rounded down: a 660 x 460 sky gets 303600 / 900 = 337 stars.
  // Grey runs from 120 to 255, blue is 30 brighter up to 255, and about one star in twelve gets a
  // second point to its right.
  for (int i = 0; i < width * height / 900; ++i) {
    const int x = int(stars.bounded(width)), y = int(stars.bounded(height));
    const int shade = 120 + int(stars.bounded(136));
    p.setPen(QColor(shade, shade, std::min(255, shade + 30)));
    p.drawPoint(x, y);
    if (stars.bounded(12) == 0) p.drawPoint(x + 1, y);
  }
  // A low ridge on the ground line.
  QPainterPath ridge;
  ridge.moveTo(0, height);
  // A point every 40 px at 10 + (x * 7 % 23) px above the bottom: at x = 40 that is 280 % 23 = 4,
  // so 14 px up. Starting and ending on the bottom edge closes the filled shape along the ground.
  for (int x = 0; x <= width; x += 40) ridge.lineTo(x, height - 10 - (x * 7 % 23));
  ridge.lineTo(width, height);
  p.fillPath(ridge, QColor(20, 40, 30));
  return pm;
}

// The rocket is 7 px wide with its tip at the top centre and shoulders 6 px down. With a flame,
// the body stops 7 px above the bottom to leave room for the flame ellipse; without one, it stops
// 2 px above. The transparent fill keeps the area around the nose see-through.
static QPixmap rocket(int height, bool flame) {
  QPixmap pm(7, height);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath body;
  body.moveTo(3.5, 0);
  body.lineTo(6.5, 6);
  body.lineTo(6.5, height - (flame ? 7 : 2));
  body.lineTo(0.5, height - (flame ? 7 : 2));
  body.lineTo(0.5, 6);
  body.closeSubpath();
  p.fillPath(body, QColor(220, 220, 230));
  p.fillRect(QRectF(0.5, 1.5 + 6, 6, 2), QColor(200, 0, 0));
  if (flame) {
    p.setBrush(QColor(255, 160, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, height - 7, 5, 7));
  }
  return pm;
}

// The launcher is 23 px tall without a flame; the missile is 27 px tall and its body ends at 20,
// above a flame 7 px high.
QPixmap launcherPicture() { return rocket(23, false); }
QPixmap missilePicture() { return rocket(27, true); }

QPixmap cardBackPicture(int width, int height) {
  QPixmap pm(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(pm.rect(), QColor(30, 80, 150));
  p.setPen(QPen(QColor(90, 150, 220), 1));
  // Starting at -height lets the diagonals that start left of the card still cross its lower-left
  // part. Each step draws one line each way, giving a lattice with an 8 px pitch.
  for (int d = -height; d < width; d += 8) {
    p.drawLine(d, 0, d + height, height);
    p.drawLine(d, height, d + height, 0);
  }
  p.setPen(QPen(QColor(240, 240, 255), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(3, 3, width - 6, height - 6), 4, 4);
  return pm;
}

QPixmap losePicture() {
  QPixmap pm(240, 120);
  pm.fill(QColor(20, 20, 40));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A broken missile on the ground under a dark sky.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 50, 40));
  p.drawRect(0, 95, 240, 25);
  p.setBrush(QColor(180, 180, 190));
  // Both halves are drawn around (120, 90): the first turned -25 degrees, the second at +15 (-25 +
  // 40). resetTransform puts the glow and the caption back in plain pixmap coordinates.
  p.translate(120, 90);
  p.rotate(-25);
  p.drawRect(-40, -5, 36, 10);
  p.rotate(40);
  p.drawRect(4, -5, 30, 10);
  p.resetTransform();
  p.setBrush(QColor(255, 120, 0, 160));
  p.drawEllipse(QPointF(120, 92), 18, 8);
  QFont f = p.font();
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 220, 120));
  p.drawText(QRect(0, 8, 240, 40), Qt::AlignCenter, QStringLiteral("生命用完了"));
  return pm;
}

}  // namespace lexgame
