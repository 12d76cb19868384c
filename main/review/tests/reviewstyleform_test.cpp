// The review style dialog, the interval dialog and the road from the style
// to the recorded review.
#include "main/review/reviewdatecommands.h"
#include "main/review/reviewstyleform.h"
#include "main/review/userintervalform.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "reviewdatesfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain::test {
namespace {

// Tests the review style dialog and the interval dialog, then drives `OpenReviewDates` from a
// scripted style choice to the page file it rewrites. `setting` reads a user setting with a marker
// default, so an absent key can be told apart from any stored text. The style dialog reads
// `ReviewStyle` when built and saves on each radio click. The interval dialog checks all six boxes
// before it stores anything. `pickStyle` queues a handler for the next dialog that is executed.
QString setting(const char* key) { return GetUserSetting(QString::fromLatin1(key), QStringLiteral("<none>")); }

using StyleTest = ReviewDatesTest;

TEST_F(StyleTest, StyleIsReadAtLoadAndWrittenOnEveryClick) {
  {
    ReviewStyleForm f;
    // With no saved setting, style 2 is checked, and building the dialog writes nothing.
    EXPECT_TRUE(f.rbReviewStyle[2]->isChecked());
    EXPECT_EQ(f.lbHelp->text(),
              QStringLiteral("    3. 让计算机按照学习计划自动选出正处于遗忘临界日的单词，以及那些以前漏复习的单词来进行复习。"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("澄心记 2003"));
    EXPECT_EQ(setting("ReviewStyle"), QStringLiteral("<none>"));
  }
  // A stored value with a leading space still parses as style 1.
  SaveUserSetting(QStringLiteral("ReviewStyle"), QStringLiteral(" 1"));
  {
    ReviewStyleForm f;
    EXPECT_TRUE(f.rbReviewStyle[1]->isChecked());
    EXPECT_EQ(f.chosenStyle(), 1);
    EXPECT_TRUE(f.lbHelp->text().startsWith(QStringLiteral("    2. 您需要告诉计算机")));
    f.rbReviewStyle[0]->click();
    EXPECT_EQ(setting("ReviewStyle"), QStringLiteral(" 0"));
    // The click already saved style 0, and Cancel does not undo it.
    f.btCancel->click();  // cancelled, but the click is remembered
  }
  EXPECT_EQ(setting("ReviewStyle"), QStringLiteral(" 0"));
  SaveUserSetting(QStringLiteral("ReviewStyle"), QStringLiteral("7"));
  ReviewStyleForm f;
  // A stored style outside 0 to 2 falls back to 2, and loading leaves the default interval table
  // in `Intervals`.
  EXPECT_EQ(f.chosenStyle(), 2);
  EXPECT_EQ(globals().Intervals, (std::array<std::int32_t, 8>{0, 1, 4, 10, 30, 60, 100, 0}));
}

TEST_F(StyleTest, OwnIntervalsAreCheckedBeforeAnythingIsStored) {
  struct Case {
    std::array<const char*, 6> boxes;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {{"1", "4", "366", "30", "60", "100"}, "第 3 个输入值不合适，应该是小于365大于0的数字。"},
      {{"1", "4", "-1", "30", "60", "100"}, "第 3 个输入值不合适，应该是小于365大于0的数字。"},
      {{"1", "4", "abc", "30", "60", "100"}, "第 3 个输入值不合适，应该是小于365大于0的数字。"},
      {{"1", "4", "", "30", "60", "100"}, "第 3 个输入值不合适，应该是小于365大于0的数字。"},
      {{"1", "4", "4", "30", "60", "100"}, "复习的日期间隔应该递增。"},
      {{" 2 ", "5", "12", "30", "70", "120"}, nullptr},
  };
  for (const Case& c : cases) {
    auto& g = globals();
    // The globals and the message log are shared across iterations, so each case resets them
    // before building a new dialog.
    g.Intervals = {0, 1, 4, 10, 30, 60, 100, 0};
    g.UseDefaultIntervals = -1;
    lexor::test::testServices().messages->shown.clear();
    UserIntervalForm f;
    // In default mode the boxes are disabled; clicking the second option enables them for own
    // intervals.
    EXPECT_TRUE(f.opMode[0]->isChecked());
    EXPECT_FALSE(f.teInterval[0]->isEnabled());
    f.opMode[1]->click();
    for (int j = 0; j < 6; ++j) f.teInterval[j]->setText(QString::fromUtf8(c.boxes[j]));
    // The first case fails on 366, over the bound; -1, abc and an empty box fail the same range
    // check. The fifth case fails because 4 does not exceed the 4 before it.
    f.btOk->click();
    if (c.message) {
      EXPECT_EQ(messagesShown(), QStringList{QString::fromUtf8(c.message)});
      // A rejected entry stores neither the mode nor any box, and the dialog is not accepted.
      EXPECT_EQ(setting("DefaultInterval"), QStringLiteral("<none>"));
      EXPECT_EQ(setting("UserInterval3"), QStringLiteral("<none>"));
      EXPECT_EQ(f.result(), 0);
    } else {
      EXPECT_TRUE(messagesShown().isEmpty());
      // Spaces around a box are trimmed. The six values fill `Intervals[1..6]`, while entries 0
      // and 7 stay 0.
      EXPECT_EQ(setting("UserInterval1"), QStringLiteral("2"));
      EXPECT_EQ(setting("UserInterval6"), QStringLiteral("120"));
      EXPECT_EQ(setting("DefaultInterval"), QStringLiteral("0"));
      EXPECT_EQ(g.UseDefaultIntervals, 0);
      EXPECT_EQ(g.Intervals, (std::array<std::int32_t, 8>{0, 2, 5, 12, 30, 70, 120, 0}));
      EXPECT_EQ(f.result(), QDialog::Accepted);
    }
  }
}

TEST_F(StyleTest, DefaultModeUsesTheDefaultTableLastLoaded) {
  auto& g = globals();
  g.DefaultIntervals = {0, 1, 3, 10, 30, 70, 120, 0};  // the roots' window loaded last
  g.UserIntervals = {0, 2, 5, 12, 30, 70, 120, 0};
  g.UseDefaultIntervals = 0;
  UserIntervalForm f;
  // `UseDefaultIntervals` of 0 opens in own mode, with the boxes filled from `UserIntervals` and
  // padded with a leading space.
  EXPECT_TRUE(f.opMode[1]->isChecked());
  EXPECT_EQ(f.teInterval[0]->text(), QStringLiteral(" 2"));
  f.teInterval[0]->setText(QStringLiteral("9"));
  // Switching modes refills the boxes from `DefaultIntervals`, so the typed 9 is discarded.
  f.opMode[0]->click();  // switching refills the boxes
  EXPECT_EQ(f.teInterval[1]->text(), QStringLiteral(" 3"));
  f.btOk->click();
  EXPECT_EQ(setting("DefaultInterval"), QStringLiteral("1"));
  EXPECT_NE(g.UseDefaultIntervals, 0);
  EXPECT_EQ(g.Intervals, (std::array<std::int32_t, 8>{0, 1, 3, 10, 30, 70, 120, 0}));
}

// Scripts the style dialog to pick a style and continue.
void pickStyle(int style) {
  // Each handler answers one executed dialog; with none queued the dialog ends unaccepted, which
  // is how the first call below is cancelled.
  lexor::test::testServices().dialogs->dialogHandlers.push_back([style](QDialog& d) {
    auto& f = dynamic_cast<ReviewStyleForm&>(d);
    f.rbReviewStyle[style]->click();
    return static_cast<int>(QDialog::Accepted);
  });
}

TEST_F(StyleTest, TheRoadFromTheStyleToTheRecordedReview) {
  registerReviewDateCommands();
  EXPECT_TRUE(hasAreaCommand(QStringLiteral("ReviewDates")));
  // The commands are cleared after the check, and the rest of the test calls `OpenReviewDates`
  // directly.
  clearAreaCommands();

  const int T = today();
  // Page 0's third review falls at (T-2)+4 = T+2, so it is not due today. Page 1's second review
  // falls at (T-1)+1 = T.
  makeBook({learnedPage(T - 2, {T - 2, T - 1}), learnedPage(T - 1, {T - 1}), PageTag{}});
  const std::string before = pageFileBytes();
  auto& g = globals();

  // Cancelling the style dialog: no date dialog at all.
  EXPECT_FALSE(OpenReviewDates());
  EXPECT_EQ(lexor::test::testServices().dialogs->execed, QStringList{"ReviewStyleForm"});

  // Own dates, the date dialog closed without OK.
  pickStyle(1);
  // Style 1 opens the date dialog. With no handler queued it closes without OK, so nothing is
  // recorded and the file keeps its bytes.
  EXPECT_FALSE(OpenReviewDates());
  EXPECT_EQ(g.ReviewCancelled, -1);
  EXPECT_EQ(pageFileBytes(), before);

  // The schedule's choice: page 1 is due today, page 0 is not.
  pickStyle(2);
  OpenReviewDates();
  EXPECT_EQ(g.ReviewCancelled, 0);
  EXPECT_EQ(g.ReviewPages, std::vector<std::int32_t>{1});
  EXPECT_EQ(readPages()[1], learnedPage(T - 1, {T - 1, T}));
  EXPECT_EQ(readPages()[0], learnedPage(T - 2, {T - 2, T - 1}));

  // A page reviewed today stays due for the rest of the day; tomorrow nothing
  // is: a message, no review, nothing written.
  pickStyle(2);
  OpenReviewDates();
  EXPECT_EQ(g.ReviewPages, std::vector<std::int32_t>{1});
  EXPECT_EQ(readPages()[1], learnedPage(T - 1, {T - 1, T}));
  // On day T+1, page 1's third review falls at (T-1)+4 = T+3 and page 0's at T+2, so nothing is
  // due.
  lexor::test::testServices().clock->setDay(T + 1);
  const std::string after = pageFileBytes();
  lexor::test::testServices().messages->shown.clear();
  pickStyle(2);
  EXPECT_FALSE(OpenReviewDates());
  EXPECT_EQ(g.ReviewCancelled, -1);
  EXPECT_EQ(messagesShown().size(), 1);
  EXPECT_EQ(pageFileBytes(), after);
}

}  // namespace
}  // namespace lexmain::test
