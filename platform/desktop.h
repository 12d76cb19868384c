#pragma once
// Desktop services of a bar program: a bar docked at the top or bottom edge
// that takes its height off the desktop's work area, topmost on and off, no
// taskbar entry, and global hot keys that work whichever program has the
// keyboard.
//
// On X11 the bar is a _NET_WM_WINDOW_TYPE_DOCK window with a
// _NET_WM_STRUT_PARTIAL; the window manager takes the strut off the work area
// and gives it back when the strut goes or the window does (a crash included).
// The hot keys are grabbed on the root window with every Lock / NumLock
// variant. Without X11 (Wayland, offscreen) the bar floats and the service
// says why.
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lexor {

// A work area as left, top, right, bottom in pixels; right and bottom are one
// past the last pixel, as the desktop reports them.
struct WorkArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const WorkArea&) const = default;
};

enum class DockEdge { Top, Bottom };

// Where a docked bar of height h goes in a saved work area, and the work area
// that is left while it is there.
struct DockPlacement {
  QRect window;     // x, y, width, height in pixels
  WorkArea newArea;
  bool operator==(const DockPlacement&) const = default;
};
// Top: the full width of the area (right - left) at its top; the area
// starts just below the bar. Bottom: the bar's last row is the area's last
// row (its top is bottom - h, whatever the area's top is); the area ends
// just above the bar. The bar stays within the area either way.
DockPlacement dockPlacement(const WorkArea& saved, int height, DockEdge edge);

// _NET_WM_STRUT_PARTIAL of a placement on a screen of this size: left, right,
// top, bottom, then the start and end of each (left_start_y .. bottom_end_x).
std::vector<std::uint32_t> strutPartial(const DockPlacement& placement, DockEdge edge,
                                        QSize screen);

// Hot keys, reported with the key code the engine's hook logic uses (19 Pause,
// 122 F11, 37 Left, 39 Right) and the Ctrl and Alt state of the event.
struct HotKeyEvent {
  int virtualKey = 0;
  bool down = true;
  bool ctrl = false;
  bool alt = false;
};
// The four hot keys: Pause, Ctrl+F11, Ctrl+Alt+Left, Ctrl+Alt+Right.
struct HotKeySpec {
  int virtualKey;
  bool ctrl;
  bool alt;
  const char* name;  // as shown to the user
};
const std::vector<HotKeySpec>& barHotKeys();

class IDesktop {
 public:
  virtual ~IDesktop() = default;
  // False without X11; then reason() says why in the user's words.
  virtual bool canDock() const = 0;
  virtual QString reason() const = 0;
  virtual WorkArea workArea() = 0;
  virtual QSize screenSize() = 0;
  // Makes a window that is not shown yet a dock (true) or an ordinary window
  // (false), borderless, without a taskbar entry. Call before showing it.
  virtual void setDockType(std::uintptr_t window, bool dock) = 0;
  // Reserves the strip of a docked bar; false when it could not be set.
  virtual bool setStrut(std::uintptr_t window, const std::vector<std::uint32_t>& strut) = 0;
  // Gives the strip back.
  virtual void clearStrut(std::uintptr_t window) = 0;
  // Above other windows or not; no taskbar entry. For a shown window.
  virtual void setAbove(std::uintptr_t window, bool above) = 0;
  virtual void setSkipTaskbar(std::uintptr_t window) = 0;
  // Grabs the bar's hot keys; events go to onKey. Returns the names of keys
  // another program holds already (those do not work).
  virtual QStringList grabHotKeys(std::function<void(const HotKeyEvent&)> onKey) = 0;
  virtual void releaseHotKeys() = 0;
};

// The registered desktop service; without one, the one for this session
// (X11 when the application runs on xcb, else a floating-only one).
IDesktop& desktop();
void setDesktop(std::shared_ptr<IDesktop> d);

// The text a bar shows when it cannot dock.
QString noX11Reason();

// A desktop without X11: nothing docks, no hot keys; the work area is the
// screen's available geometry.
class FloatingDesktop final : public IDesktop {
 public:
  explicit FloatingDesktop(QString why = noX11Reason()) : m_why(std::move(why)) {}
  bool canDock() const override { return false; }
  QString reason() const override { return m_why; }
  WorkArea workArea() override;
  QSize screenSize() override;
  void setDockType(std::uintptr_t, bool) override {}
  bool setStrut(std::uintptr_t, const std::vector<std::uint32_t>&) override { return false; }
  void clearStrut(std::uintptr_t) override {}
  void setAbove(std::uintptr_t, bool) override {}
  void setSkipTaskbar(std::uintptr_t) override {}
  QStringList grabHotKeys(std::function<void(const HotKeyEvent&)>) override { return {}; }
  void releaseHotKeys() override {}

 private:
  QString m_why;
};

// The X11 desktop on its own connection to `display` (empty: $DISPLAY).
// Null when no X server answers.
std::shared_ptr<IDesktop> makeX11Desktop(const QString& display = QString());

}  // namespace lexor
