#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "flasher/browseform.h"
#include "flasher/flasherdialogs.h"
#include "flasher/flasherstate.h"
#include "flasher/hidedform.h"
#include "flasher/tdmain.h"
#include "flasher/tests/fakechooser.h"
#include "flasher/texts.h"
#include "flasher/tipform.h"
#include "platform/codepage.h"
#include "platform/testsupport/fakedesktop.h"
#include "platform/testsupport/testservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWindow>
#include <gtest/gtest.h>

namespace tidelex {
namespace {

using lexor::test::FakeDesktop;

// A 20-word book 1b0 in a program folder, the flasher state of an own run on
// it, a fake desktop and the loaded word window.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    resetFlasher();
    desk = std::make_shared<FakeDesktop>();
    lexor::setDesktop(desk);
    ASSERT_FALSE(prog.makeBook("1b0", corvex::fixtures::numberedWords(20)).empty());
    std::vector<int> degrees(20, 0);
    for (int i = 0; i < 20; i += 2) degrees[i] = 3;
    ASSERT_TRUE(prog.writeDegrees("1b0", degrees));
    FlasherState& f = flasher();
    f.lists.CurBookFile = QStringLiteral("1b0");
    f.lists.CurBookTitle = QStringLiteral("Book one");
    f.lists.UserDir = QStringLiteral("tester.ile");
    f.lists.WordsPerGroup = 35;
    f.chooser = &chooser;
    ASSERT_GE(corvex::vcOpenBookLib("1b0"), 0);
  }
  void TearDown() override {
    form.reset();
    corvex::vcCloseBookLib();
    corvex::vcInstallFilter(0);
    corvex::vcSetMainWnd(0);
    lexor::setDesktop(nullptr);
    resetFlasher();
  }
  void open() {
    form = std::make_unique<BrowseForm>();
    form->hided = new HidedForm(*form);
    form->hided->setParent(form.get(), Qt::Window);
    ASSERT_TRUE(form->load());
    form->show();
  }
  // The learner drags the floating window by its picture so that its top
  // left corner comes to `to`.
  void drag(QPoint to) {
    auto mouse = [&](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton b, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(local), QPointF(global), b, held, Qt::NoModifier);
      QCoreApplication::sendEvent(form->piBrowse, &e);
    };
    const QPoint grip(10, 5);
    mouse(QEvent::MouseButtonPress, grip, form->pos() + grip, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, grip, to + grip, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, grip, to + grip, Qt::LeftButton, Qt::NoButton);
  }
  lexor::test::TestServices& t = lexor::test::testServices();
  corvex::fixtures::ProgramFolder prog;
  std::shared_ptr<FakeDesktop> desk;
  FakeChooser chooser;
  std::unique_ptr<BrowseForm> form;
};

TEST_F(Window, TheFiveHotKeysReachTheWindow) {
  flasher().set.StartupMode = 1;  // the group: all 20 words
  open();
  FlashCycle& c = form->cycle();
  ASSERT_TRUE(desk->grabbed);
  c.startTimer();
  desk->press(122, true);  // Ctrl+F11: hidden, timer off
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->TimerBrowse.isActive());
  desk->press(122, true);  // again: shown, timer on
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->TimerBrowse.isActive());
  desk->press(122);  // F11 alone does nothing
  EXPECT_TRUE(form->isVisible());
  desk->press(19);  // Pause
  EXPECT_EQ(c.Paused, -1);
  EXPECT_FALSE(form->TimerBrowse.isActive());
  desk->press(39, true, true);  // next word, though paused
  EXPECT_EQ(flasher().lists.ListCursor, 0);
  desk->press(39, true, true);
  EXPECT_EQ(flasher().lists.ListCursor, 1);
  desk->press(37, true, true);  // previous
  EXPECT_EQ(flasher().lists.ListCursor, 0);
  desk->press(39, false, true);  // Alt+Right alone: nothing
  EXPECT_EQ(flasher().lists.ListCursor, 0);
  EXPECT_EQ(form->lbDegree->text(), QStringLiteral("3"));
}

TEST_F(Window, DockedBarTakesTheWorkAreaAndGivesItBack) {
  flasher().set.Position = 0;
  open();
  const auto id = static_cast<std::uintptr_t>(form->winId());
  EXPECT_TRUE(desk->docks[id]);
  const int h = form->height();
  EXPECT_EQ(form->geometry(), QRect(0, 0, 1024, h)) << "as wide as the screen, not a pixel more";
  EXPECT_EQ(desk->workArea().top, h);
  // Two lines go off when docking; the floating place is remembered.
  form->hided->run(QStringLiteral("muSubpos2"));
  EXPECT_FALSE(desk->docks[id]);
  EXPECT_EQ(desk->workArea(), (lexor::WorkArea{0, 0, 1024, 740}));
  flasher().set.TwoLines = 0;
  drag({300, 200});
  form->hided->run(QStringLiteral("muSubpos1"));
  EXPECT_EQ(flasher().set.DefaultFormx, 300 * 15);
  EXPECT_EQ(form->geometry().bottom(), 739) << "the bar's last row is the area's last row";
  EXPECT_EQ(desk->workArea().bottom, 740 - form->height());
  EXPECT_TRUE(form->hided->item(QStringLiteral("muSubpos1"))->isChecked());
  // Back to floating with two lines, then docked: two lines go off.
  form->hided->run(QStringLiteral("muSubpos2"));
  flasher().set.TwoLines = -1;
  form->hided->run(QStringLiteral("muSubpos0"));
  EXPECT_EQ(flasher().set.TwoLines, 0);
  EXPECT_EQ(form->y(), 0);
  // Exit: the area comes back and the settings are stored.
  form->hided->run(QStringLiteral("muExit"));
  EXPECT_EQ(desk->workArea(), (lexor::WorkArea{0, 0, 1024, 740}));
  EXPECT_FALSE(desk->grabbed);
  EXPECT_EQ(lexor::settings().get(texts::kApp, texts::kSection, QStringLiteral("Position")), QStringLiteral("0"));
  // Left while docked: the floating place stays the one it was.
  EXPECT_EQ(lexor::settings().get(texts::kApp, texts::kSection, QStringLiteral("DefaultFormx")), QString::number(300 * 15));
  EXPECT_EQ(lexor::settings().get(texts::kApp, texts::kSection, QStringLiteral("DefaultFormy")), QString::number(200 * 15));
}

TEST_F(Window, WithoutX11TheBarFloatsAndSaysWhy) {
  desk->x11 = false;
  flasher().set.Position = 0;
  open();
  EXPECT_TRUE(desk->struts.empty());
  form->hided->run(QStringLiteral("muSubpos1"));
  EXPECT_EQ(t.messages->texts(), QStringList{lexor::noX11Reason()});
  EXPECT_EQ(flasher().set.Position, 0);
}

TEST(HeldKeys, TheWarningComesOnceForTheSameKeys) {
  lexor::test::TestServices& t = lexor::test::installTestServices();
  const QStringList f11{QStringLiteral("Ctrl+F11")};
  const QStringList two{QStringLiteral("Ctrl+F11"), QStringLiteral("Pause")};
  // Starts in a row: the keys another program held at each, and whether
  // the learner is told.
  const struct {
    QStringList held;
    bool told;
  } starts[] = {{f11, true}, {f11, false}, {f11, false}, {two, true}, {two, false},
                {{}, false}, {two, true}};
  int i = 0;
  for (const auto& s : starts) {
    SCOPED_TRACE(i++);
    t.messages->shown.clear();
    tellHeldKeys(s.held);
    EXPECT_EQ(t.messages->texts(), s.told ? QStringList{texts::kKeysHeld + s.held.join(QStringLiteral("、"))}
                                          : QStringList{});
  }
}

TEST_F(Window, MenuCommandTable) {
  open();
  FlasherState& f = flasher();
  f.lists.HandOverCount = 3;  // a hand-over run refuses the list commands
  for (const char* name : {"muBook", "muSelectNotebook", "muRangeGroup", "muRangeDate", "muDegree", "muLoopInTurn",
                           "muLoopRandom"}) {
    t.messages->shown.clear();
    form->hided->run(QLatin1String(name));
    EXPECT_EQ(t.messages->texts(), QStringList{texts::kHandOverRefusal}) << name;
  }
  EXPECT_TRUE(chooser.bookCalls.empty());
  EXPECT_TRUE(t.dialogs->execed.isEmpty());
  f.lists.HandOverCount = 0;
  f.lists.NotebookMode = -1;
  t.messages->shown.clear();
  form->hided->run(QStringLiteral("muRangeDate"));
  EXPECT_EQ(t.messages->texts(), QStringList{texts::kNoDateForNotebook});
  f.set.Position = 0;
  t.messages->shown.clear();
  form->hided->run(QStringLiteral("muTwoLine"));
  form->hided->run(QStringLiteral("muHide"));
  EXPECT_EQ(t.messages->texts(), (QStringList{texts::kTwoLinesOnlyFloating, texts::kHideHint}));

  struct Toggle {
    const char* item;
    int FlasherSettings::*field;
    int before, after;
  } toggles[] = {
      {"muFrame", &FlasherSettings::Frame, -1, 0},           {"muDelay", &FlasherSettings::DelayMean, 0, -1},
      {"muUpcase", &FlasherSettings::Uppercase, 0, -1},      {"muSound", &FlasherSettings::Sound, -1, 0},
      {"muDispDegree", &FlasherSettings::DispDegree, 1, 0},  {"muProgress", &FlasherSettings::DispProgress, 0, 1},
      {"muTopmost", &FlasherSettings::Topmost, -1, 0},       {"muPronbefore", &FlasherSettings::Pronbefore, 0, -1},
      {"muDegreeLoop", &FlasherSettings::DegreeLoop, 0, -1},
  };
  for (const Toggle& tg : toggles) {
    EXPECT_EQ(f.set.*tg.field, tg.before) << tg.item;
    form->hided->run(QLatin1String(tg.item));
    EXPECT_EQ(f.set.*tg.field, tg.after) << tg.item;
    EXPECT_EQ(form->hided->item(QLatin1String(tg.item))->isChecked(), tg.after != 0) << tg.item;
    form->hided->run(QLatin1String(tg.item));
    EXPECT_EQ(f.set.*tg.field, tg.before) << tg.item;
  }
  corvex::vcSetBsrUprFlag(0);
  // Pause from the menu, and the loop order.
  form->hided->run(QStringLiteral("muPause"));
  EXPECT_EQ(form->cycle().Paused, -1);
  form->hided->run(QStringLiteral("muLoopRandom"));
  EXPECT_EQ(f.set.LoopInTurn, 0);
  EXPECT_EQ(f.lists.LoopInTurn, 0);
}

// A real right click on the word opens the popup menu; Esc closes it again.
// Nothing is run, and the flasher goes on as it was: flashing unless paused.
TEST_F(Window, RightClickThenEscClosesTheMenuAndFlashingGoesOn) {
  flasher().set.StartupMode = 1;
  flasher().set.Sound = 0;
  // An earlier test whose window ended the program asked the event loop to
  // quit while none ran; that request would end the menu's own loop at once.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  open();
  FlashCycle& c = form->cycle();
  c.changeWordNow();  // a word is up
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    if (paused) c.togglePause();
    else c.startTimer();
    const FlasherSettings before = flasher().set;
    const int cursor = flasher().lists.ListCursor;
    bool menuWasOpen = false;
    QTimer::singleShot(0, form.get(), [&] {
      QWidget* menu = QApplication::activePopupWidget();
      menuWasOpen = menu == form->hided->menuMain;
      if (!menu) return;
      EXPECT_FALSE(form->TimerBrowse.isActive());  // no word changes while the menu is up
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(menu, &esc);
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5), QPointF(form->mapToGlobal(QPoint(10, 5))),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->piBrowse, &press);
    ASSERT_TRUE(menuWasOpen);
    EXPECT_FALSE(form->hided->menuMain->isVisible());
    EXPECT_EQ(form->TimerBrowse.isActive(), !paused);
    EXPECT_EQ(c.Paused, paused ? -1 : 0);
    EXPECT_EQ(flasher().lists.ListCursor, cursor);
    EXPECT_EQ(flasher().set.Position, before.Position);
    EXPECT_EQ(flasher().set.Frame, before.Frame);
    EXPECT_TRUE(t.messages->shown.empty());
    EXPECT_TRUE(t.dialogs->execed.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(flasher().Exiting, 0);
  }
}

// The bar runs beside the learner's other work and is seldom the active
// window; hovering over it still shows the range description.
TEST_F(Window, RangeTipShowsWhileAnotherWindowIsActive) {
  flasher().set.StartupMode = 1;
  open();
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();  // activation settles first
  ASSERT_FALSE(form->isActiveWindow());
  // The pointer comes to rest on the word, as the window system reports it.
  QTest::mouseMove(form->windowHandle(), form->piBrowse->mapTo(form.get(), QPoint(10, 5)));
  for (int i = 0; i < 100 && !QToolTip::isVisible(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(50);
  }
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("用户：tester, Book one,  第1组到第1组")));
  QToolTip::hideText();
}

TEST_F(Window, SpeedAndColourDialogs) {
  open();
  t.dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& s = static_cast<SpeedForm&>(d);
    EXPECT_EQ(s.lbSpeed->text(), QStringLiteral("每个单词停留2秒"));
    s.hsSpeed->setValue(15);
    EXPECT_EQ(s.lbSpeed->text(), QStringLiteral("每个单词停留1.5秒"));
    s.ok();
    return int(QDialog::Accepted);
  });
  form->hided->run(QStringLiteral("muSpeed"));
  EXPECT_EQ(flasher().set.StayTime, 1500);
  EXPECT_EQ(form->TimerBrowse.interval(), 50);
  t.dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& c = static_cast<ColorForm&>(d);
    EXPECT_EQ(c.ColorList->count(), 23);
    EXPECT_EQ(c.ColorList->currentRow(), 20);
    c.ColorList->setCurrentRow(16);
    EXPECT_EQ(c.lbSample->palette().color(QPalette::Window), QColor(0, 0, 255));
    c.ok();
    return int(QDialog::Accepted);
  });
  form->hided->run(QStringLiteral("muColor"));
  EXPECT_EQ(flasher().set.ColorPair, 16);
  EXPECT_EQ(form->piBrowse->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  t.dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& s = static_cast<StartupForm&>(d);
    EXPECT_TRUE(s.rbReview[0]->isChecked());
    s.rbReview[1]->setChecked(true);
    s.ok();
    return int(QDialog::Accepted);
  });
  form->hided->run(QStringLiteral("muStartup"));
  EXPECT_EQ(lexor::settings().get(texts::kApp, texts::kSection, QStringLiteral("StartupMode")), QStringLiteral("1"));
}

TEST_F(Window, DegreeDialogStaysOpenUntilTheRangeGivesWords) {
  flasher().set.StartupMode = 1;
  open();
  t.dialogs->dialogHandlers.push_back([&](QDialog& d) {
    auto& g = static_cast<DegreeForm&>(d);
    g.cbMin->setCurrentIndex(4);
    g.cbMax->setCurrentIndex(5);
    g.ok();
    EXPECT_EQ(t.messages->texts(), QStringList{texts::kDegreeNoWords});
    EXPECT_FALSE(g.btCancel->isEnabled());
    EXPECT_NE(g.result(), int(QDialog::Accepted));
    // Neither Esc nor the close box leaves it with the empty list.
    bool left = false;
    QObject::connect(&g, &QDialog::finished, [&] { left = true; });
    g.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &esc);
    g.close();
    EXPECT_FALSE(left);
    EXPECT_TRUE(g.isVisible());
    g.cbMin->setCurrentIndex(3);
    g.ok();
    EXPECT_EQ(g.result(), int(QDialog::Accepted));
    return g.result();
  });
  form->hided->run(QStringLiteral("muDegree"));
  EXPECT_EQ(flasher().lists.ListCount, 10);
  EXPECT_EQ(flasher().lists.ListCursor, 0);
  EXPECT_EQ(flasher().lists.CurWordPos, flasher().lists.BookIndex[0]);
}

TEST_F(Window, PreviewRowsDashesAndTheJumpThroughTheRowMap) {
  flasher().set.StartupMode = 1;
  open();
  WordLists& l = flasher().lists;
  t.dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& p = static_cast<PreviewForm&>(d);
    EXPECT_EQ(p.lsPreview->count(), 20);
    EXPECT_EQ(p.lsPreview->item(6)->text(), QStringLiteral("3----word0006"));
    EXPECT_EQ(p.lsPreview->item(13)->text(), QStringLiteral("0----word0013"));
    EXPECT_EQ(p.lsPreview->item(0)->text(), QStringLiteral("3     word0000"));
    EXPECT_EQ(p.lsPreview->currentRow(), -1);  // before the first word
    p.ok();                                     // no row: a cancel
    EXPECT_EQ(p.result(), int(QDialog::Rejected));
    return p.result();
  });
  form->hided->run(QStringLiteral("muPreview"));
  EXPECT_EQ(l.ListCursor, -1);
  // A raised threshold: only the even words have rows; row 3 is word 6.
  l.DegreeThreshold = 3;
  t.dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& p = static_cast<PreviewForm&>(d);
    EXPECT_EQ(p.lsPreview->count(), 10);
    p.lsPreview->setCurrentRow(3);
    p.ok();
    return p.result();
  });
  form->hided->run(QStringLiteral("muPreview"));
  form->cycle().Running = -1;
  form->cycle().changeWordNow();
  EXPECT_EQ(l.ListCursor, 6);
  EXPECT_EQ(l.CurWordPos, l.BookIndex[6]);
}

TEST_F(Window, BookChangeFromTheMenu) {
  ASSERT_FALSE(prog.makeBook("2b0", corvex::fixtures::numberedWords(50)).empty());
  ASSERT_TRUE(prog.writeDegrees("2b0", std::vector<int>(50, 1)));
  open();
  chooser.newBook = QStringLiteral("2b0");
  chooser.newTitle = QStringLiteral("Two");
  form->hided->run(QStringLiteral("muBook"));
  EXPECT_EQ(chooser.bookCalls, std::vector<int>{0});
  EXPECT_EQ(flasher().lists.CurBookFile, QStringLiteral("2b0"));
  EXPECT_EQ(flasher().lists.ListCount, 50);  // 50 words: one group with the rest 15 joined
  EXPECT_TRUE(form->piBrowse->toolTip().contains(QStringLiteral("Two")));
}

TEST_F(Window, DragWhenFloatingRemembersThePlace) {
  open();
  form->move(50, 60);
  auto mouse = [&](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(local), QPointF(global), b, held, Qt::NoModifier);
    QCoreApplication::sendEvent(form->piBrowse, &e);
  };
  form->cycle().startTimer();
  mouse(QEvent::MouseButtonPress, {10, 5}, {60, 65}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(form->TimerBrowse.isActive());  // no word changes while dragging
  mouse(QEvent::MouseMove, {150, 40}, {200, 100}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(form->pos(), QPoint(190, 95));
  mouse(QEvent::MouseButtonRelease, {10, 5}, {200, 100}, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(form->TimerBrowse.isActive());
  EXPECT_EQ(flasher().set.DefaultFormx, 190 * 15);
  EXPECT_EQ(flasher().set.DefaultFormy, 95 * 15);
  mouse(QEvent::MouseMove, {10, 5}, {400, 400}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(form->pos(), QPoint(190, 95));  // the drag has ended
}

TEST(FloatingPlace, TheLearnersPlaceAsFarAsTheWindowStaysInTheWorkArea) {
  const lexor::WorkArea area{0, 30, 1280, 1024};  // a panel takes the top 30 rows
  struct Case {
    QPoint learner;
    QSize window;
    QPoint at;
  } cases[] = {
      {{700, 300}, {200, 40}, {700, 300}},      // fits: the learner's place
      {{700, 300}, {700, 40}, {580, 300}},      // would reach past the right edge: moved left just enough
      {{700, 300}, {1280, 40}, {0, 300}},       // as wide as the area
      {{700, 300}, {1453, 40}, {0, 300}},       // wider (never so from fitFloating): its left edge on the area's
      {{700, 1000}, {200, 40}, {700, 984}},     // below the bottom: moved up
      {{-50, 10}, {200, 40}, {0, 30}},          // left of and above the area
      {{1080, 984}, {200, 40}, {1080, 984}},    // flush with the bottom right corner
  };
  for (const Case& c : cases)
    EXPECT_EQ(floatingPlace(c.learner, c.window, area), c.at) << c.learner.x() << "," << c.learner.y() << " "
                                                              << c.window.width() << "x" << c.window.height();
}

// A long word pushed the floating window left for good
// (700 -> 53 -> 0), once wider than the screen, and the exit stored where the
// window had been pushed to, losing the learner's place.
TEST_F(Window, AFloatingWindowKeepsTheLearnersPlaceAndStaysOnTheScreen) {
  corvex::vcCloseBookLib();
  std::vector<corvex::fixtures::Word> words = corvex::fixtures::numberedWords(20);
  const std::string longMeaning = corvex::fixtures::gbk("这是一个非常非常长的解释，用来把窗口撑得比整个屏幕还要宽得多，一直到右边以外");
  words[1].meaning = longMeaning + longMeaning;                             // wider than the screen
  words[5].meaning = words[1].meaning;
  words[2].meaning = corvex::fixtures::gbk("一个中等长度的解释，放在右边会超出屏幕");  // fits, not at 700
  ASSERT_FALSE(prog.makeBook("1b0", words).empty());
  ASSERT_GE(corvex::vcOpenBookLib("1b0"), 0);
  FlasherSettings& s = flasher().set;
  s.StartupMode = 1;  // the group: words in book order
  s.Sound = 0;
  s.TwoLines = 0;
  open();
  FlashCycle& c = form->cycle();
  c.Running = -1;
  drag({700, 300});
  EXPECT_EQ(s.DefaultFormx, 700 * 15);
  EXPECT_EQ(s.DefaultFormy, 300 * 15);
  const QRect screen(0, 0, 1024, 740);  // the fake desktop's work area
  c.changeWordNow();                     // word 0: short
  EXPECT_EQ(form->pos(), QPoint(700, 300));
  c.changeWordNow();  // word 1: longer than the screen is wide
  ASSERT_GT(form->ContentWidth, screen.width()) << "the word must be too long for the screen";
  EXPECT_EQ(form->geometry(), QRect(0, 300, screen.width(), form->height())) << "as wide as the screen, on it";
  c.changeWordNow();  // word 2: fits, but not at 700
  ASSERT_GT(700 + form->width(), screen.width());
  EXPECT_TRUE(screen.contains(form->geometry())) << "moved left just enough";
  EXPECT_EQ(form->geometry().right(), screen.right());
  EXPECT_EQ(form->y(), 300);
  c.changeWordNow();  // word 3: short again, back at the learner's place
  EXPECT_EQ(form->pos(), QPoint(700, 300));
  c.changeWordNow();
  c.changeWordNow();  // word 5: a long word again, then the learner leaves
  EXPECT_EQ(form->x(), 0);
  form->move(0, 320);  // and the window manager had pushed it, as openbox did
  form->hided->run(QStringLiteral("muExit"));
  EXPECT_EQ(lexor::settings().get(texts::kApp, texts::kSection, QStringLiteral("DefaultFormx")), QString::number(700 * 15));
  EXPECT_EQ(lexor::settings().get(texts::kApp, texts::kSection, QStringLiteral("DefaultFormy")), QString::number(300 * 15));
}

// With 总在最前面 on, the bar covered its own dialogs.
// Its dialogs are its children, and every other window it shows (the
// word-set selector's choosers, message boxes) becomes its transient as it
// is shown: the window manager keeps them above the bar.
TEST_F(Window, ItsDialogsStandAboveTheBar) {
  flasher().set.Topmost = -1;
  flasher().set.StartupMode = 1;
  open();
  QStringList seen;
  for (const char* item : {"muPreview", "muSpeed", "muColor", "muDegree", "muStartup"}) {
    t.dialogs->dialogHandlers.push_back([&](QDialog& d) {
      seen << d.objectName();
      EXPECT_EQ(d.parentWidget(), form.get()) << d.objectName().toStdString();
      EXPECT_TRUE(d.isWindow());
      return int(QDialog::Rejected);
    });
    form->hided->run(QLatin1String(item));
  }
  EXPECT_EQ(seen, (QStringList{"PreviewForm", "SpeedForm", "ColorForm", "DegreeForm", "startupForm"}));
  QDialog chooser;  // as the selector's group choice comes, without a parent
  QMessageBox box(QMessageBox::Information, texts::kCaption, QStringLiteral("x"));
  for (QWidget* w : std::initializer_list<QWidget*>{&chooser, &box}) {
    w->show();
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), form->windowHandle()) << w->metaObject()->className();
    w->hide();
  }
}

TEST_F(Window, FontDialogChangesTheWordFontUnlessCancelled) {
  open();
  const QSize before = form->size();
  t.dialogs->fonts.push_back(std::nullopt);  // cancelled
  form->hided->run(QStringLiteral("muFont"));
  EXPECT_EQ(flasher().set.FontName, QStringLiteral("宋体"));
  EXPECT_EQ(form->size(), before);
  // The dialog starts from the word font as it looks, so its OK without a
  // change keeps "宋体" 14 bold even where that face is not installed, also
  // under Qt's Chinese catalogue, which the program loads (it names the
  // dialog's styles in Chinese, the installed faces name theirs in English).
  for (const bool chinese : {false, true}) {
    SCOPED_TRACE(chinese ? "Chinese" : "untranslated");
    QTranslator zh;
    if (chinese)
      ASSERT_TRUE(zh.load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                  QCoreApplication::installTranslator(&zh));
    QFontDialog dialog;
    dialog.setCurrentFont(fontDialogStart(form->piBrowse->font()));
    EXPECT_TRUE(dialog.currentFont().bold());
    EXPECT_FALSE(dialog.currentFont().italic());
    EXPECT_EQ(dialog.currentFont().pointSize(), 14);
    EXPECT_EQ(QFontInfo(dialog.currentFont()).family(), QFontInfo(form->piBrowse->font()).family());
    if (chinese) QCoreApplication::removeTranslator(&zh);
  }
  QFont chosen(QStringLiteral("DejaVu Serif"));
  chosen.setPointSizeF(20.4);
  chosen.setItalic(true);
  t.dialogs->fonts.push_back(chosen);
  form->hided->run(QStringLiteral("muFont"));
  EXPECT_EQ(flasher().set.FontName, QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(flasher().set.FontSize, 20);
  EXPECT_EQ(flasher().set.FontItalic, -1);
  EXPECT_EQ(flasher().set.FontBold, 0);
  EXPECT_EQ(form->piBrowse->font().family(), QStringLiteral("DejaVu Serif"));
}

TEST_F(Window, TheThreeLayoutsOfAFloatingWord) {
  flasher().set.StartupMode = 1;
  flasher().set.Sound = 0;
  open();
  form->cycle().Running = -1;
  form->cycle().changeWordNow();
  FlasherSettings& s = flasher().set;
  struct Shape {
    int explainX, explainY, width, height;
  };
  auto shape = [&] {
    form->fitFloating();
    return Shape{form->ExplainX, form->ExplainY, form->ContentWidth, form->ContentHeight};
  };
  s.TwoLines = 0;
  s.Pronbefore = 0;
  const Shape oneLine = shape();
  s.Pronbefore = -1;
  const Shape explainFirst = shape();
  s.Pronbefore = 0;
  s.TwoLines = -1;
  const Shape twoLines = shape();
  EXPECT_EQ(oneLine.explainY, 2);
  EXPECT_LT(explainFirst.explainX, oneLine.explainX);  // before the pronunciation
  EXPECT_EQ(explainFirst.width, oneLine.width + 10);   // the gaps 30 + 25 instead of 25 + 20
  EXPECT_EQ(twoLines.explainX, 9);                     // the second line
  EXPECT_EQ(twoLines.explainY, oneLine.height);        // b + 3
  EXPECT_EQ(twoLines.height, 2 * oneLine.height);
  EXPECT_LT(twoLines.width, oneLine.width);
  // The floating window is the content plus the progress label (hidden: 0) and 2 pixels.
  EXPECT_EQ(form->size(), QSize(twoLines.width, twoLines.height + 2));
  form->hided->run(QStringLiteral("muProgress"));
  form->fitFloating();
  EXPECT_GE(form->lbWordProgress->width(), 25);
  EXPECT_EQ(form->size(), QSize(twoLines.width + form->lbWordProgress->width(), twoLines.height + 2));
  // Docked, the explanation stays on the line.
  s.Position = 0;
  form->HandleFormPosition();
  form->fitFloating();
  EXPECT_EQ(form->ExplainY, 2);
}

TEST_F(Window, WordSoundFallsBackToSpeech) {
  open();
  FlasherState& f = flasher();
  f.AudioReady = 0;
  EXPECT_EQ(form->PlayWordSound(QStringLiteral("word0001")), 1);  // no sound card: silent
  EXPECT_TRUE(t.speech->spoken.isEmpty());
  f.AudioReady = 1;
  f.SoundFilesReady = 0;  // no recorded sounds: speech
  EXPECT_EQ(form->PlayWordSound(QStringLiteral("word0001")), 3);
  EXPECT_EQ(t.speech->spoken, QStringList{"word0001"});
}

// ---- tips ----------------------------------------------------------------------------

class Tips : public ::testing::Test {
 protected:
  void SetUp() override { resetFlasher(); }
  void TearDown() override { resetFlasher(); }
  lexor::test::TempCwd cwd;
};

TEST_F(Tips, CyclingAnEmptyLineAndTheStartUpSetting) {
  QDir().mkpath(cwd.file("doc"));
  // Code page 936 text, one tip a line, one of them empty.
  ASSERT_TRUE(lexor::test::writeBytes(cwd.file("doc/tester.TXT"),
                                      corvex::fixtures::gbk("一\r\n二\r\n\r\n四\r\n五\r\n")));
  TipForm tip;
  EXPECT_TRUE(tip.chkLoadTipsAtStartup->isChecked());
  ASSERT_EQ(tip.tips.size(), 5);
  EXPECT_EQ(tip.lblTipText->text(), QStringLiteral("一"));
  QStringList seen;
  for (int i = 0; i < 6; ++i) {
    tip.cmdNextTip->click();
    seen << tip.lblTipText->text();
  }
  EXPECT_EQ(seen, (QStringList{"二", "", "四", "五", "一", "二"}));
  tip.current = 1;
  tip.btPrev->click();
  EXPECT_EQ(tip.current, 5);
  tip.chkLoadTipsAtStartup->setChecked(false);
  EXPECT_FALSE(ShowTipsAtStartup());
  // Switched off: not shown at start; from the menu it opens and switches it on.
  TipForm atStart;
  EXPECT_EQ(atStart.tag, QStringLiteral("fail"));
  flasher().TipFromMenu = -1;
  TipForm fromMenu;
  EXPECT_TRUE(fromMenu.tag.isEmpty());
  EXPECT_TRUE(ShowTipsAtStartup());
}

// The file is decoded whole and then split: each tip must be what its own
// line decodes to, also where a bad or cut-off character meets a line end.
TEST_F(Tips, EachTipIsItsLineDecoded) {
  const std::string cases[] = {
      "\xd2\xbb\r\n\xb6\xfe\n",          // whole characters, both line ends
      "a\xd2\r\nb\xd2\nc\xd2",            // a lead byte cut off by a line end or the end
      "\xff\xfe\x81\r\n\xd2\xbb\n\x80x",  // bytes that are no character beside good lines
      "\r\n\n\r\r\n",                    // empty lines and a lone carriage return
  };
  QDir().mkpath(cwd.file("doc"));
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    ASSERT_TRUE(lexor::test::writeBytes(cwd.file("doc/tester.TXT"), bytes));
    std::string_view body = bytes;
    if (body.ends_with('\n')) body.remove_suffix(1);
    QStringList expected;
    for (std::size_t start = 0;;) {
      const std::size_t end = std::min(body.find('\n', start), body.size());
      std::string_view line = body.substr(start, end - start);
      if (line.ends_with('\r')) line.remove_suffix(1);
      expected << lexor::fromGbk(line);
      if (end == body.size()) break;
      start = end + 1;
    }
    TipForm tip;
    EXPECT_EQ(tip.tips, expected);
  }
}

TEST_F(Tips, AMissingFileExplainsItself) {
  TipForm tip;
  EXPECT_TRUE(tip.tips.isEmpty());
  EXPECT_TRUE(tip.lblTipText->text().startsWith(QStringLiteral("doc\\tester.TXT 文件未找到？\r\n\r\n使用记事本")));
  tip.cmdNextTip->click();  // nothing visible happens
  EXPECT_TRUE(tip.lblTipText->text().startsWith(QStringLiteral("doc\\tester.TXT")));
}

}  // namespace
}  // namespace tidelex
