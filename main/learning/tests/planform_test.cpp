/*
 * Checks the group-planning dialog, the group-size dialog, the review-range dialog and the print
 * commands against a generated book and its page-flag file. PlanTest writes a 161-word book and
 * its page tags before each planForm is built. Each check then reads what the form shows, or what
 * btOk_Click and btRestore_Click leave in globals(), the user settings and the page file. These
 * tests share state through globals() and the user settings, so every loop resets the fields it
 * checks before it acts.
 */
#include "pageformfixture.h"

#include "main/learning/grouppageform.h"
#include "main/learning/learningcommands.h"
#include "main/learning/planform.h"
#include "main/learning/printmodeform.h"
#include "main/learning/rangeform.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/shellforms.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain::test {
namespace {

class PlanTest : public PageFormTest {
 protected:
  // 23 pages: 161 words.
  void book23(std::vector<PageTag> p = {}) {
    // 161 words at 7 a page give 23 pages, the last holding 7 as well (22 * 7 = 154, words 154 to
    // 160).
    makeBook(161);
    // Tags a caller passes replace the default pages(23, 7) set, so tests can mark learned days or
    // states first.
    if (p.empty()) p = pages(23, 7);
    writePages(p);
  }
};

// With 5 pages a group, the 23 pages make 5 groups, the last only pages 20 to 22: 21 words, so the
// preview holds 21 words and 3 blank lines.
TEST_F(PlanTest, GroupsOfTheBookAndTheirRanges) {
  auto p = pages(23, 7);
  // Turns a calendar date into the 16-bit day number a page tag stores.
  const auto day = [](int y, int m, int d) { return static_cast<std::uint16_t>(lexor::dayNumber(QDate(y, m, d))); };
  // Pages 0 to 4 fill group 1, so it reads as all learned, and its latest day is 2003-1-14 (10 +
  // 4).
  for (int i = 0; i < 5; ++i) p[i].learnDay = day(2003, 1, 10 + i);
  // Page 11 lies in group 3 (pages 10 to 14) and makes it partly learned, with that page's day as
  // its latest.
  p[11].learnDay = day(2003, 1, 26);
  book23(p);
  planForm plan;
  EXPECT_EQ(plan.lbGroup->text(), QStringLiteral("本书共23页,分成5组，每组5页,请选一组进行初记"));
  ASSERT_EQ(plan.lsGroup->count(), 5);
  EXPECT_EQ(plan.lsGroup->item(0)->text(), QStringLiteral("第1组    都学过      最晚初记日期： 2003-1-14"));
  EXPECT_EQ(plan.lsGroup->item(2)->text(), QStringLiteral("第3组    部分学过    最晚初记日期： 2003-1-26"));
  EXPECT_EQ(plan.lsGroup->item(4)->text(), QStringLiteral("第5组    没学过"));
  plan.lsGroup->setCurrentRow(4);
  EXPECT_EQ(plan.lbCurGroup->text(), QStringLiteral("第5组包含以下21个单词"));
  ASSERT_EQ(plan.lsPreview->count(), 24);  // an empty line after each page
  EXPECT_EQ(plan.lsPreview->item(0)->text(), QStringLiteral("word0140"));
  EXPECT_EQ(plan.lsPreview->item(7)->text(), QString());
  EXPECT_EQ(plan.lsPreview->item(8)->text(), QStringLiteral("word0147"));
  struct Case {
    int group;
    const char* groups;
    int first, last;
    const char* message;
  } cases[] = {
      {3, "2", 15, 22, nullptr},
      {4, "1", 20, 22, nullptr},
      {0, "1", 0, 4, nullptr},
      {1, "2.4", 5, 14, nullptr},
      {0, "0", -1, -1, "组数应该是大于0的。"},
      {0, "-2", -1, -1, "组数应该是大于0的。"},
      {3, "3", -1, -1, "从4组往后一共只有2组单词了"},
  };
  for (const auto& c : cases) {
    // Reset to -1 so that a refused case cannot pass on pages left by the case before it.
    globals().GroupFirstPage = -1;
    globals().GroupLastPage = -1;
    lexor::test::testServices().messages->shown.clear();
    plan.lsGroup->setCurrentRow(c.group);
    plan.teGroups->setText(QString::fromLatin1(c.groups));
    plan.btOk_Click();
    EXPECT_EQ(globals().GroupFirstPage, c.first) << c.group << " " << c.groups;
    EXPECT_EQ(globals().GroupLastPage, c.last) << c.group << " " << c.groups;
    if (c.message) {
      EXPECT_EQ(messagesShown(), QStringList{QString::fromUtf8(c.message)});
    } else {
      // Only an accepted choice stores the chosen row under the book's "PlanCurGroup" key.
      EXPECT_EQ(GetUserSetting(QStringLiteral("1b0PlanCurGroup"), QString()), QString::number(c.group));
    }
  }
  // The refused "3" leaves 2 in the box, the number of groups from the fourth on.
  EXPECT_EQ(plan.teGroups->text(), QStringLiteral("2"));
}

// All pages but the last are marked learned, so group 5 (pages 20 to 22) holds two learned pages
// and one untouched one.
TEST_F(PlanTest, RestoringTheLastGroupTouchesOnlyItsPages) {
  auto p = pages(23, 21);
  for (auto& t : p) {
    if (&t == &p.back()) break;
    t.state = corvex::PageLearned;
    t.learnDay = 37600;
    t.reviews = 2;
    t.reviewDays = {37601, 37605, 0, 0, 0, 0, 0};
  }
  book23(p);
  {
    planForm plan;
    plan.lsGroup->setCurrentRow(4);
    plan.btRestore_Click();
    EXPECT_EQ(plan.lsGroup->item(4)->text(), QStringLiteral("第5组    没学过"));
    // Rejecting the dialog does not undo the restore: the file read below already shows it.
    plan.reject();
  }
  std::vector<PageTag> expected = p;
  // Only the restored group's three pages return to a default tag; pages 0 to 19 keep their
  // learned days and reviews.
  for (int i = 20; i < 23; ++i) expected[i] = PageTag{};
  const int n = corvex::vcGetBookPageNumAndOpenPageFile("1b0");
  ASSERT_EQ(n, 23);
  std::vector<PageTag> read(24);
  ASSERT_EQ(corvex::vcReadPageTagThenCloseIt(read), 0);
  EXPECT_EQ(read, expected);
}

// Row 3 of 5 is kept. A remembered row past the end ("9") or one that is not a number falls back
// to row 0. A size of 0 or -4 gives the same 5 groups as a size of 5, and a size of 10 gives 3
// groups (23 pages).
TEST_F(PlanTest, RememberedGroupAndBrokenGroupSizes) {
  book23();
  struct Case {
    const char* remembered;
    const char* size;
    int row;
    int groups;
  } cases[] = {{"3", "5", 3, 5}, {"9", "5", 0, 5}, {"2", "0", 2, 5}, {"1", "10", 1, 3}, {"x", "-4", 0, 5}};
  for (const auto& c : cases) {
    SaveUserSetting(QStringLiteral("1b0PlanCurGroup"), QString::fromLatin1(c.remembered));
    SaveUserSetting(QStringLiteral("1b0GroupPageNum"), QString::fromLatin1(c.size));
    planForm plan;
    EXPECT_EQ(plan.lsGroup->count(), c.groups) << c.size;
    EXPECT_EQ(plan.lsGroup->currentRow(), c.row) << c.remembered;
    // The start-group label numbers groups from 1, so it shows the row plus one.
    EXPECT_EQ(plan.lbStartGroupNo->text(), QString::number(c.row + 1));
  }
}

// A 10-byte file holds no whole records, so the open fails: the form shows the error and lists no
// groups. Restore, OK and close then change nothing, neither the globals nor the file's bytes.
TEST_F(PlanTest, AFailedPageFileOpenShowsTheErrorAndChoosesNothing) {
  makeBook(161);
  QFile pag(prog.path("tester.ile/1b0.pag"));
  ASSERT_TRUE(pag.open(QIODevice::WriteOnly));
  pag.write("0123456789");  // not whole records
  pag.close();
  planForm plan;
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("页标志文件打开错误.")});
  EXPECT_EQ(plan.lsGroup->count(), 0);
  plan.btRestore_Click();
  plan.btOk_Click();
  plan.reject();
  EXPECT_EQ(globals().GroupFirstPage, -1);
  QFile again(prog.path("tester.ile/1b0.pag"));
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), QByteArray("0123456789"));
}

// Row 3 is group 4, pages 15 to 19. Page 16 was already being learned, so it keeps its day 37000
// and is not counted, which leaves 4 newly learned pages marked with today. Page 20, outside the
// group, keeps its state.
TEST_F(PlanTest, GroupLearningMarksTheGroupsPagesThatAreNotLearned) {
  auto p = pages(23, 2);
  p[16].state = corvex::PageBeingLearned;
  p[16].learnDay = 37000;
  book23(p);
  registerLearningCommands();
  // The queued handler plays the modal planForm that the command opens, choosing group 4 and
  // pressing OK.
  lexor::test::testServices().dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& plan = static_cast<planForm&>(d);
    plan.lsGroup->setCurrentRow(3);
    plan.btOk_Click();
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(runAreaCommand(QStringLiteral("GroupNewWords")));
  PageForm* f = pageFormSlot().data();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(globals().CurPage, 15);
  EXPECT_EQ(globals().NewLearnedPages, 4);  // page 16 was being learned already
  for (int page = 15; page <= 19; ++page) EXPECT_EQ(state(page), corvex::PageBeingLearned) << page;
  EXPECT_EQ(toPageTag(globals().PageTags[16]).learnDay, 37000);
  EXPECT_EQ(toPageTag(globals().PageTags[17]).learnDay, today());
  EXPECT_EQ(state(20), 1);
  EXPECT_EQ(f->statusText(4), QStringLiteral("新学了 4 页"));
  // Closes and deletes the page form and drops the registered commands so later tests start
  // without them.
  f->ReturnToMain();
  delete pageFormSlot().data();
  clearAreaCommands();
}

// The command opens the size dialog for GroupPageBookId, fills its box from PagesPerGroup, and
// stores the value typed under that book's "GroupPageNum" key.
TEST_F(PlanTest, BookDialogOpensTheGroupSizeDialogForTheSelectedBook) {
  registerLearningCommands();
  ASSERT_TRUE(hasAreaCommand(QStringLiteral("GroupPageForm")));
  globals().GroupPageBookId = QStringLiteral("3b2");
  globals().PagesPerGroup = 4;
  QString tag;
  lexor::test::testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
    auto& form = static_cast<GroupPageForm&>(d);
    tag = form.tag();
    EXPECT_EQ(form.teGroupPage->text(), QStringLiteral("4"));
    form.teGroupPage->setText(QStringLiteral("9"));
    form.btOk_Click();
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(runAreaCommand(QStringLiteral("GroupPageForm")));
  EXPECT_EQ(lexor::test::testServices().dialogs->execed, QStringList{QStringLiteral("GroupPageForm")});
  EXPECT_EQ(tag, QStringLiteral("3b2"));
  EXPECT_EQ(GetUserSetting(QStringLiteral("3b2GroupPageNum"), QString()), QStringLiteral("9"));
  clearAreaCommands();
}

// Only one handler is queued, so the print-mode dialog is played and the word-print dialog that
// follows is rejected, which sets PrintCancelled.
TEST_F(PlanTest, MainWindowPrintCommandsOpenThePrintDialogs) {
  registerLearningCommands();
  globals().PrintMode = -1;
  lexor::test::testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
    auto& form = static_cast<PrintModeForm&>(d);
    form.opCommon->setChecked(true);
    form.btOk->click();
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(runAreaCommand(QStringLiteral("PrintModeForm")));
  EXPECT_EQ(globals().PrintMode, 0);
  globals().PrintCancelled = 0;
  EXPECT_TRUE(runAreaCommand(QStringLiteral("PrintWordForm")));  // rejected by the script: a cancel
  EXPECT_NE(globals().PrintCancelled, 0);
  EXPECT_EQ(lexor::test::testServices().dialogs->execed,
            (QStringList{QStringLiteral("PrintModeForm"), QStringLiteral("PrintWordForm")}));
  clearAreaCommands();
}

// A fractional entry keeps its whole part ("2.5" stores 2). Zero, negative values, text and a
// number too large for the field are refused with a message and store nothing.
TEST_F(PlanTest, GroupSizeDialog) {
  globals().PagesPerGroup = 5;
  struct Case {
    const char* typed;
    int stored;  // -1: refused
  } cases[] = {{"7", 7}, {"2.5", 2}, {"0", -1}, {"-3", -1}, {"abc", -1}, {"99999999999", -1}};
  for (const auto& c : cases) {
    lexor::test::testServices().messages->shown.clear();
    GroupPageForm dialog;
    dialog.setTag(QStringLiteral("1b0"));
    EXPECT_EQ(dialog.teGroupPage->text(), QString::number(globals().PagesPerGroup));
    dialog.teGroupPage->setText(QString::fromLatin1(c.typed));
    dialog.btOk_Click();
    if (c.stored < 0) {
      EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("您设置的数字不对。")}) << c.typed;
    } else {
      EXPECT_EQ(globals().PagesPerGroup, c.stored);
      EXPECT_EQ(GetUserSetting(QStringLiteral("1b0GroupPageNum"), QString()), QString::number(c.stored));
    }
  }
}

class RangeTest : public PageFormTest {};

// Pages hold 7 words and a list of 23 has 7, 7, 7 and 2, so 3 pages give 21 words. From page 2, 2
// pages remain (7 + 2 = 9 words). From page 1, a stored 9 is lowered to the 3 pages left (16
// words). Typed halves round to even: 2.5 gives 2 pages and 3.5 gives 4.
TEST_F(RangeTest, PagesAndWordsChosen) {
  struct Case {
    const char* name;
    int listPages, listWords, curPage, groupFirst, groupLast;
    const char* stored;  // "ReviewRange"
    bool boxChecked;     // as the dialog opens
    const char* offered;
    const char* typed;   // nullptr: OK as it opens
    int pages, words;
    const char* storedAfter;
  } cases[] = {
      {"23 words, 4 pages typed", 4, 23, 0, -1, -1, "4", false, "4", "4", 4, 23, "4"},
      {"23 words, 3 pages typed", 4, 23, 0, -1, -1, "4", false, "4", "3", 3, 21, "3"},
      {"2 pages left: box checked", 4, 23, 2, -1, -1, "4", true, "", nullptr, 2, 9, "4"},
      {"3 pages left: count lowered", 4, 23, 1, -1, -1, "9", false, "3", nullptr, 3, 16, "3"},
      {"half goes to even: 2.5", 10, 70, 0, -1, -1, "4", false, "4", "2.5", 2, 14, "2"},
      {"half goes to even: 3.5", 10, 70, 0, -1, -1, "4", false, "4", "3.5", 4, 28, "4"},
      {"group, 3 pages left: checked", 15, 30, 12, 10, 14, "4", true, "", nullptr, 3, 16, "4"},
  };
  for (const auto& c : cases) {
    auto& g = globals();
    g.ListPageCount = c.listPages;
    g.ListWordCount = c.listWords;
    g.CurPage = c.curPage;
    // The first word position follows the current page at 7 words a page.
    g.PageFirstPos = c.curPage * 7;
    g.GroupFirstPage = c.groupFirst;
    g.GroupLastPage = c.groupLast;
    g.RangeCancelled = 0;
    SaveUserSetting(QStringLiteral("ReviewRange"), QString::fromLatin1(c.stored));
    RangeForm dialog;
    EXPECT_EQ(dialog.ckAll->isChecked(), c.boxChecked) << c.name;
    EXPECT_EQ(dialog.teTotal->isEnabled(), !c.boxChecked) << c.name;
    EXPECT_EQ(dialog.teTotal->text(), QString::fromLatin1(c.offered)) << c.name;
    if (c.typed) dialog.teTotal->setText(QString::fromLatin1(c.typed));
    dialog.btOk_Click();
    EXPECT_EQ(g.RangeCancelled, 0) << c.name;
    EXPECT_EQ(g.RangePageCount, c.pages) << c.name;
    EXPECT_EQ(g.RangeWordCount, c.words) << c.name;
    // The words left start equal to the words chosen.
    EXPECT_EQ(g.RangeWordsLeft, c.words) << c.name;
    EXPECT_EQ(GetUserSetting(QStringLiteral("ReviewRange"), QString()), QString::fromLatin1(c.storedAfter)) << c.name;
  }
}

// Counts of 0 or less, text, and more pages than the list's 10 show the message and keep the old
// counts. Cancel and the window's close both set RangeCancelled to -1 and leave the counts alone.
TEST_F(RangeTest, BadCountsKeepTheDialogAndEveryCloseCancels) {
  auto& g = globals();
  g.ListPageCount = 10;
  g.ListWordCount = 70;
  g.CurPage = 0;
  g.RangePageCount = 77;
  g.RangeWordCount = 88;
  for (const char* typed : {"0", "-1", "abc", "11"}) {
    lexor::test::testServices().messages->shown.clear();
    RangeForm dialog;
    dialog.teTotal->setText(QString::fromLatin1(typed));
    dialog.btOk_Click();
    EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("页数不合理，请重新输入!")}) << typed;
    EXPECT_EQ(g.RangePageCount, 77);
  }
  struct Close {
    const char* name;
    std::function<void(RangeForm&)> how;
  } closes[] = {
      {"cancel button", [](RangeForm& d) { d.btCancel->click(); }},
      {"close box", [](RangeForm& d) {
         // Shown first so that close() acts on a visible window and goes through its close
         // handling.
         d.show();
         d.close();
       }},
  };
  for (const auto& c : closes) {
    g.RangeCancelled = 0;
    RangeForm dialog;
    c.how(dialog);
    EXPECT_EQ(g.RangeCancelled, -1) << c.name;
    EXPECT_EQ(g.RangePageCount, 77) << c.name;
    EXPECT_EQ(g.RangeWordCount, 88) << c.name;
  }
}

}  // namespace
}  // namespace lexmain::test
