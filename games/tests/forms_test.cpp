// The game windows over a small book: the end of a shooting game (timers
// stopped first, one board), the lose window, the meaning boxes drawn from
// state, a memory game played to a new record, the main window's minimum.
#include "engine/fixtures/bookfixture.h"
#include "games/gamesmainform.h"
#include "games/matchform.h"
#include "games/boardgate.h"
#include "games/skyraidform.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"
#include "suitekit/rangepanel.h"
#include "suitekit/boardform.h"
#include "suitekit/rangepanelwidget.h"
#include "suitekit/tests/closebox.h"
#include "suitekit/tests/nosources.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using corvex::fixtures::ProgramFolder;
using lexgame::SkyRaidForm;

QString u(const char* s) { return QString::fromUtf8(s); }

using lexkit::test::NoSources;

// A book "1b0" of `words` words, all of them in play in book order.
struct Games : ::testing::Test {
  ProgramFolder prog;
  NoSources sources;
  lexkit::RangePanelModel model{sources, 35};
  void book(int words) {
    model.BookIndex = prog.makeBook("1b0", corvex::fixtures::numberedWords(words));
    model.CurBookFile = u("1b0");
    model.BookWordCount = words;
    model.StudyWords.clear();
    for (int w = 0; w < words; ++w) model.StudyWords.push_back(w);
    model.StudyWordCount = words;
  }
  static void type(SkyRaidForm& form, const QString& text) {
    form.teWord->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(form.teWord, &enter);
  }
  static QString word(int n) { return QStringLiteral("word%1").arg(n, 4, 10, QLatin1Char('0')); }
};

TEST_F(Games, ALibraryThatCannotBeOpenedClosesTheGameWindowWithTheMessage) {
  book(8);
  model.CurBookFile = u("9b9");
  SkyRaidForm raid(model);
  EXPECT_FALSE(raid.loaded());
  lexgame::MatchForm match(model, u("tester.ile"));
  EXPECT_FALSE(match.loaded());
  EXPECT_EQ(lexor::test::testServices().messages->texts(), (QStringList{u("词库文件打开错误."), u("词库文件打开错误.")}));
}

TEST_F(Games, AUserBookWithAChineseTitleOpens) {
  model.BookIndex = prog.makeBook(corvex::fixtures::gbk("zj英语"), corvex::fixtures::numberedWords(8));
  ASSERT_FALSE(model.BookIndex.empty());
  model.CurBookFile = u("zj英语");
  model.BookWordCount = 8;
  for (int w = 0; w < 8; ++w) model.StudyWords.push_back(w);
  model.StudyWordCount = 8;
  SkyRaidForm raid(model);
  EXPECT_TRUE(raid.loaded());
  lexgame::MatchForm match(model, u("tester.ile"));
  EXPECT_TRUE(match.loaded());
  EXPECT_TRUE(lexor::test::testServices().messages->texts().isEmpty());
}

TEST_F(Games, TheBoardOpensOnceWithBothTimersStopped) {
  book(6);
  SkyRaidForm form(model);
  ASSERT_TRUE(form.loaded());
  form.opType->setChecked(true);
  std::vector<bool> timersRunning;
  form.showBoard = [&](int score) {
    timersRunning.push_back(form.Timer1->isActive() || form.TimerShot->isActive());
    EXPECT_EQ(score, 83);
  };
  form.btBegin_Click();  // word 0 released at once
  for (int t = 0; t < 5; ++t) form.Timer1_Timer();
  for (int n = 1; n < 5; ++n) {
    type(form, word(n));
    while (form.TimerShot->isActive()) form.TimerShot_Timer();
  }
  for (int t = 0; t < 5; ++t) form.Timer1_Timer();  // word 0 in row 10
  type(form, word(5));
  ASSERT_TRUE(form.TimerShot->isActive());
  form.Timer1_Timer();  // word 0 lands while the last missile flies
  for (int i = 0; i < 60; ++i) form.TimerShot_Timer();
  EXPECT_EQ(form.boardsShown, 1);
  EXPECT_EQ(timersRunning, std::vector<bool>{false});
  EXPECT_EQ(form.btBegin->text(), u("开始游戏"));
  EXPECT_FALSE(form.btPause->isEnabled());
}

// An Enter typed just after the last word closed the
// board unseen. The board (and the lose window) take only keys typed half a
// second after they were on the screen, judged by the keys' time stamps:
// not the repeats of the last word's Enter held down, nor keys of the first
// half second that are handled late. The clock is the test's own.
TEST_F(Games, TheBoardTakesNoKeyTypedBeforeItWasShown) {
  book(6);
  SkyRaidForm form(model);
  ASSERT_TRUE(form.loaded());
  ASSERT_NE(form.boardKeys, nullptr);
  std::int64_t now = 100000;
  form.boardKeys->setClock([&] { return now; });
  auto send = [](QWidget* to, QEvent::Type type, int key, std::uint64_t stamp) {
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral(" ");
    QKeyEvent e(type, key, Qt::NoModifier, text);
    e.setTimestamp(stamp);
    QCoreApplication::sendEvent(to, &e);
  };
  form.opType->setChecked(true);
  form.btBegin_Click();  // word 0 released at once
  for (int t = 0; t < 5; ++t) form.Timer1_Timer();
  for (int n = 0; n < 6; ++n) {
    now += 1000;
    form.teWord->setText(word(n));
    send(form.teWord, QEvent::KeyPress, Qt::Key_Return, std::uint64_t(now));
    if (n < 5) {  // the last word's Enter stays down
      send(form.teWord, QEvent::KeyRelease, Qt::Key_Return, std::uint64_t(now + 80));
      while (form.TimerShot->isActive()) form.TimerShot_Timer();
    }
  }
  const std::int64_t lastEnter = now;
  const std::int64_t exposed = lastEnter + 100;  // the missile lands and the board comes up
  bool boardRan = false;
  lexor::test::testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
    boardRan = true;
    auto& board = static_cast<lexkit::BoardForm&>(d);
    board.show();
    for (int i = 0; i < 20 && !form.boardKeys->gate().exposedAt(); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(form.boardKeys->gate().exposedAt(), std::optional<std::int64_t>(exposed)) << "its first paint";
    QThread::msleep(lexkit::BoardForm::kDeafMs + 50);  // the board's own half second, counted from its show
    auto at = [&](std::int64_t t) { return std::uint64_t(t); };
    // The last word's Enter, held down: the window system repeats it.
    now = exposed + 600;
    send(board.Command1, QEvent::KeyRelease, Qt::Key_Return, at(exposed + 560));
    send(board.Command1, QEvent::KeyPress, Qt::Key_Return, at(exposed + 560));
    EXPECT_TRUE(board.isVisible()) << "a repeat of the last word's Enter closed the board";
    now = exposed + 650;
    send(board.Command1, QEvent::KeyRelease, Qt::Key_Return, at(exposed + 640));
    // An Enter and a Space typed in its first half second, handled late.
    now = exposed + 900;
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
      send(board.Command1, QEvent::KeyPress, key, at(exposed + 300));
      send(board.Command1, QEvent::KeyRelease, key, at(exposed + 320));
    }
    EXPECT_TRUE(board.isVisible()) << "a key of the first half second closed the board";
    // An Enter typed when the board has been seen closes it.
    now = exposed + 1000;
    send(board.Command1, QEvent::KeyPress, Qt::Key_Return, at(now));
    EXPECT_FALSE(board.isVisible());
    return board.result();
  });
  now = exposed;
  while (form.TimerShot->isActive()) form.TimerShot_Timer();
  EXPECT_TRUE(boardRan);
  EXPECT_EQ(form.boardsShown, 1);
  EXPECT_FALSE(form.boardKeys->gate().exposedAt()) << "disarmed when the board closed";
}

TEST_F(Games, TheLoseWindowOpensWithBothTimersStopped) {
  book(6);
  SkyRaidForm form(model);
  bool timersRunning = true;
  form.showLose = [&] { timersRunning = form.Timer1->isActive() || form.TimerShot->isActive(); };
  form.showBoard = [](int) { ADD_FAILURE() << "no board for a lost game"; };
  form.btBegin_Click();
  for (int t = 0; t < 30 && form.losesShown == 0; ++t) form.Timer1_Timer();
  EXPECT_EQ(form.losesShown, 1);
  EXPECT_FALSE(timersRunning);
  EXPECT_EQ(form.pnBlood->value(), 0);
}

int darkPixels(QWidget& w) {
  const QImage img = w.grab().toImage();
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 100;
  return dark;
}

TEST_F(Games, MeaningBoxesAreDrawnFromStateWheneverTheyArePainted) {
  book(8);
  SkyRaidForm form(model);
  form.show();
  form.btBegin_Click();
  type(form, word(0));
  ASSERT_EQ(form.game().AwaitingChoice, 1);
  EXPECT_EQ(form.frmHitWord->title(), word(0));
  for (auto* box : form.piMeaning) {
    EXPECT_GT(darkPixels(*box), 20);
    box->hide();  // covered and uncovered: drawn again from the state
    box->show();
    EXPECT_GT(darkPixels(*box), 20);
  }
  // Keys other than A, S, D, F are swallowed while the choice is awaited.
  QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
  QCoreApplication::sendEvent(form.teWord, &q);
  EXPECT_EQ(form.teWord->text(), QString());
  EXPECT_EQ(form.game().AwaitingChoice, 1);
  const char keys[] = {'a', 's', 'd', 'f'};
  const char right = keys[form.game().CorrectChoice];
  QKeyEvent choice(QEvent::KeyPress, Qt::Key(Qt::Key_A + (right - 'a')), Qt::NoModifier, QString(QLatin1Char(right)));
  QCoreApplication::sendEvent(form.teWord, &choice);
  EXPECT_EQ(form.game().HitCount, 1);
  for (auto* box : form.piMeaning) EXPECT_EQ(box->position, -1);
}

TEST_F(Games, AMemoryGamePlayedToANewRecord) {
  book(8);  // 3 x 4 only
  auto& clock = *lexor::test::testServices().clock;
  clock.set(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0)));
  lexgame::MatchForm form(model, u("tom.ile"));
  ASSERT_TRUE(form.loaded());
  EXPECT_TRUE(form.rbGameGrade[0]->isChecked());
  EXPECT_TRUE(form.rbGameGrade[1]->isHidden());
  EXPECT_EQ(form.lbRecord->text(), u("本书游戏记录（3*4):  时间：2分30秒 点击次数：23次   记录保持者：澄心记"));
  form.btBegin_Click();
  auto& g = form.game();
  for (int s = 0; s < lexgame::kSlots; ++s) {
    if (!g.inPlay(s) || g.CardRemoved[std::size_t(s)]) continue;
    form.picCard_Click(s);
    form.picCard_Click(g.CardPartner[std::size_t(s)]);
    for (int t = 0; t < lexgame::kRevealTicks; ++t) form.TimerInterval_Timer();
    for (int t = 0; t < 3; ++t) {
      clock.set(clock.now().addSecs(1));
      form.TimerGame_Timer();
    }
  }
  EXPECT_EQ(g.GameSeconds, 15);  // the clock stops with the last pair
  EXPECT_EQ(g.ClickCount, 12);
  EXPECT_EQ(form.lblTimer->text(), u("00:00:15"));
  EXPECT_EQ(lexor::test::testServices().messages->texts(), QStringList{u("祝贺您打破了记录！")});
  EXPECT_EQ(form.lbRecord->text(), u("本书游戏记录（3*4):  时间：0分15秒 点击次数：12次   记录保持者：tom"));
  EXPECT_EQ(lexor::settings().get(u("lexor2003"), u("1b0"), u("SmallRecTime")), u("15"));
  EXPECT_EQ(form.btBegin->text(), u("开始游戏"));
  for (int s = 0; s < lexgame::kSlots; ++s) EXPECT_TRUE(form.picCard[std::size_t(s)]->isHidden());
}

TEST_F(Games, TheMainWindowStartsAGameFromSixWords) {
  book(6);
  lexgame::MainForm form(model, prog.root(), u("tom"), u("tom.ile"));
  std::vector<int> opened;
  form.openGame = [&](int game) { opened.push_back(game); };
  model.StudyWordCount = 5;
  form.btBegin_Click();
  form.rbGameType[1]->setChecked(true);
  form.btBegin_Click();
  EXPECT_EQ(lexor::test::testServices().messages->texts(),
            (QStringList{u("单词太少了，不能玩游戏。至少要有6个单词才能玩银河飞弹。请改变单词范围再来。"),
                         u("单词太少了，不能玩游戏。至少要有6个单词才能玩翻牌寻踪。请改变单词范围再来。")}));
  model.StudyWordCount = 6;
  form.btBegin_Click();
  EXPECT_EQ(opened, std::vector<int>{1});
  EXPECT_EQ(form.lbUser->text(), u("用户名：tom"));
}

TEST_F(Games, EnterChoosesTheFocusedButtonOfTheMainWindowElseTheStartButton) {
  book(6);
  lexgame::MainForm form(model, prog.root(), u("tom"), u("tom.ile"));
  std::vector<int> opened;
  form.openGame = [&](int game) { opened.push_back(game); };
  bool finished = false;
  QObject::connect(&form, &lexgame::MainForm::finished, [&] { finished = true; });
  auto enter = [](QWidget* at) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(at, &key);
  };
  // In the degree box, Enter starts the game.
  form.panel->cbMin->setFocus();
  enter(form.panel->cbMin);
  EXPECT_EQ(opened, std::vector<int>{0});
  // On the exit button, Enter exits and opens no game.
  form.btExit->setFocus();
  enter(form.btExit);
  EXPECT_EQ(opened, std::vector<int>{0});
  EXPECT_TRUE(finished);
}

TEST_F(Games, TheMainWindowsCloseBoxExits) {
  book(6);
  lexgame::MainForm form(model, prog.root(), u("tom"), u("tom.ile"));
  EXPECT_TRUE(lexkit::test::closeBoxFinishes(form));
}

TEST_F(Games, ADoubleClickOnACardIsOneClick) {
  book(8);
  lexgame::MatchForm form(model, u("tom.ile"));
  ASSERT_TRUE(form.loaded());
  form.btBegin_Click();
  QWidget* card = form.picCard[0];
  const QPointF at(10, 10);
  QMouseEvent press(QEvent::MouseButtonPress, at, card->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, card->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(card, &press);
  QCoreApplication::sendEvent(card, &twice);
  EXPECT_EQ(form.game().ClickCount, 1);
  EXPECT_EQ(form.lblClickNum->text(), u("1"));
  EXPECT_EQ(form.game().OpenCard, 0);
}

}  // namespace
