/*
 * For as long as the placer lives, an application-wide event filter moves the first dialog shown,
 * other than the host, to the stored point.
 */
#include "main/learning/toolplacer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace lexmain {

ToolPlacer::ToolPlacer(QWidget& host, QPoint at) : m_host(host), m_at(at) { qApp->installEventFilter(this); }

ToolPlacer::~ToolPlacer() { qApp->removeEventFilter(this); }

bool ToolPlacer::eventFilter(QObject* watched, QEvent* event) {
  if (!m_done && event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->isWindow() && w != &m_host && qobject_cast<QDialog*>(w)) {
      m_done = true;
      w->move(m_at);
    }
  }
  // The Show event always passes on, so the dialog still appears.
  return false;
}

}  // namespace lexmain
