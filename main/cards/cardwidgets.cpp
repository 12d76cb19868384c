/*
 * Implements drag and drop for the card window's controls. DragControl turns a left press, move
 * and release into one of two things. If the pointer passes the drag distance, it starts a QDrag
 * carrying a DragItem encoded as text in a private mime type. If it does not, the release is
 * passed straight to dropped on the same control. Targets decode the mime with dragItemOf and ask
 * accepts before taking a drag. Every callback is a std::function member the window fills in; an
 * unset one switches that role off.
 */
#include "main/cards/cardwidgets.h"

#include "engine/vcapi/vcapi.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lexmain {

namespace {

// Only mime data carrying this format is decoded by dragItemOf.
constexpr char kMime[] = "application/x-lexor-card-drag";

}  // namespace

QMimeData* dragMime(DragItem item) {
  auto* mime = new QMimeData;
  // Encoded as "<kind> <index>": a kind whose integer value is 2 with index 0 gives the bytes "2
  // 0".
  mime->setData(QString::fromLatin1(kMime), QByteArray::number(static_cast<int>(item.kind)) + ' ' +
                                                QByteArray::number(item.index));
  return mime;
}

std::optional<DragItem> dragItemOf(const QMimeData* mime) {
  if (!mime || !mime->hasFormat(QString::fromLatin1(kMime))) return std::nullopt;
  const QList<QByteArray> parts = mime->data(QString::fromLatin1(kMime)).split(' ');
  if (parts.size() != 2) return std::nullopt;
  bool ok1 = false, ok2 = false;
  const int kind = parts[0].toInt(&ok1);
  const int index = parts[1].toInt(&ok2);
  // Only kind values from 1 up to Box's value are accepted; the index is passed on unchecked for
  // the callbacks to judge.
  if (!ok1 || !ok2 || kind < 1 || kind > static_cast<int>(DragKind::Box)) return std::nullopt;
  return DragItem{static_cast<DragKind>(kind), index};
}

void DragControl::pressed(QWidget&, QMouseEvent* event) {
  // A press arms a drag only for the left button and only when the control has something to carry
  // at that moment; otherwise later moves and releases are ignored.
  m_pressed = event->button() == Qt::LeftButton && dragItem && dragItem().has_value();
  m_pressAt = event->position().toPoint();
}

void DragControl::moved(QWidget& self, QMouseEvent* event) {
  if (!m_pressed || !(event->buttons() & Qt::LeftButton)) return;
  // Moves shorter than the platform drag distance, measured as Manhattan length, keep waiting, so
  // a slightly shaky click still counts as a click on release.
  if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
  // Disarmed before the drag runs, so the release that ends it is not also taken as a click;
  // dragItem is asked again because the card may have changed since the press.
  m_pressed = false;
  const std::optional<DragItem> item = dragItem ? dragItem() : std::nullopt;
  if (!item) return;
  auto* drag = new QDrag(&self);
  drag->setMimeData(dragMime(*item));
  // The drag icon: the control itself, small.
  QPixmap icon = self.grab().scaled(self.width() / 3 + 1, self.height() / 3 + 1, Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation);
  // The +1 in the scaled size keeps the icon at least one pixel each way, even for a control
  // narrower than three pixels.
  drag->setPixmap(icon);
  // Beside the pointer, so that the target under it stays in sight.
  drag->setHotSpot(QPoint(-24, icon.height() / 2));
  // exec blocks in its own event loop until the drag ends; its result is unused because the target
  // applies the move itself through dropped.
  drag->exec(Qt::MoveAction);
}

void DragControl::released(QWidget&, QMouseEvent* event) {
  // Reached as a click only when the press armed a drag and no move started one, since moved()
  // disarms when a drag begins.
  if (!m_pressed || event->button() != Qt::LeftButton) return;
  m_pressed = false;
  // Released where it was pressed: a drop onto itself.
  const std::optional<DragItem> item = dragItem ? dragItem() : std::nullopt;
  if (item && dropped) dropped(*item);
}

// Shared by the drag-enter handlers. It takes only an item that decodes and that accepts approves,
// forcing a move action. The returned bool lets BoxIcon decide whether to light up.
bool DragControl::enter(QDropEvent* event) const {
  const std::optional<DragItem> item = dragItemOf(event->mimeData());
  if (!item || !accepts || !accepts(*item)) {
    event->ignore();
    return false;
  }
  event->setDropAction(Qt::MoveAction);
  event->accept();
  return true;
}

// The accepts check is not repeated here; Qt delivers a drop only to the widget that accepted the
// drag's enter.
void DragControl::drop(QDropEvent* event) const {
  const std::optional<DragItem> item = dragItemOf(event->mimeData());
  if (!item) return event->ignore();
  event->setDropAction(Qt::MoveAction);
  event->accept();
  if (dropped) dropped(*item);
}

CardPicture::CardPicture(const QString& name, const QString& tag, QWidget* parent) : QFrame(parent) {
  setObjectName(name);
  setProperty("Tag", tag);
  setAcceptDrops(true);
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

void CardPicture::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  // An unset card callback, or one returning -1, leaves just the white framed background.
  const std::int32_t id = card ? card() : -1;
  if (id < 0) return;
  QPainter p(this);
  p.setPen(Qt::black);
  const QRect area = contentsRect();
  // Side 0, or no side callback, draws the word; any other side value draws the pronunciation and
  // the explanation.
  if ((side ? side() : 0) == 0) {
    // Copied on every word-side paint, so a change to wordFont shows the next time the picture is
    // drawn.
    ownFont = wordFont;
    p.setFont(QFont(ownFont, 16));
    corvex::vcDispWordOnCard(id, p, area);
  } else {
    // The explanation's font stays with the picture, and so with its next word side.
    ownFont = QStringLiteral("宋体");
    p.setFont(QFont(ownFont, 12));
    corvex::vcDispPronunOnCard(id, p, 10, 10);
    // The explanation box is inset 16 pixels on each side and starts 30 pixels down, below the
    // pronunciation drawn at (10, 10).
    corvex::vcDispExplainOnCard(id, p, QRect(area.left() + 16, area.top() + 30, area.width() - 32, area.height() - 30));
  }
}

void CardPicture::dragEnterEvent(QDragEnterEvent* e) { enter(e); }

DropLabel::DropLabel(const QString& name, const QString& text, QWidget* parent) : QLabel(text, parent) {
  setObjectName(name);
  setAcceptDrops(true);
}

void DropLabel::dragEnterEvent(QDragEnterEvent* e) { enter(e); }

// Draws a 32×32 icon on a transparent background. For the trash, lit selects the lifted lid; for a
// card box, it adds the reaching hand.
QPixmap boxPicture(bool trash, bool lit) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  if (trash) {
    // A bin; open, its lid lifted, while something can be dropped in.
    p.setBrush(QColor(0x90, 0x90, 0x90));
    QPainterPath bin;
    bin.moveTo(7, 11);
    bin.lineTo(25, 11);
    bin.lineTo(23, 30);
    bin.lineTo(9, 30);
    bin.closeSubpath();
    p.drawPath(bin);
    for (int x : {12, 16, 20}) p.drawLine(x, 14, x, 27);
    p.setBrush(QColor(0x60, 0x60, 0x60));
    if (lit) {
      // The lid is drawn turned 35 degrees counter-clockwise about its hinge end at (6, 9), so it
      // appears lifted off the bin.
      p.translate(6, 9);
      p.rotate(-35);
      p.drawRect(-2, -3, 21, 3);
    } else {
      p.drawRect(5, 7, 22, 3);
      p.drawRect(13, 4, 6, 3);
    }
    return pm;
  }
  // A card box seen from the front, cards standing in it.
  p.setBrush(Qt::white);
  p.drawRect(8, 6, 16, 10);
  p.drawRect(10, 4, 16, 10);
  p.setBrush(QColor(0xB0, 0x70, 0x30));
  p.drawRect(4, 13, 24, 16);
  p.setBrush(QColor(0xD0, 0xA0, 0x60));
  p.drawRect(12, 18, 8, 4);
  if (lit) {
    // A hand reaching into the box.
    p.setBrush(QColor(0xFF, 0xD0, 0xA0));
    p.drawRoundedRect(18, 1, 9, 12, 3, 3);
    p.drawRect(20, 12, 5, 6);
  }
  return pm;
}

BoxIcon::BoxIcon(int box, QWidget* parent) : QLabel(parent), m_box(box) {
  setObjectName(QStringLiteral("imgBox(%1)").arg(box));
  // Only box numbers below kCardTrash get the Box tag.
  if (box < kCardTrash) setProperty("Tag", QStringLiteral("Box"));
  setAcceptDrops(true);
  setFixedSize(32, 32);
  // Only box == kCardTrash gets the bin picture; every other number gets the card box.
  setPixmap(boxPicture(box == kCardTrash, false));
}

void BoxIcon::setLit(bool on) {
  m_lit = on;
  setPixmap(boxPicture(m_box == kCardTrash, on));
}

void BoxIcon::mousePressEvent(QMouseEvent* e) {
  // With dragEnabled false no press is armed, so neither a drag nor a click-as-drop can come from
  // this icon; double-clicks still work.
  if (dragEnabled) pressed(*this, e);
}

void BoxIcon::mouseDoubleClickEvent(QMouseEvent* e) {
  // A double-click bypasses the drag logic and calls doubleClicked directly.
  if (e->button() == Qt::LeftButton && doubleClicked) doubleClicked();
}

void BoxIcon::dragEnterEvent(QDragEnterEvent* e) {
  if (!enter(e)) return;
  const std::optional<DragItem> item = dragItemOf(e->mimeData());
  // Lighting is a separate choice from accepting: a taken drag leaves the icon dark when lights is
  // unset or returns false.
  if (item && lights && lights(*item)) setLit(true);
}

void BoxIcon::dragLeaveEvent(QDragLeaveEvent*) {
  // Checking m_lit avoids repainting an icon that was never lit.
  if (m_lit) setLit(false);
}

void BoxIcon::dropEvent(QDropEvent* e) {
  // A drop puts the resting picture back first.
  setLit(false);
  drop(e);
}

}  // namespace lexmain
