/*
 * Sets the wait cursor only when a QApplication exists; restore takes it back at most once.
 */
#include "platform/widgets/waitcursor.h"

#include <QApplication>

namespace lexor {

WaitCursor::WaitCursor() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_on = true;
  }
}

void WaitCursor::restore() {
  if (m_on) QApplication::restoreOverrideCursor();
  m_on = false;
}

}  // namespace lexor
