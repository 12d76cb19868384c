// Colour schemes, bar height and the title of the flasher bar.
#include "engine/flasherbar_draw.h"
#include "engine/state.h"
#include "engine/tests/side_ink.h"
#include "engine/vcapi/vc_side_bar.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace corvex;

namespace {

// Indexes below 0 take scheme 0's colours and indexes above 22 take scheme 22's, from INT32_MIN up
// to 1000.
TEST(FlasherColours, SchemeTable) {
  struct Case {
    int index;
    std::uint32_t back, fore;
  } cases[] = {
      {0, 0x00C0FFC0, 0x00C00000},  {4, 0x00E0FFFF, 0x000080FF},  {9, 0x00FFFFC0, 0x000080FF},
      {12, 0x00FFFFC0, 0x00000000}, {14, 0x0080FFFF, 0x00000000}, {15, 0x0080FFFF, 0x00FF0000},
      {16, 0x00FF0000, 0x00FFFFFF}, {17, 0x000000FF, 0x00FFFFFF}, {19, 0x00008000, 0x00FFFFFF},
      {20, 0x80000001, 0x00FFFFFF}, {21, 0x00FFFFFF, 0x00000000}, {22, 0x8000000F, 0x00000000},
      // A stored setting outside the list is held to its ends.
      {-1, 0x00C0FFC0, 0x00C00000}, {23, 0x8000000F, 0x00000000}, {1000, 0x8000000F, 0x00000000},
      {INT32_MIN, 0x00C0FFC0, 0x00C00000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcGetFingerBackColor(c.index), c.back) << c.index;
    EXPECT_EQ(vcGetFingerForeColor(c.index), c.fore) << c.index;
  }
}

// Values are 00BBGGRR: 0x000080FF has red FF, green 80 and blue 00, so it is QColor(255, 128, 0).
TEST(FlasherColours, ValuesBecomeColours) {
  struct Case {
    std::uint32_t value;
    QColor colour;
  } cases[] = {
      {0x00C0FFC0, QColor(192, 255, 192)},
      {0x00FF0000, QColor(0, 0, 255)},  // 00BBGGRR: blue
      {0x000080FF, QColor(255, 128, 0)},
      {0x00808000, QColor(0, 128, 128)},
  };
  for (const Case& c : cases) EXPECT_EQ(fingerColor(c.value), c.colour) << std::hex << c.value;
  // For values with the top bit set, only that the result is a valid colour is checked.
  EXPECT_TRUE(fingerColor(0x80000001).isValid());
  EXPECT_TRUE(fingerColor(0x8000000F).isValid());
}

QImage canvas() {
  QImage img(700, 120, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// A pixel size, not points, keeps the measured heights independent of the screen's resolution.
QFont testFont(int pixels) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixels);
  return f;
}

// The sample holds capitals, the descender of p and Chinese characters, and the bar height must be
// its measured height plus 6.
TEST(FlasherBar, HeightIsTheTextHeightPlusSix) {
  QImage img = canvas();
  for (int pixels : {12, 20, 32}) {
    QPainter p(&img);
    p.setFont(testFont(pixels));
    const int h = vcGetToutouBarHeight(p);
    EXPECT_EQ(h, bar::measureText(p, QStringLiteral("ABClp我们")).height() + 6) << pixels;
    // The drawn sample fits the bar with the 6 pixels to spare.
    p.setPen(Qt::black);
    bar::drawText(p, 0, 0, QStringLiteral("ABClp我们"));
    p.end();
    const QRect ink = test::inkRect(img);
    EXPECT_GT(ink.height(), pixels / 2) << pixels;
    EXPECT_LE(ink.bottom(), h - 6 - 1) << pixels;
    img.fill(Qt::white);
  }
}

TEST(FlasherBar, TitleStaysInsideItsReportedSize) {
  QImage img = canvas();
  QPainter p(&img);
  p.setFont(testFont(16));
  p.setPen(Qt::black);
  int width = -1, height = -1;
  vcDrawToutouTitle(p, 30, 20, width, height);
  p.end();
  const QRect ink = test::inkRect(img);
  ASSERT_FALSE(ink.isEmpty());
  // The reported size reaches 15 pixels past the text's right edge and 8 past its bottom, counted
  // from the origin (30, 20). The ink must end before those edges and, per the last check, within
  // 12 pixels of the right one.
  const int textRight = 30 + width - 15, textBottom = 20 + height - 8;
  EXPECT_GE(ink.left(), 30);
  EXPECT_GE(ink.top(), 20);
  EXPECT_LT(ink.right(), textRight);
  EXPECT_LT(ink.bottom(), textBottom);
  EXPECT_GT(ink.right(), textRight - 12) << "the width is the text's, not more";
  EXPECT_FALSE(toutouTitleText().empty());
}

}  // namespace
