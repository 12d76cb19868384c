/*
 * Tests the news list and the window that shows it. NewsList takes the file's lines and a count of
 * new messages, and keeps the last non-blank lines as the new ones. It steps through them and
 * splits each into number, text and link. The News fixture writes a ten-line GBK file with a link
 * on message 8. It then runs CheckNews against the MaxViewedMsg setting and checks the AdvForm it
 * opens and the value it saves.
 */
#include "shellfixture.h"

#include "main/shell/adv.h"
#include "main/shell/advform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/newslist.h"
#include "platform/codepage.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>

namespace lexmain::test {
namespace {

// Lines "1.消息1" to "n.消息n", so each line's number equals its position.
QStringList numberedLines(int n) {
  QStringList lines;
  for (int i = 1; i <= n; ++i) lines << QStringLiteral("%1.消息%1").arg(i);
  return lines;
}

TEST(NewsList, StepsOnlyThroughTheNewMessages) {
  struct Step {
    char move;  // 'n' next, 'p' previous, '-' none
    int line;
    const char* header;
  };
  NewsList news;
  // Ten lines with three new: the new ones are 8 to 10, and current starts at 8.
  ASSERT_TRUE(news.load(numberedLines(10), 3));
  // Next stops at the last new line and previous at the first, so moving past an edge changes
  // neither line nor header.
  const Step steps[] = {{'-', 8, "最新消息，共3条, 当前为第1条"}, {'n', 9, "最新消息，共3条, 当前为第2条"},
                        {'n', 10, "最新消息，共3条, 当前为第3条"}, {'n', 10, "最新消息，共3条, 当前为第3条"},
                        {'p', 9, "最新消息，共3条, 当前为第2条"}, {'p', 8, "最新消息，共3条, 当前为第1条"},
                        {'p', 8, "最新消息，共3条, 当前为第1条"}};
  for (const Step& s : steps) {
    if (s.move == 'n') news.next();
    if (s.move == 'p') news.previous();
    EXPECT_EQ(news.current(), s.line);
    EXPECT_EQ(news.currentNumber(), s.line);
    EXPECT_EQ(news.header(), QString::fromUtf8(s.header));
  }
}

TEST(NewsList, EdgesOfTheFile) {
  struct Case {
    const char* name;
    QStringList lines;
    int newCount;
    bool shown;
    int first;
  };
  // A count above the line count shows all lines from 1. A blank line never counts, so the single
  // new one is "2.b". A count of 0 or an empty file shows nothing.
  const Case cases[] = {
      {"more new than lines", numberedLines(5), 8, true, 1},
      {"blank lines are skipped", {"1.a", "   ", "", "2.b"}, 1, true, 2},
      {"nothing new", numberedLines(4), 0, false, 0},
      {"empty file", {}, 2, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewsList news;
    // load returns false when nothing is to be shown, and the case ends there.
    EXPECT_EQ(news.load(c.lines, c.newCount), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(news.first(), c.first);
    EXPECT_EQ(news.current(), c.first);
    // previous on the first new line stays put.
    news.previous();
    EXPECT_EQ(news.current(), c.first);
  }
}

TEST(NewsList, NumberTextAndLinkOfALine) {
  struct Case {
    QString line;
    int number;
    QString text;
    QString link;
  };
  // The number comes from the leading digits before the dot, and a line without them has 0. Text
  // runs up to the first '^', and everything after it is the link, so "8.a^b^c" keeps "b^c".
  const Case cases[] = {
      {"123.ab", 123, "123.ab", ""},
      {"7.新版本发布^www.example.com/news", 7, "7.新版本发布", "www.example.com/news"},
      {"8.a^b^c", 8, "8.a", "b^c"},
      {"no number", 0, "no number", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    NewsList news;
    ASSERT_TRUE(news.load({c.line}, 1));
    EXPECT_EQ(news.currentNumber(), c.number);
    EXPECT_EQ(news.text(), c.text);
    EXPECT_EQ(news.link(), c.link);
    EXPECT_EQ(news.hasLink(), !c.link.isEmpty());
  }
}

class News : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    QDir(home()).mkpath("doc");
    QStringList lines = numberedLines(10);
    lines[7] += QStringLiteral("^www.example.com/8");
    // Lines joined with CRLF and encoded to GBK; index 7 is message 8, which gets the link.
    lexor::test::writeBytes(homeFile("doc/news.txt"), lexor::toGbk(lines.join("\r\n") + "\r\n"));
    QDir::setCurrent(home());
  }
  QString maxViewed() { return setting("lexor2003", "Alluser", "MaxViewedMsg"); }
};

TEST_F(News, OpensOnTheFirstNewLineAndRecordsTheOneOnScreen) {
  // 7 viewed makes messages 8 to 10 new: three.
  setSetting("lexor2003", "Alluser", "MaxViewedMsg", "7");
  svc->dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& form = static_cast<AdvForm&>(d);
    EXPECT_EQ(form.lbNewMsg->text(), QStringLiteral("最新消息，共3条, 当前为第1条"));
    EXPECT_EQ(form.lblTipText->text(), QStringLiteral("8.消息8"));
    EXPECT_EQ(form.lbLink->text(), QStringLiteral("www.example.com/8"));
    EXPECT_FALSE(form.lbToLink->isHidden());
    // A fixed size without minimise or maximise button (no resize strip),
    // large enough for what its layout holds.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_GE(form.height(), form.layout()->totalHeightForWidth(form.width()));
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A left-button release on the link label opens the link through the opener service; the
    // checks after CheckNews count one open.
    QApplication::sendEvent(form.lbLink, &click);
    form.cmdNextTip->click();
    EXPECT_EQ(form.lblTipText->text(), QStringLiteral("9.消息9"));
    EXPECT_TRUE(form.lbToLink->isHidden());
    EXPECT_TRUE(form.lbLink->text().isEmpty());
    form.reject();  // closed on the second of three
    return 0;
  });
  CheckNews();
  EXPECT_EQ(svc->dialogs->execed, QStringList{QStringLiteral("AdvForm")});
  EXPECT_EQ(globals().NewMsgCount, 3);
  // The saved value is 9, the message on screen at close, not the last new one.
  EXPECT_EQ(maxViewed(), QStringLiteral("9"));
  EXPECT_EQ(svc->opener->opened.size(), 1);
  EXPECT_TRUE(svc->opener->opened.value(0).contains(QStringLiteral("www.example.com/8")));
}

TEST_F(News, NothingNewOpensNoWindowAndRecordsNothing) {
  // With 10 viewed, none of the ten lines is new.
  setSetting("lexor2003", "Alluser", "MaxViewedMsg", "10");
  CheckNews();
  EXPECT_TRUE(svc->dialogs->execed.isEmpty());
  EXPECT_EQ(maxViewed(), QStringLiteral("10"));
}

}  // namespace
}  // namespace lexmain::test
