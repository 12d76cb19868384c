// A test build of the test centre's start: the default services (messages
// written to stderr, every dialog rejected) and the start procedure without
// test windows. It writes "ready" to stdout once the main window is shown
// and leaves through the exit button LEXORTEST_PROBE_STAY_MS later.
#include "platform/paths.h"
#include "testcentre/teststart.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

class ShownWatch final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !m_seen && (watched->objectName() == QLatin1String("MainForm") || watched->objectName() == QLatin1String("SelfTestForm"))) {
      m_seen = true;
      std::fputs("ready\n", stdout);
      std::fflush(stdout);
      auto* form = qobject_cast<QWidget*>(watched);
      QTimer::singleShot(qEnvironmentVariableIntValue("LEXORTEST_PROBE_STAY_MS"), form, [form] {
        if (auto* exit = form->findChild<QPushButton*>(QStringLiteral("btExit"))) exit->click();
        else if (auto* back = form->findChild<QPushButton*>(QStringLiteral("btReturn"))) back->click();
      });
    }
    return false;
  }

 private:
  bool m_seen = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ShownWatch watch;
  app.installEventFilter(&watch);
  return lextest::LexorTestMain(app, {}, lexor::programFolderProblem(), lextest::selfTestKind(app.arguments()));
}
