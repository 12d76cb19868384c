#include "shellfixture.h"

#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"

namespace lexmain::test {
namespace {

// A learning window whose load succeeds when its input says so, and which
// records whether the backdrop covered the screen while it loaded.
class ProbeWindow final : public QWidget {
 public:
  ProbeWindow() {
    setObjectName(QStringLiteral("ProbeWindow"));
    backdropWhileLoading = forms().blank && forms().blank->isVisible();
    if (globals().CurBookFile == QLatin1String("good")) globals().FormLoadOk = 1;
  }
  bool backdropWhileLoading = false;
};

TEST_F(ShellTest, ALearningWindowIsShownOnlyWhenItsLoadSucceeded) {
  struct Case {
    const char* input;
    bool shown;
  };
  for (const Case& c : {Case{"good", true}, Case{"bad", false}}) {
    SCOPED_TRACE(c.input);
    QPointer<ProbeWindow> slot;
    globals().FormLoadOk = 1;  // left over from an earlier window
    globals().CurBookFile = QString::fromLatin1(c.input);
    ProbeWindow* w = openLearningWindow(slot);
    settle();
    EXPECT_EQ(w != nullptr, c.shown);
    EXPECT_EQ(bool(slot), c.shown);
    EXPECT_EQ(visibleWindows(), c.shown ? QStringList{"ProbeWindow"} : QStringList{});
    if (w) {
      EXPECT_TRUE(w->backdropWhileLoading);
      delete w;
    }
  }
}

}  // namespace
}  // namespace lexmain::test
