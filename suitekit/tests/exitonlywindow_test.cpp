// The exit-only window's close box, where the window manager shows it: it does
// what the exit button does, and nothing while that button is disabled.
#include "platform/testsupport/testservices.h"
#include "suitekit/exitonlywindow.h"
#include "suitekit/tests/closebox.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace lexkit {
namespace {

struct Window final : ExitOnlyWindow {
  QPushButton* btExit = new QPushButton(QStringLiteral("退出"), this);
  int exits = 0;
  Window(bool registered) {
    connect(btExit, &QPushButton::clicked, this, [this] {
      ++exits;
      finish();
    });
    if (registered) setExitButton(btExit);
  }
};

TEST(ExitOnlyWindow, TheCloseBoxActsAsTheExitButton) {
  struct Case {
    const char* what;
    bool registered;
    bool enabled;
    bool ends;
  } cases[] = {
      {"exit button enabled", true, true, true},
      {"exit button disabled", true, false, false},
      {"no exit button", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lexor::test::installTestServices();
    Window w(c.registered);
    w.btExit->setEnabled(c.enabled);
    EXPECT_EQ(test::closeBoxFinishes(w), c.ends);
    EXPECT_EQ(w.exits, c.ends ? 1 : 0) << "one close request is one exit";
    EXPECT_EQ(w.isVisible(), !c.ends);
  }
}

}  // namespace
}  // namespace lexkit
