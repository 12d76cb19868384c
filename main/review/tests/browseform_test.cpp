// The timed-browsing window over a review list: the hand-over from the
// review window, keys, the spell box, the card boxes, notes and settings.
// Speech is replaced by a recorder whose sounds end when the test says.
#include "reviewfixture.h"

#include "main/learning/tests/cardboxdrops.h"
#include "main/learning/tests/statuspanels.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/cardboxpanel.h"
#include "main/learning/rangeform.h"
#include "main/learning/usernotes.h"
#include "main/learning/worddetailpanel.h"
#include "main/review/browseform.h"
#include "main/review/reviewcommands.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

namespace lexmain::test {
namespace {

// Each test builds its book, a review of pages 1 then 0, and the review window. It then creates
// its own BrowseForm over that review, with speech captured into spoken.
class BrowseTest : public ReviewTest {
 protected:
  // A review of 14 words (list 7..13, 0..6) with a range of `words` from page 0.
  BrowseForm& browse(int words) {
    // Every one of the 14 words starts at degree 1, which the degree checks below start from.
    makeBook(14, std::vector<int>(14, 1));
    reviewPages({1, 0});
    open();
    auto& g = globals();
    // BrowseForm reads its source, first position and word count from these globals, so they must
    // be set before it is created.
    g.WordListSource = QStringLiteral("Review");
    g.PageFirstPos = 0;
    g.RangeWordCount = words;
    b = std::make_unique<BrowseForm>();
    // Words are recorded instead of spoken; the test ends each sound itself through speechDone.
    b->speaker = [this](const QString& w) { spoken << w; };
    return *b;
  }
  void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent e(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(b.get(), &e);
  }
  void TearDown() override {
    // The browse form goes first, while the review fixture it was built on still exists.
    b.reset();
    ReviewTest::TearDown();
  }
  std::unique_ptr<BrowseForm> b;
  QStringList spoken;
};

TEST_F(BrowseTest, OpensOnTheRangeAndShowsTheFirstWordAfterTheStartStep) {
  SaveUserSetting(QStringLiteral("ReadTimes"), QStringLiteral("2"));
  SaveUserSetting(QStringLiteral("AutoNextLoop"), QStringLiteral("1"));
  BrowseForm& f = browse(7);
  EXPECT_EQ(f.statusText(1), QStringLiteral("已浏览  0 词"));
  EXPECT_EQ(f.statusText(2), QStringLiteral("还有  7 词"));
  EXPECT_EQ(f.statusText(4), QStringLiteral("朗读次数：2 次"));
  EXPECT_TRUE(f.toolButton(QStringLiteral("AutoLoop"))->isChecked());
  // A word lasts three ticks, so the 1333 ms timer matches the 4 s/word default.
  EXPECT_EQ(f.TimerBrowse->interval(), 1333);
  EXPECT_TRUE(f.TimerBrowse->isActive());
  EXPECT_EQ(f.cardBox->pnCardNum[0]->text(), QStringLiteral("1-0")) << "no box file: no cards";
  EXPECT_FALSE(f.cardBox->piCardBox->isHidden());
  EXPECT_TRUE(f.cardBox->pnAllCardBox->isHidden());
  // Degree keys before the first word change nothing.
  press(Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
  EXPECT_EQ(degree(7), 1);
  // Nothing is shown until the start step. It shows the first list entry, word0007, speaks it, and
  // stops the timer while the sound plays.
  f.machine().startStep();
  EXPECT_EQ(f.machine().shownWord(), QStringLiteral("word0007"));
  EXPECT_EQ(spoken, QStringList{QStringLiteral("word0007")});
  EXPECT_FALSE(f.TimerBrowse->isActive());
  EXPECT_EQ(f.pnBrowseDegree->text(), QStringLiteral("1"));
  EXPECT_EQ(f.detail->curWordText(), QStringLiteral("word0007"));
  // With ReadTimes at 2, the first speechDone starts the second reading. Only the second one
  // restarts the timer.
  f.machine().speechDone();
  EXPECT_EQ(spoken.size(), 2);
  f.machine().speechDone();
  EXPECT_TRUE(f.TimerBrowse->isActive());
  // "3" sets degree 3 and Up raises it to 4. The status panel follows the stored degree.
  press(Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
  press(Qt::Key_Up);
  EXPECT_EQ(degree(7), 4);
  EXPECT_EQ(f.pnBrowseDegree->text(), QStringLiteral("4"));
  // The spell box: the word in other letter case is right; digits are degree keys.
  f.teSpell->setFocus();
  f.teSpell->setText(QStringLiteral("WORD0007"));
  f.teSpell_Enter();
  // A right answer clears the box; a wrong one stays in it, selected, for another try.
  EXPECT_TRUE(f.teSpell->text().isEmpty());
  f.teSpell->setText(QStringLiteral("ward"));
  f.teSpell_Enter();
  EXPECT_EQ(f.teSpell->selectedText(), QStringLiteral("ward"));
  // Speed keys, then the settings written at closing only.
  press(Qt::Key_End);
  // End makes browsing slower: 4 s becomes 4.5 s.
  EXPECT_EQ(f.statusText(3), QStringLiteral("浏览速度：4.5 秒/词"));
  // The new interval is not stored yet; it is written only when the form closes.
  EXPECT_EQ(GetUserSetting(QStringLiteral("BrowseInterval"), QStringLiteral("-")), QStringLiteral("-"));
  f.ToolbarBrowse_ButtonMenuClick(QStringLiteral("time3"));
  // Picking a read count from the menu stores it at once, unlike the speed.
  EXPECT_EQ(GetUserSetting(QStringLiteral("ReadTimes"), QString()), QStringLiteral("3"));
  press(Qt::Key_Escape);
  EXPECT_FALSE(f.machine().isOpen());
  // Escape closed the machine and wrote the speed of 4.5 s as 4500 ms.
  EXPECT_EQ(GetUserSetting(QStringLiteral("BrowseInterval"), QString()), QStringLiteral("4500"));
  EXPECT_EQ(GetUserSetting(QStringLiteral("AutoNextLoop"), QString()), QStringLiteral("1"));
}

TEST_F(BrowseTest, EscapeWhileAWordIsSpokenClosesAndTheRestIsNeverPlayed) {
  SaveUserSetting(QStringLiteral("ReadTimes"), QStringLiteral("5"));
  BrowseForm& f = browse(7);
  f.machine().startStep();
  ASSERT_EQ(spoken.size(), 1);
  // Escape lands while the first of the five readings is still playing.
  press(Qt::Key_Escape);
  EXPECT_TRUE(f.isHidden());
  f.machine().speechDone();
  // The sound that ends after the close starts no further reading and no timer.
  EXPECT_EQ(spoken.size(), 1);
  EXPECT_FALSE(f.TimerBrowse->isActive());
  // The close box too stops the repetitions.
  b.reset();
  spoken.clear();
  // A second form over the same globals, without calling browse() again.
  BrowseForm& g = *(b = std::make_unique<BrowseForm>());
  g.speaker = [this](const QString& w) { spoken << w; };
  g.machine().startStep();
  g.close();
  g.machine().speechDone();
  EXPECT_EQ(spoken.size(), 1);
}

TEST_F(BrowseTest, AnEditedNoteOfTheLastWordIsSavedAtClosing) {
  BrowseForm& f = browse(2);
  f.machine().setNoSound(true);
  f.machine().startStep();
  f.detail->teNote->setPlainText(QStringLiteral("first note"));
  f.machine().next();  // the note of the word left is saved at the switch
  EXPECT_EQ(userNotes().find(QStringLiteral("word0007")).value_or(QString()), QStringLiteral("first note"));
  f.detail->teNote->setPlainText(QStringLiteral("last note"));
  f.close();
  // Closing saves the note of the word still shown, here word0008, the second of the two words in
  // range.
  EXPECT_EQ(userNotes().find(QStringLiteral("word0008")).value_or(QString()), QStringLiteral("last note"));
}

TEST_F(BrowseTest, ACardDropKeepsAPauseAndNothingIsStoredBeforeTheFirstWord) {
  // With a card file present, drops store cards; without one the box only shows "-0" counts.
  ASSERT_EQ(corvex::vcCreateCardFile(), 0);
  BrowseForm& f = browse(7);
  // A click before any word is shown stores nothing and shows no message.
  f.cardBox->pnCardBox[2]->onClick();
  EXPECT_EQ(f.cardBox->pnCardNum[2]->text(), QStringLiteral("3-0"));
  EXPECT_TRUE(messagesShown().isEmpty());
  f.machine().setNoSound(true);
  f.machine().startStep();
  // Keypad 0 pauses browsing, and the pause button shows it.
  press(Qt::Key_0, Qt::KeypadModifier, QStringLiteral("0"));
  EXPECT_TRUE(f.machine().paused());
  EXPECT_TRUE(f.toolButton(QStringLiteral("Pause"))->isChecked());
  // The drop stores the shown word. The pause stays on and the timer stays stopped after the drop
  // is handled.
  f.cardBox->pnCardBox[2]->onClick();
  EXPECT_EQ(f.cardBox->pnCardNum[2]->text(), QStringLiteral("3-1"));
  EXPECT_FALSE(f.TimerBrowse->isActive());
  EXPECT_TRUE(f.machine().paused());
  // The same word again asks first; No stores nothing, and the panel stays shown.
  answer(lexor::MsgAnswer::No);
  f.cardBox->pnCardBox[2]->onClick();
  EXPECT_EQ(f.cardBox->pnCardNum[2]->text(), QStringLiteral("3-1"));
  EXPECT_FALSE(f.cardBox->piCardBox->isHidden());
  // Insert ends the pause and the timer starts again.
  press(Qt::Key_Insert);
  EXPECT_TRUE(f.TimerBrowse->isActive());
}

TEST_F(BrowseTest, TheReviewWindowHandsItsRangeOverAndRedrawsAfterwards) {
  registerAreaCommand(QStringLiteral("BrowseForm"), [] { OpenBrowsing(); });
  ASSERT_EQ(corvex::vcCreateCardFile(), 0);
  // 20 words over pages 0..6, 7..13 and 14..19. The review lists page 2, then page 0, then page 1.
  makeBook(20);
  reviewPages({2, 0, 1});
  ReviewForm& f = open();
  ASSERT_TRUE(f.toolButton(QStringLiteral("Browse"))->isEnabled());
  // The review window moves on a page before Browse, so the browse range starts at list place 7.
  key(Qt::Key_PageDown);
  onDialog([](QDialog& d) {
    auto& r = static_cast<RangeForm&>(d);
    r.ckAll->setChecked(false);
    r.teTotal->setText(QStringLiteral("1"));
    r.btOk_Click();
    return int(QDialog::Accepted);
  });
  QString first;
  bool reviewHidden = false;
  onDialog([&](QDialog& d) {
    auto& browse = static_cast<BrowseForm&>(d);
    browse.speaker = [](const QString&) {};
    browse.machine().startStep();
    first = browse.machine().shownWord();
    reviewHidden = f.isHidden();
    // Degree 5 and a card in box 6 are set inside browsing. The review window must show both once
    // it comes back.
    browse.machine().setDegree(5);
    browse.cardBox->pnCardBox[6]->onClick();
    browse.close();
    return int(QDialog::Accepted);
  });
  f.show();
  f.ToolbarReview_ButtonClick(QStringLiteral("Browse"));
  EXPECT_EQ(globals().WordListSource, QStringLiteral("Review"));
  // Shows that the first browsed word comes from where the review window was, not from the start
  // of the list.
  EXPECT_EQ(first, QStringLiteral("word0001"));  // place 7 of the list 14..19, 0..6, 7..13
  EXPECT_TRUE(reviewHidden);
  EXPECT_FALSE(f.isHidden());
  EXPECT_EQ(degree(1), 5);
  EXPECT_EQ(f.pnDegree[0]->text(), QStringLiteral("5"));  // the page drawn again
  EXPECT_EQ(f.cardBox->pnCardNum[6]->text(), QStringLiteral("7-1"));  // and the box the card went into
}

TEST_F(BrowseTest, DroppedWordsAreStoredAsClicksStoreThemInReviewAndTimedBrowsing) {
  // Runs the same check in both windows; each entry gives a name, a builder for the card-box
  // panel, and the drop step.
  expectDropsStoreAsClicks({"review",
                            [this]() -> CardBoxPanel& {
                              makeBook(14, std::vector<int>(14, 1));
                              reviewPages({1, 0});
                              return *open().cardBox;
                            },
                            [this] { drop(); }, true});
  expectDropsStoreAsClicks({"timed browsing",
                            [this]() -> CardBoxPanel& {
                              BrowseForm& f = browse(7);
                              f.machine().setNoSound(true);
                              f.machine().startStep();
                              return *f.cardBox;
                            },
                            [this] {
                              // The browse form is destroyed before the drop check runs.
                              b.reset();
                              drop();
                            },
                            false});
}

// The status panels show their longest texts whole.
TEST_F(BrowseTest, StatusPanelsShowTheirWholeTexts) {
  makeBook(14, std::vector<int>(14, 1));
  reviewPages({1, 0});
  ReviewForm& r = open();
  // cutStatusPanels returns an empty string when every panel shows its text whole. The texts used
  // are the longest ones, such as 550 pages and 3849 words.
  EXPECT_EQ(cutStatusPanels(r, *r.StatusBar1,
                            {QStringLiteral("共550页3849词"), QStringLiteral("第 550 页"), QStringLiteral("还有550页3849词"),
                             QStringLiteral("主范围：0-5 临时：0-5"), QString()}),
            "");
  // The review window is hidden so that it is out of the way of the browse window's checks.
  r.hide();
  BrowseForm& f = browse(7);
  EXPECT_EQ(cutStatusPanels(f, *f.StatusBar1,
                            {QStringLiteral("已浏览 3849 词"), QStringLiteral("还有 3849 词"),
                             QStringLiteral("浏览速度：2.5 秒/词"), QStringLiteral("朗读次数：2 次")}),
            "");
  // The key help line: one separator between its keys, and all of it in view.
  EXPECT_FALSE(f.lbKeyHelp->text().contains(QStringLiteral(",,")));
  // The full key-help text fits within the label's width in its current font.
  EXPECT_LE(f.lbKeyHelp->fontMetrics().horizontalAdvance(f.lbKeyHelp->text()), f.lbKeyHelp->width());
}

}  // namespace
}  // namespace lexmain::test
