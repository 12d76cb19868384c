#pragma once
// Dropping a dragged word onto a card box stores it exactly as a click on the
// box does. One table, run on every window that carries the card-box panel.
#include "engine/vcapi/vcapi.h"
#include "main/learning/cardboxpanel.h"
#include "platform/testsupport/testservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace lexmain::test {

inline int cardsInBox(int box) {
  const int n = corvex::vcOpenAndGetCardNum(box);
  corvex::vcCloseCardFile();
  return n;
}

// Sends a drag of mime onto the box and, when it is taken, the drop; the
// store runs once the drop has returned. True when the box took the drag.
inline bool dropOnBox(CardBoxPanel& panel, int box, const QMimeData& mime) {
  QWidget* target = panel.pnCardBox[box];
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  enter.setAccepted(false);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QApplication::processEvents();
  return true;
}

struct HostUnderTest {
  const char* name;
  std::function<CardBoxPanel&()> open;  // the window with a current word, box files empty
  std::function<void()> close;
  bool folds;  // the panel folds away after storing when 存完隐藏 is ticked
};

inline void expectDropsStoreAsClicks(const HostUnderTest& host) {
  struct Case {
    const char* name;
    bool noRepeat;
    std::optional<lexor::MsgAnswer> answer;  // to the repeat question at the second drop
    int cardsAfter;
  } cases[] = {
      {"no check: the second drop adds a card", false, std::nullopt, 2},
      {"check, Yes: a second card", true, lexor::MsgAnswer::Yes, 2},
      {"check, No: nothing stored", true, lexor::MsgAnswer::No, 1},
  };
  auto& msgs = *lexor::test::testServices().messages;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(host.name) + ": " + c.name);
    ASSERT_EQ(corvex::vcCreateCardFile(), 0);
    CardBoxPanel& panel = host.open();
    panel.ckNorepeat->setChecked(c.noRepeat);
    if (host.folds) {
      panel.ckSaveHide->setChecked(true);
      panel.toggle();
    }
    const std::unique_ptr<QMimeData> mime(panel.wordMime());
    ASSERT_TRUE(dropOnBox(panel, 2, *mime));
    EXPECT_EQ(cardsInBox(2), 1);
    EXPECT_EQ(panel.pnCardNum[2]->text(), QStringLiteral("3-1"));
    EXPECT_EQ(panel.piCardBox->isHidden(), host.folds);

    if (c.answer) msgs.answers.push_back(*c.answer);
    msgs.shown.clear();
    ASSERT_TRUE(dropOnBox(panel, 2, *mime));
    EXPECT_EQ(cardsInBox(2), c.cardsAfter);
    EXPECT_EQ(panel.pnCardNum[2]->text(), QStringLiteral("3-%1").arg(c.cardsAfter));
    EXPECT_EQ(msgs.texts().contains(QStringLiteral("该卡片盒里已经包含该单词了，还要再存入吗？")), c.noRepeat);

    // A word dragged from another window's panel is not this window's word.
    QWidget otherHost;
    CardBoxPanel other(otherHost, QPoint(0, 0), QPoint(0, 30));
    const std::unique_ptr<QMimeData> foreign(other.wordMime());
    EXPECT_FALSE(dropOnBox(panel, 2, *foreign));
    EXPECT_EQ(cardsInBox(2), c.cardsAfter);
    host.close();
  }
}

}  // namespace lexmain::test
