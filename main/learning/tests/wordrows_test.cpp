// The long-meaning strip of the word-row windows covers the rows below it.
#include "main/learning/wordrows.h"
#include "main/learning/pageformwidgets.h"

#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace lexmain {
namespace {

TEST(WordRows, TheLongMeaningStripHidesWhatLiesUnderIt) {
  QWidget client;
  client.resize(800, 420);
  QPalette black = client.palette();
  black.setColor(QPalette::Window, Qt::black);
  client.setPalette(black);
  client.setAutoFillBackground(true);
  const QColor back(0xFF, 0xFF, 0xE1);
  PagePicture* strip = buildLongMeanStrip(&client, client.font(), back, [] { return -1; });
  strip->show();
  const QImage shot = client.grab().toImage();
  const QRect r = strip->geometry();
  // Inside the border, away from any text: the strip's own background.
  EXPECT_EQ(QColor(shot.pixel(r.right() - 4, r.bottom() - 4)), back);
  EXPECT_EQ(QColor(shot.pixel(r.center())), back);
  // The border is grey.
  EXPECT_EQ(QColor(shot.pixel(r.left(), r.center().y())), QColor(0x80, 0x80, 0x80));
}

}  // namespace
}  // namespace lexmain
