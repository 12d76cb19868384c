#pragma once
// One copy of a side program at a time. The running copy registers its
// program name with the process service; a second start finds it there and
// either asks the running copy to bring its window forward (a local socket
// named after that window's caption, which the running copy's beacon
// answers) and ends silently, or refuses with the program's own message.
#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace lexor {
class LocalServer;
}

namespace lexkit {

struct InstanceRule {
  QString program;  // the name the running copy registers
  QString window;   // caption of the window to bring forward; empty: refuse only
  QString refusal;  // shown when no window could be brought forward
};

// The rules of the two side programs that allow one copy: the flasher brings
// its word window forward; the test centre only refuses.
InstanceRule flasherInstanceRule();
InstanceRule testCentreInstanceRule();

enum class InstanceStart { First, RaisedOther, Refused };
// First: this is the only copy, and it is now registered. RaisedOther: the
// running copy was asked to come forward; end silently. Refused: the refusal
// was shown; end.
InstanceStart startSingleInstance(const InstanceRule& rule);

// Answers requests to bring `window` forward for as long as it lives.
class RaiseBeacon final : public QObject {
  Q_OBJECT
 public:
  RaiseBeacon(QWidget& window, const QString& caption);
  ~RaiseBeacon() override;
  bool listening() const;

 private:
  QWidget& m_window;
  std::unique_ptr<lexor::LocalServer> m_server;
};

// Asks the copy whose beacon answers for `caption` to come forward; false
// when none answers.
bool requestRaise(const QString& caption);

}  // namespace lexkit
