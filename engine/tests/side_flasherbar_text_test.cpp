// The flasher bar's word, phonetics and explanation drawn from a book.
#include "engine/fixtures/bookfixture.h"
#include "engine/flasherbar_draw.h"
#include "engine/state.h"
#include "engine/tests/side_ink.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_side_bar.h"
#include "platform/testsupport/testservices.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace corvex;
using fixtures::gbk;

namespace {

class BarText : public ::testing::Test {
 protected:
  // Makes book 1b0 with three records, the third with empty phonetics and explanation; m_pos holds
  // their positions, which the tests pass to the drawing calls.
  void SetUp() override {
    resetEngine();
    m_pos = m_prog.makeBook("1b0", {{"apple", "'9pl", gbk("n.苹果"), {}},
                                    {"thin", "5in", gbk("{07}a.薄的"), {}},
                                    {"blank", "", "", {}}});
    ASSERT_EQ(m_pos.size(), 3u);
    // A record without a word and one without phonetics, as old books have them.
    lexor::test::writeBytes(m_prog.bookFolder() + QStringLiteral("/raw.lib"), "$[5in]n. thin$word n. only$");
    ASSERT_GE(vcOpenBookLib("1b0"), 0);
  }
  void TearDown() override { resetEngine(); }

  using Drawer = std::function<int(QPainter&, int& right, int& bottom)>;
  // right and bottom start at -1, so a drawer that leaves its outputs alone shows up as -1 in the
  // checks.
  struct Drawn {
    int result = 0;
    int right = -1, bottom = -1;
    QRect ink;
  };
  // Every drawer gets the same 600 x 100 white image, an 18-pixel font and a black pen, and the
  // ink rectangle is taken after the painter ends.
  static Drawn draw(const Drawer& drawer) {
    QImage img(600, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(Qt::black);
    Drawn d;
    d.result = drawer(p, d.right, d.bottom);
    p.end();
    d.ink = test::inkRect(img);
    return d;
  }

  fixtures::ProgramFolder m_prog;
  std::vector<std::int32_t> m_pos;
};

// Each drawer must return 1 and report right and bottom edges just past its ink. The ink starts at
// or after (x, y), ends before those edges, and comes within 10 pixels of the right one and 12 of
// the bottom one.
TEST_F(BarText, DrawersStayWithinTheirRightAndBottomEdges) {
  const int x = 40, y = 30;
  struct Case {
    const char* name;
    Drawer drawer;
  } cases[] = {
      {"word", [&](QPainter& p, int& r, int& b) { return vcDispToutouWord(m_pos[0], p, x, y, r, b); }},
      {"phonetics", [&](QPainter& p, int& r, int& b) { return vcDispToutouPron(m_pos[0], p, x, y, r, b); }},
      {"chinese explanation",
       [&](QPainter& p, int& r, int& b) { return vcDispToutouExplain(m_pos[0], p, x, y, r, b, -1); }},
      {"explanation after a grade mark",
       [&](QPainter& p, int& r, int& b) { return vcDispToutouExplain(m_pos[1], p, x, y, r, b, 1); }},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.drawer);
    EXPECT_EQ(d.result, 1) << c.name;
    ASSERT_FALSE(d.ink.isEmpty()) << c.name;
    EXPECT_GE(d.ink.left(), x) << c.name;
    EXPECT_GE(d.ink.top(), y) << c.name;
    EXPECT_LT(d.ink.right(), d.right) << c.name;
    EXPECT_LT(d.ink.bottom(), d.bottom) << c.name;
    // The edges belong to the text, not to some larger box.
    EXPECT_GT(d.ink.right(), d.right - 10) << c.name;
    EXPECT_GT(d.ink.bottom(), d.bottom - 12) << c.name;
  }
}

// With 0 as the last argument vcDispToutouExplain draws nothing but reports the same edges as with
// 1.
TEST_F(BarText, ExplanationMeasuredWithoutDrawing) {
  const Drawn drawn = draw([&](QPainter& p, int& r, int& b) { return vcDispToutouExplain(m_pos[0], p, 5, 6, r, b, 1); });
  const Drawn measured =
      draw([&](QPainter& p, int& r, int& b) { return vcDispToutouExplain(m_pos[0], p, 5, 6, r, b, 0); });
  EXPECT_EQ(measured.result, 1);
  EXPECT_TRUE(measured.ink.isEmpty());
  EXPECT_EQ(measured.right, drawn.right);
  EXPECT_EQ(measured.bottom, drawn.bottom);
}

// After raw is opened, a record with no word, a position outside the library, a negative position
// and a record with no explanation each return 0. Each draws nothing and leaves both edges at -1.
TEST_F(BarText, EmptyTextsDrawNothingAndKeepTheEdges) {
  ASSERT_GE(vcOpenBookLib("raw"), 0);
  struct Case {
    const char* name;
    Drawer drawer;
  } cases[] = {
      {"record without a word", [](QPainter& p, int& r, int& b) { return vcDispToutouWord(0, p, 1, 1, r, b); }},
      {"position outside the library",
       [](QPainter& p, int& r, int& b) { return vcDispToutouWord(5000, p, 1, 1, r, b); }},
      {"negative position", [](QPainter& p, int& r, int& b) { return vcDispToutouWord(-1, p, 1, 1, r, b); }},
      {"record without an explanation",
       [&](QPainter& p, int& r, int& b) { return vcDispToutouExplain(13, p, 1, 1, r, b, 1); }},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.drawer);
    EXPECT_EQ(d.result, 0) << c.name;
    EXPECT_EQ(d.right, -1) << c.name;
    EXPECT_EQ(d.bottom, -1) << c.name;
    EXPECT_TRUE(d.ink.isEmpty()) << c.name;
  }
}

// pronText turns the stored letters into phonetic symbols, so '9pl gives ˈæpl, and wraps them as
// "/  …/" with two spaces. A record with no phonetics at all gives just "//", yet drawing it still
// returns 1.
TEST_F(BarText, PhoneticsBetweenSlashes) {
  EXPECT_EQ(bar::pronText(m_pos[0]), QStringLiteral("/  ˈæpl/"));
  EXPECT_EQ(bar::pronText(m_pos[1]), QStringLiteral("/  θin/"));
  EXPECT_EQ(bar::pronText(m_pos[2]), QStringLiteral("/  /")) << "empty brackets";
  ASSERT_GE(vcOpenBookLib("raw"), 0);
  EXPECT_EQ(bar::pronText(13), QStringLiteral("//")) << "no phonetics at all";
  EXPECT_EQ(draw([](QPainter& p, int& r, int& b) { return vcDispToutouPron(13, p, 0, 0, r, b); }).result, 1);
}

// The word image must match drawText of the plain word pixel for pixel, and after
// vcSetBsrUprFlag(1) it must match the upper-case word.
TEST_F(BarText, WordInCapitalsWhileTheBrowseFlagIsSet) {
  auto image = [&](const std::function<void(QPainter&)>& paint) {
    QImage img(300, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(Qt::black);
    paint(p);
    return img;
  };
  int r = 0, b = 0;
  const QImage lower = image([&](QPainter& p) { vcDispToutouWord(m_pos[0], p, 2, 2, r, b); });
  const QImage expectLower = image([](QPainter& p) { bar::drawText(p, 2, 2, QStringLiteral("apple")); });
  EXPECT_EQ(lower, expectLower);
  vcSetBsrUprFlag(1);
  const QImage upper = image([&](QPainter& p) { vcDispToutouWord(m_pos[0], p, 2, 2, r, b); });
  const QImage expectUpper = image([](QPainter& p) { bar::drawText(p, 2, 2, QStringLiteral("APPLE")); });
  EXPECT_EQ(upper, expectUpper);
  EXPECT_NE(upper, lower);
}

}  // namespace
