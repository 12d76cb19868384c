#pragma once
// What the spelling panels' tests share: the longest meanings of the school
// books' words, in the shapes they have (part-of-speech marks, brackets,
// separators), and the check that one is read whole in its picture.
#include "engine/fixtures/bookfixture.h"
#include "main/learning/meaningscroll.h"
#include "main/learning/pageformwidgets.h"

#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace lexmain::test {

inline constexpr const char* kLongestMeanings[] = {
    "第一个字母 A; 一个; 第一的 art. 累加器, 加法器, 地址, 振幅, 模拟, 区域, 面积, 汇编, 组件, 异步",  // a
    "n. 疾病, 坏事, 罪恶, 灾难 a. 生病的, 邪恶的, 不吉利的, 敌意的, 不良的, 不顺利的 adv. 有害地, 不幸地, 几乎不",  // ill
    "vt. 放弃, 抛弃, 遗弃, 使屈从, 沉溺, 放纵 n. 放任, 无拘束, 狂热",  // abandon
    "n. 圆, 圆形物, 巡回, 循环, 一轮, 一回合, 一局, 范围, 轮唱 a. 圆的, 球形的, 丰满的, 肥胖的, 完全的",  // round
    "n. 日落, 同伙, 组合, 集合, 装置 vt. 放, 安置, 放置, 设定, 使凝结, 点燃, 确定, 点缀, 使就位, 树立",  // set
    "art.一(个)；每一(个)；(同类事物中的)一个；某一(个)；同一(个) n.英语字母表的第一个字母；A等",
    "n.垃圾废物垃圾废物垃圾废物垃圾废物垃圾废物垃圾废物垃圾废物垃圾废物垃圾废物垃圾废物垃圾废物垃圾废物",
};

// The meaning in picture is shown (some ink), no line is cut at its bottom
// or right edge, every line is laid out inside its text box, what does not
// fit the place is reached by scrolling, and it is shown from its first line.
inline void expectReadWhole(PagePicture* picture, const char* text) {
  const QImage img = picture->grab().toImage();
  const QRgb back = img.pixel(0, 0);
  bool bottomEdge = false, rightEdge = false;
  int ink = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != back) {
        ++ink;
        bottomEdge = bottomEdge || y == img.height() - 1;
        rightEdge = rightEdge || x == img.width() - 1;
      }
  EXPECT_GT(ink, 0) << text << ": shown";
  EXPECT_FALSE(bottomEdge) << text << ": a line cut at the bottom";
  EXPECT_FALSE(rightEdge) << text << ": cut at the right edge";
  auto* area = dynamic_cast<MeaningScroll*>(picture->parentWidget() ? picture->parentWidget()->parentWidget() : nullptr);
  ASSERT_TRUE(area) << text;
  // What the record holds of it: as much as the school books' longest show.
  EXPECT_TRUE(QString::fromUtf8(text).startsWith(area->meaning())) << text;
  EXPECT_TRUE(area->meaning() == QString::fromUtf8(text) ||
              corvex::fixtures::gbk(area->meaning().toStdString()).size() >= 80u)
      << text;
  const QRect box = area->textBox();
  EXPECT_LE(QFontMetrics(area->meaningFont()).boundingRect(box, Qt::TextWordWrap, area->meaning()).height(),
            box.height())
      << text << ": lines left out";
  EXPECT_GE(area->viewport()->height() + area->verticalScrollBar()->maximum(), picture->height()) << text;
  EXPECT_EQ(area->verticalScrollBar()->value(), 0) << text << ": shown from its first line";
}

}  // namespace lexmain::test
