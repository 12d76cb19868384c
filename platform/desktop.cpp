/*
 * Works out where a docked bar sits and which strut reserves its strip, lists the bar's hot keys,
 * and keeps the process's one desktop service. dockPlacement's result feeds strutPartial.
 * desktop() builds the service on first use: the X11 one when Qt runs on xcb and a connection
 * opens, otherwise FloatingDesktop. setDesktop replaces it.
 */
#include "desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace lexor {

DockPlacement dockPlacement(const WorkArea& saved, int height, DockEdge edge) {
  DockPlacement p;
  // right and bottom are one past the area's last pixel.
  const int width = saved.right - saved.left;
  p.newArea = saved;
  if (edge == DockEdge::Top) {
    p.window = QRect(saved.left, saved.top, width, height);
    p.newArea.top = saved.top + height;
  } else {
    // The area's own bottom, so a panel at the top does not move the bar up.
    const int top = saved.bottom - height;
    // Example: saved {0, 0, 1920, 1040} with height 30 gives window (0, 1010, 1920, 30) and
    // newArea.bottom 1010.
    p.window = QRect(saved.left, top, width, height);
    p.newArea.bottom = top;
  }
  return p;
}

std::vector<std::uint32_t> strutPartial(const DockPlacement& placement, DockEdge edge,
                                        QSize screen) {
  std::vector<std::uint32_t> s(12, 0);
  const int x0 = std::max(0, placement.window.left());
  // x1 is the bar's last column, kept between x0 and the screen's last column. A 1920-wide bar
  // starting at 0 on a 1920-wide screen gives 0..1919.
  const int x1 = std::clamp(placement.window.left() + placement.window.width() - 1, x0,
                            std::max(x0, screen.width() - 1));
  if (edge == DockEdge::Top) {
    s[2] = static_cast<std::uint32_t>(std::clamp(placement.newArea.top, 0, screen.height()));
    s[8] = static_cast<std::uint32_t>(x0);
    s[9] = static_cast<std::uint32_t>(x1);
  } else {
    // The bottom strut is the distance from the screen's bottom to where the area now ends, e.g.
    // 1080 - 1010 = 30.
    s[3] = static_cast<std::uint32_t>(
        std::clamp(screen.height() - placement.newArea.bottom, 0, screen.height()));
    s[10] = static_cast<std::uint32_t>(x0);
    s[11] = static_cast<std::uint32_t>(x1);
  }
  return s;
}

const std::vector<HotKeySpec>& barHotKeys() {
  static const std::vector<HotKeySpec> keys = {
      {19, false, false, "Pause"},
      {122, true, false, "Ctrl+F11"},
      {37, true, true, "Ctrl+Alt+Left"},
      {39, true, true, "Ctrl+Alt+Right"},
  };
  return keys;
}

QString noX11Reason() {
  return QStringLiteral("停靠在屏幕边缘和全局热键需要 X11 桌面，本窗口只能浮动。");
}

WorkArea FloatingDesktop::workArea() {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return {0, 0, 1024, 768};
  const QRect r = s->availableGeometry();
  // QRect's right() is the last pixel itself, so left plus width gives the one-past edge that
  // WorkArea expects.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QSize FloatingDesktop::screenSize() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().size() : QSize(1024, 768);
}

namespace {
std::shared_ptr<IDesktop>& slot() {
  static std::shared_ptr<IDesktop> d;
  return d;
}
}  // namespace

IDesktop& desktop() {
  auto& d = slot();
  if (!d) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) d = makeX11Desktop();
    if (!d) d = std::make_shared<FloatingDesktop>();
  }
  return *d;
}

void setDesktop(std::shared_ptr<IDesktop> d) { slot() = std::move(d); }

}  // namespace lexor
