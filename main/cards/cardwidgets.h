#pragma once
// The controls of the card window that take part in drag and drop: the card
// pictures of the piles, the box icons and the temporary piles' name labels.
// A press followed by a move past the drag distance starts a real drag; a
// press and release without moving is a drop onto the control itself (a click
// turns a card or opens a box's browser).
#include "main/cards/cardpiles.h"

#include <QFrame>
#include <QLabel>
#include <functional>
#include <optional>

class QMimeData;

namespace lexmain {

// The drag's mime data and back.
QMimeData* dragMime(DragItem item);
std::optional<DragItem> dragItemOf(const QMimeData* mime);

// Starts drags and hands drops to the window.
class DragControl {
 public:
  std::function<std::optional<DragItem>()> dragItem;  // what a drag from here carries, if any
  std::function<bool(DragItem)> accepts;              // a drag over this control is taken
  std::function<void(DragItem)> dropped;              // a drop (or a click) on this control

 protected:
  void pressed(QWidget& self, QMouseEvent* event);
  void moved(QWidget& self, QMouseEvent* event);
  void released(QWidget& self, QMouseEvent* event);
  bool enter(QDropEvent* event) const;
  void drop(QDropEvent* event) const;

 private:
  QPoint m_pressAt;
  bool m_pressed = false;
};

// A pile's card: the engine draws its current card on the word or the
// explanation side.
class CardPicture final : public QFrame, public DragControl {
  Q_OBJECT
 public:
  CardPicture(const QString& name, const QString& tag, QWidget* parent);
  std::function<std::int32_t()> card;  // the card shown, -1 for none
  std::function<int()> side;
  QString wordFont = QStringLiteral("Arial");  // the word side's font
  // The font the picture was last drawn with: the word font, or 宋体 after an
  // explanation side.
  QString ownFont = QStringLiteral("Arial");

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* e) override { pressed(*this, e); }
  void mouseMoveEvent(QMouseEvent* e) override { moved(*this, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { released(*this, e); }
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override { drop(e); }
};

// A label that takes drops (the temporary piles' names).
class DropLabel final : public QLabel, public DragControl {
  Q_OBJECT
 public:
  DropLabel(const QString& name, const QString& text, QWidget* parent);

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override { drop(e); }
};

// A box icon: a card box or the trash, lit up while something it takes is
// dragged over it.
class BoxIcon final : public QLabel, public DragControl {
  Q_OBJECT
 public:
  BoxIcon(int box, QWidget* parent);
  int box() const { return m_box; }
  bool lit() const { return m_lit; }
  void setLit(bool on);
  std::function<bool(DragItem)> lights;  // a drag over it lights it up
  std::function<void()> doubleClicked;
  bool dragEnabled = true;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override { moved(*this, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { released(*this, e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  int m_box;
  bool m_lit = false;
};

// The pictures of the box icons (drawn here): a closed box or a box with a
// hand over it; the trash closed or open.
QPixmap boxPicture(bool trash, bool lit);

}  // namespace lexmain
