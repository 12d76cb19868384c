/*
 * Provides the card-box icons of the result window. wordDragMime tags a word-cell drag with a
 * private MIME type that holds the process id and the row, and wordDragRow reads a row back only
 * when that id is this process's. BoxIcon runs that check on drag enter, move and drop: while an
 * acceptable drag is over it, it shows the picture with a hand, and on a drop it calls its dropped
 * callback with the row. cardBoxPicture paints both pictures into a transparent pixmap of the
 * icon's fixed size.
 */
#include "testcentre/boxicon.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lextest {

namespace {

constexpr char kMime[] = "application/x-lexortest-word-row";
constexpr int kIconWidth = 48;
constexpr int kIconHeight = 40;

}  // namespace

// The payload is "pid row" in decimal, for example pid 4321 and row 7 give "4321 7".
QMimeData* wordDragMime(int row) {
  auto* mime = new QMimeData;
  mime->setData(QString::fromLatin1(kMime),
                QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QByteArray::number(row));
  return mime;
}

// Gives nullopt when the format is missing, when the data does not split into exactly two parts
// (so "12 3 4" fails), when either part is not a number, when the pid is another process's, or
// when the row is negative.
std::optional<int> wordDragRow(const QMimeData* mime) {
  if (!mime || !mime->hasFormat(QString::fromLatin1(kMime))) return std::nullopt;
  const QList<QByteArray> parts = mime->data(QString::fromLatin1(kMime)).split(' ');
  if (parts.size() != 2) return std::nullopt;
  bool okPid = false, okRow = false;
  const qint64 pid = parts[0].toLongLong(&okPid);
  const int row = parts[1].toInt(&okRow);
  if (!okPid || !okRow || pid != QCoreApplication::applicationPid() || row < 0) return std::nullopt;
  return row;
}

// Painted back to front: the optional ground, two cards, the box, its label, and the hand last so
// it overlaps the cards. The .5 offsets put 1-pixel antialiased lines on pixel centres.
QPixmap cardBoxPicture(bool hand) {
  QPixmap pm(kIconWidth, kIconHeight);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  if (hand) {
    // A light ground tells which box takes the word.
    p.setBrush(QColor(0xFF, 0xF0, 0x90));
    p.drawRoundedRect(QRectF(0.5, 0.5, kIconWidth - 1, kIconHeight - 1), 4, 4);
  }
  // Cards standing in an open box seen from the front.
  p.setBrush(Qt::white);
  p.drawRect(QRectF(12.5, 8.5, 20, 14));
  p.drawRect(QRectF(16.5, 5.5, 20, 14));
  p.setBrush(QColor(0xB0, 0x70, 0x30));
  p.drawRect(QRectF(6.5, 17.5, 35, 19));
  p.setBrush(QColor(0xD8, 0xA8, 0x68));
  p.drawRect(QRectF(18.5, 23.5, 11, 6));
  if (hand) {
    // A hand coming down into the box: the palm and four fingers.
    p.setBrush(QColor(0xFF, 0xCC, 0x99));
    QPainterPath handPath;
    handPath.addRoundedRect(QRectF(24.5, 1.5, 14, 11), 3, 3);
    for (int f = 0; f < 4; ++f) handPath.addRoundedRect(QRectF(25 + f * 3.4, 10.5, 3, 9), 1.5, 1.5);
    p.drawPath(handPath.simplified());
  }
  return pm;
}

// The fixed size matches the pixmap, so the picture is never scaled or cropped.
BoxIcon::BoxIcon(int box, QWidget* parent) : QLabel(parent), m_box(box) {
  setObjectName(QStringLiteral("imgBox(%1)").arg(box));
  setProperty("Tag", QStringLiteral("Box"));
  setAcceptDrops(true);
  setFixedSize(kIconWidth, kIconHeight);
  setPixmap(cardBoxPicture(false));
}

// Repaints only when the state actually changes.
void BoxIcon::setHand(bool on) {
  if (m_hand == on) return;
  m_hand = on;
  setPixmap(cardBoxPicture(on));
}

// A drag that wordDragRow rejects is ignored, so the hand never shows for it.
void BoxIcon::dragEnterEvent(QDragEnterEvent* e) {
  if (!wordDragRow(e->mimeData())) return e->ignore();
  e->setDropAction(Qt::CopyAction);
  e->accept();
  setHand(true);
}

void BoxIcon::dragMoveEvent(QDragMoveEvent* e) {
  if (!wordDragRow(e->mimeData())) return e->ignore();
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

// Always returns to the resting picture, even for a drag that was never accepted.
void BoxIcon::dragLeaveEvent(QDragLeaveEvent*) { setHand(false); }

void BoxIcon::dropEvent(QDropEvent* e) {
  // The resting picture comes back before anything else happens.
  setHand(false);
  const std::optional<int> row = wordDragRow(e->mimeData());
  if (!row) return e->ignore();
  e->setDropAction(Qt::CopyAction);
  e->accept();
  // The callback is optional, so a drop with no handler is still accepted.
  if (dropped) dropped(*row);
}

void BoxIcon::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && doubleClicked) doubleClicked();
}

}  // namespace lextest
