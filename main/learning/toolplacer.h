#pragma once
// Windows of other areas (drills, pronunciation tools) open through the
// area command registry, so their opener never holds them. While a
// ToolPlacer lives, the first dialog other than the host that is shown is
// moved to a given point: the opener's rule for where the tool stands.
#include <QObject>
#include <QPoint>

class QWidget;

namespace lexmain {

class ToolPlacer final : public QObject {
 public:
  ToolPlacer(QWidget& host, QPoint at);
  ~ToolPlacer() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& m_host;
  QPoint m_at;
  bool m_done = false;
};

}  // namespace lexmain
