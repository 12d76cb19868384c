#include "smokequit.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace lexor {
namespace {

// Leaves every running event loop, and keeps doing so, so that modal loops
// started on the way out end too and the application's loop ends at once.
class SmokeQuit : public QObject {
 public:
  explicit SmokeQuit(QObject* parent) : QObject(parent) {
    m_leave.setInterval(50);
    connect(&m_leave, &QTimer::timeout, this, [] { QCoreApplication::exit(0); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !m_started) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow()) {
        m_started = true;
        // Shown and painted first, then left.
        QTimer::singleShot(300, this, [this] {
          QCoreApplication::exit(0);
          m_leave.start();
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool m_started = false;
  QTimer m_leave;
};

}  // namespace

void installSmokeQuit() {
  if (qEnvironmentVariableIsEmpty("LEXOR_SMOKE_QUIT") || !qApp) return;
  qApp->installEventFilter(new SmokeQuit(qApp));
}

}  // namespace lexor
