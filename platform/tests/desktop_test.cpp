/*
 * Tests the docked bar's geometry and strut values as pure arithmetic, the floating desktop's
 * refusal to dock, and then an X11 desktop against a private Xvfb run by openbox. Each X11 test
 * gets a fresh server and window manager from the fixture's SetUp, and TearDown stops them.
 * Waiting goes through waitUntil, which polls for up to five seconds while Qt events are
 * processed.
 */
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace lexor {
namespace {

// WorkArea is given as left, top, right, bottom, and the expected window as a QRect of x, y, width
// and height. For example, a bottom bar of 22 in an area ending at 740 starts at 740 - 22 = 718,
// and the area left over ends there.
TEST(DockPlacement, TheBarFillsTheAreasWidthAndStaysWithinIt) {
  struct Case {
    WorkArea area;
    int height;
    DockEdge edge;
    QRect window;
    WorkArea left;
  } cases[] = {
      {{0, 0, 1024, 740}, 22, DockEdge::Top, {0, 0, 1024, 22}, {0, 22, 1024, 740}},
      {{0, 0, 1024, 740}, 22, DockEdge::Bottom, {0, 718, 1024, 22}, {0, 0, 1024, 718}},
      {{0, 0, 1280, 1024}, 34, DockEdge::Bottom, {0, 990, 1280, 34}, {0, 0, 1280, 990}},
      {{0, 0, 1280, 1024}, 34, DockEdge::Top, {0, 0, 1280, 34}, {0, 34, 1280, 1024}},
  };
  for (const Case& c : cases) {
    const auto p = dockPlacement(c.area, c.height, c.edge);
    SCOPED_TRACE(c.area.right);
    EXPECT_EQ(p.window, c.window);
    EXPECT_EQ(p.newArea, c.left);
    // WorkArea's right and bottom are edges, not last pixels: 1024 - 0 gives a width of 1024.
    const QRect area(c.area.left, c.area.top, c.area.right - c.area.left, c.area.bottom - c.area.top);
    EXPECT_TRUE(area.contains(p.window)) << "no row or column of the bar off the screen";
  }
}

TEST(DockPlacement, BottomBarStaysAtTheRealBottomUnderATopPanel) {
  // A 30-pixel panel at the top: the bar still ends at the area's bottom.
  const auto p = dockPlacement({0, 30, 1024, 740}, 22, DockEdge::Bottom);
  // The bar's top comes from the area's bottom, 740 - 22, not from the top of 30; a top bar starts
  // at 30 and pushes the area's top to 30 + 22 = 52.
  EXPECT_EQ(p.window.top(), 718);
  EXPECT_EQ(p.newArea, (WorkArea{0, 30, 1024, 718}));
  const auto t = dockPlacement({0, 30, 1024, 740}, 22, DockEdge::Top);
  EXPECT_EQ(t.window.top(), 30);
  EXPECT_EQ(t.newArea.top, 52);
}

TEST(DockPlacement, StrutsReserveExactlyWhatTheNewAreaLeavesOut) {
  const QSize screen(1024, 768);
  const WorkArea area{0, 0, 1024, 740};
  const auto top = strutPartial(dockPlacement(area, 22, DockEdge::Top), DockEdge::Top, screen);
  // These are the twelve _NET_WM_STRUT_PARTIAL values, whose start and end columns are inclusive,
  // hence 1023 on a 1024-wide screen. The bottom strut counts from the screen's edge: 768 - 718 =
  // 50, which covers the 28 rows below the area as well as the bar.
  EXPECT_EQ(top, (std::vector<std::uint32_t>{0, 0, 22, 0, 0, 0, 0, 0, 0, 1023, 0, 0}));
  const auto bottom = strutPartial(dockPlacement(area, 22, DockEdge::Bottom), DockEdge::Bottom, screen);
  EXPECT_EQ(bottom, (std::vector<std::uint32_t>{0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 1023}));
}

TEST(FloatingDesktop, SaysWhyItCannotDock) {
  FloatingDesktop d;
  EXPECT_FALSE(d.canDock());
  EXPECT_TRUE(d.reason().contains(QStringLiteral("X11")));
  // An empty list means no key was reported as held by another program.
  EXPECT_TRUE(d.grabHotKeys([](const HotKeyEvent&) {}).isEmpty());
}

// ---- against a real X server with a window manager -------------------------
// A private Xvfb with openbox, so struts really change _NET_WORKAREA.
class X11Session : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (xvfb.isEmpty() || openbox.isEmpty())
      GTEST_SKIP() << "Xvfb or openbox is not installed; the X11 desktop is not tested";
    // The display number is derived from the process id so that parallel runs seldom collide. A
    // number counts as free when neither its socket nor its lock file exists.
    for (int n = 300 + getpid() % 400; n < 1000; ++n) {
      if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
          !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
        m_display = QStringLiteral(":%1").arg(n);
        break;
      }
    }
    m_x.start(xvfb, {m_display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_TRUE(m_x.waitForStarted());
    QElapsedTimer started;
    started.start();
    while (!(m_desk = makeX11Desktop(m_display)) && started.elapsed() < 5000) QThread::msleep(50);
    ASSERT_TRUE(m_desk) << "Xvfb did not come up";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    m_wm.setProcessEnvironment(env);
    // Without key bindings of its own (its defaults hold Ctrl+Alt+Left/Right).
    QFile rc(m_wmConfig.filePath("rc.xml"));
    ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
    rc.write("<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><keyboard/></openbox_config>\n");
    rc.close();
    m_wm.start(openbox, {"--config-file", rc.fileName()});
    ASSERT_TRUE(m_wm.waitForStarted());
    // openbox publishes the work area once it manages the screen.
    ASSERT_TRUE(waitUntil([&] { return m_desk->workArea() == WorkArea{0, 0, 1024, 768}; }));
  }
  void TearDown() override {
    // The desktop's connection is closed before the server it talks to is stopped. The window
    // manager is stopped before the server.
    m_desk.reset();
    for (QProcess* p : {&m_wm, &m_x}) {
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(3000)) p->kill();
        p->waitForFinished(1000);
      }
    }
  }
  template <typename F>
  static bool waitUntil(F f) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
      // Processing events lets the desktop see property changes between polls.
      QCoreApplication::processEvents();
      if (f()) return true;
      QThread::msleep(50);
    }
    return false;
  }
  // A plain window on a connection of its own, as a program would have.
  xcb_window_t makeWindow(xcb_connection_t* c, int x, int y, int w, int h) {
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t win = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, win, s->root, std::int16_t(x), std::int16_t(y),
                      std::uint16_t(w), std::uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, 0,
                      nullptr);
    xcb_flush(c);
    return win;
  }
  int xdotool(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    p.setProcessEnvironment(env);
    p.start("xdotool", args);
    p.waitForFinished(5000);
    return p.exitCode();
  }

  QString m_display;
  QTemporaryDir m_wmConfig;
  QProcess m_x, m_wm;
  std::shared_ptr<IDesktop> m_desk;
};

TEST_F(X11Session, DockedStripLeavesTheWorkAreaAndComesBack) {
  xcb_connection_t* c = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
  const WorkArea saved = m_desk->workArea();
  const auto place = dockPlacement(saved, 22, DockEdge::Bottom);
  xcb_window_t win = makeWindow(c, place.window.x(), place.window.y(), place.window.width(), 22);
  m_desk->setDockType(win, true);
  ASSERT_TRUE(m_desk->setStrut(win, strutPartial(place, DockEdge::Bottom, m_desk->screenSize())));
  xcb_map_window(c, win);
  xcb_flush(c);
  EXPECT_TRUE(waitUntil([&] { return m_desk->workArea().bottom == place.newArea.bottom; }))
      << m_desk->workArea().bottom;
  // After clearing the strut, the work area must come back to exactly the value it had before the
  // bar was placed.
  m_desk->clearStrut(win);
  EXPECT_TRUE(waitUntil([&] { return m_desk->workArea() == saved; }));
  // A program that ends without clearing (a crash) gives it back as well.
  m_desk->setStrut(win, strutPartial(place, DockEdge::Bottom, m_desk->screenSize()));
  EXPECT_TRUE(waitUntil([&] { return m_desk->workArea().bottom == place.newArea.bottom; }));
  // No clearStrut here: destroying the window through the disconnect is what must return the work
  // area.
  xcb_disconnect(c);
  EXPECT_TRUE(waitUntil([&] { return m_desk->workArea() == saved; }));
}

TEST_F(X11Session, HotKeysArriveAndAKeyHeldElsewhereIsReported) {
  std::vector<HotKeyEvent> got;
  EXPECT_TRUE(m_desk->grabHotKeys([&](const HotKeyEvent& e) { got.push_back(e); }).isEmpty());
  ASSERT_EQ(xdotool({"key", "ctrl+F11"}), 0);
  // One key stroke gives a press and a release, so two events are awaited.
  ASSERT_TRUE(waitUntil([&] { return got.size() >= 2; }));
  EXPECT_EQ(got[0].virtualKey, 122);
  EXPECT_TRUE(got[0].down);
  EXPECT_TRUE(got[0].ctrl);
  EXPECT_FALSE(got[1].down);
  got.clear();
  ASSERT_EQ(xdotool({"key", "ctrl+alt+Right"}), 0);
  ASSERT_TRUE(waitUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got[0].virtualKey, 39);
  EXPECT_TRUE(got[0].ctrl && got[0].alt);

  // A second program holding the same keys is told which ones.
  auto other = makeX11Desktop(m_display);
  ASSERT_TRUE(other);
  const QStringList held = other->grabHotKeys([](const HotKeyEvent&) {});
  // The names come back in the grab's own order, covering all four keys the first desktop holds.
  EXPECT_EQ(held, (QStringList{"Pause", "Ctrl+F11", "Ctrl+Alt+Left", "Ctrl+Alt+Right"}));
  // Given back, they can be taken.
  m_desk->releaseHotKeys();
  // After releaseHotKeys, the second desktop's grab succeeds and reports no held keys.
  EXPECT_TRUE(other->grabHotKeys([](const HotKeyEvent&) {}).isEmpty());
}

}  // namespace
}  // namespace lexor
