/*
 * Qt widgets used by the learning window, which pass paint and mouse events on to std::function
 * callbacks set by their owner. A PagePicture paints only through onPaint, with the painter
 * already set to its font and text colour, and reports presses with button and position. A
 * PagePanel is a raised, centred label that reports presses, releases, hover changes and completed
 * left clicks. buttonNumber turns Qt buttons into the numbers the handlers use. A callback that is
 * not set is simply skipped.
 */
#include "pageformwidgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace lexmain {

int buttonNumber(Qt::MouseButton b) {
  if (b == Qt::LeftButton) return 1;
  if (b == Qt::RightButton) return 2;
  // The middle button and any other button all map to 4.
  return 4;
}

PagePicture::PagePicture(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  // The background is filled from the palette, so the row colour shows even when no callback
  // paints.
  setAutoFillBackground(true);
}

void PagePicture::paintEvent(QPaintEvent*) {
  if (!onPaint) return;
  QPainter p(this);
  // The painter starts with the widget's font and text colour, so the engine's drawing follows
  // setFont and the palette.
  p.setFont(font());
  p.setPen(palette().color(QPalette::WindowText));
  onPaint(p);
}

void PagePicture::mousePressEvent(QMouseEvent* e) {
  // The press position is cut to whole pixels.
  if (onMouseDown) onMouseDown(buttonNumber(e->button()), int(e->position().x()), int(e->position().y()));
}

void PagePicture::mouseReleaseEvent(QMouseEvent* e) {
  if (onMouseUp) onMouseUp(buttonNumber(e->button()));
}

PagePanel::PagePanel(QWidget* parent, const QString& name) : QLabel(parent) {
  setObjectName(name);
  setAlignment(Qt::AlignCenter);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
}

void PagePanel::mousePressEvent(QMouseEvent* e) {
  if (onMouseDown) onMouseDown(buttonNumber(e->button()));
}

void PagePanel::mouseReleaseEvent(QMouseEvent* e) {
  if (onMouseUp) onMouseUp(buttonNumber(e->button()));
  // onMouseUp runs first. onClick follows only for a left release inside the panel, so pressing
  // and then dragging off the panel does not click.
  if (onClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onClick();
}

void PagePanel::enterEvent(QEnterEvent*) {
  if (onHover) onHover(true);
}

void PagePanel::leaveEvent(QEvent*) {
  if (onHover) onHover(false);
}

}  // namespace lexmain
