// The date dialog on page files with a fixed today: its rows byte for byte,
// the duplicate rules of its add actions, OK's page list and its refusals.
#include "selectorfixture.h"

#include "selector/selectordateform.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace lexsel::test {
namespace {

// Adds to the shared fixture a way to open the date dialog the way the entry does, and a reader
// for a list's rows.
class SelectorDateTest : public SelectorTest {
 protected:
  // Opens the book's library as the entry does, then loads the dialog.
  std::unique_ptr<CSelectorDateRangeForm> open(const char* id = "1b0") {
    selectorState().SelBookFile = QString::fromLatin1(id);
    // The form loads its lists in its constructor, so SelBookFile and the open library must be in
    // place before it is made.
    EXPECT_GT(corvex::vcOpenBookLib(id), 0);
    return std::make_unique<CSelectorDateRangeForm>();
  }
  static QStringList rows(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
};

// Today is 12-05-2002, so the page learned yesterday (L) and never reviewed has missed its first
// review. The 11-20 page was reviewed once on 11-21. The book's 32 words give it five pages, the
// last of them not learned.
TEST_F(SelectorDateTest, RowsOfTheThreeSourceLists) {
  const int L = today - 1;  // yesterday, never reviewed: missed
  std::vector<PageTag> pages{learnedPage(L), learnedPage(L), learnedPage(today), learnedPage(day(2002, 11, 20), {day(2002, 11, 21)}),
                             PageTag{}};
  book("1b0", 5 * 7 - 3, pages);
  auto form = open();
  ASSERT_EQ(selectorState().SelDialogReady, 1);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("澄心记2003  今日：12-05-2002"));
  EXPECT_EQ(form->pnYear->text(), QStringLiteral(" 2002年"));
  EXPECT_EQ(form->pnMonth->text(), QStringLiteral(" 12月"));
  // Only December's learn days appear as month rows: two pages on 12-04 and one on 12-05. The
  // 11-20 page is not in this month.
  EXPECT_EQ(rows(form->lsSrcDate), (QStringList{QStringLiteral("12-04-2002     002 pages      0"),
                                                QStringLiteral("12-05-2002     001 pages      0")}));
  // Only today's page, whose first review falls on its learn day, is recommended.
  EXPECT_EQ(rows(form->lsRecommend), QStringList{QStringLiteral("12-05-2002     001 pages      0")});
  EXPECT_EQ(form->lbTotalRecommend->text(), QStringLiteral("共 1 页"));
  // The 11-20 page did its first review a day late, on 11-21. Its second review therefore moves
  // from 11-21 to 11-22. The missing total is 2 + 1 = 3 pages.
  EXPECT_EQ(rows(form->lsMissing),
            (QStringList{QStringLiteral("12-04-2002     002 pages     本该在12-04-2002进行的第1次复习"),
                         QStringLiteral("11-20-2002     001 pages     本该在11-22-2002进行的第2次复习")}));
  EXPECT_EQ(form->lbTotalMissing->text(), QStringLiteral("共 3 页"));
  EXPECT_EQ(form->pnSelectedPages->text(), QStringLiteral("共要复习0页"));

  // The first month row is previewed at load: its words and review days.
  EXPECT_EQ(form->frPreviewDate->title(), QStringLiteral("对于在 12-04-2002 初记的内容："));
  EXPECT_EQ(form->lbThisDay->text(), QStringLiteral("在这一天您初记了以下 2 页单词"));
  // The two pages learned on 12-04 show as 7 words, a blank row, then 7 more words, so row 14
  // holds word0013, the last word of page 1.
  ASSERT_EQ(form->lsPreview->count(), 15);
  EXPECT_EQ(form->lsPreview->item(7)->text(), QString());
  EXPECT_EQ(form->lsPreview->item(14)->text(), QStringLiteral("word0013"));
  EXPECT_EQ(form->lbForgetDay[0]->text(), QStringLiteral("1. 12-04-2002"));
  // The seventh review day is the learn day plus 100: 12-04-2002 + 100 days = 03-14-2003.
  EXPECT_EQ(form->lbForgetDay[6]->text(), QStringLiteral("7. 03-14-2003"));

  // The page reviewed once, a day late: label 1 green, the rest dark red and
  // moved by that day.
  form->lsMissing->setCurrentRow(1);
  // The chosen row is the 11-20 page. Its first label shows the day the review was actually done,
  // not the day it was planned.
  EXPECT_EQ(form->lbForgetDay[0]->text(), QStringLiteral("1. 11-21-2002"));
  EXPECT_EQ(form->lbForgetDay[0]->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
  EXPECT_EQ(form->lbForgetDay[1]->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
  EXPECT_EQ(form->lbForgetDay[1]->text(), QStringLiteral("2. 11-22-2002"));
}

TEST_F(SelectorDateTest, DuplicateRulesOfTheAddActions) {
  // The month rows are 12-04 (row 0, two pages) and 12-05 (row 1, one page). The recommended list
  // holds only 12-05.
  book("1b0", 3 * 7, {learnedPage(today), learnedPage(today - 1), learnedPage(today - 1)});
  auto form = open();
  // Month row of today, then the same date from the recommended list: one row.
  form->lsSrcDate->clearSelection();
  form->lsSrcDate->item(1)->setSelected(true);
  form->btAdd_Click();
  form->lsRecommend->item(0)->setSelected(true);
  form->btAddRecommend_Click();
  EXPECT_EQ(rows(form->lsDestDate), QStringList{QStringLiteral("12-05-2002     001 pages      0")});
  form->lsRecommend->setCurrentRow(0);
  // A double click adds the row again, and the date already chosen is refused with a message.
  form->lsRecommend_DblClick();
  EXPECT_EQ(messages(), QStringList{QStringLiteral("您已经选过这个日期了.")});
  // A missed date added, then its month row: one row, the month row's text.
  form->btAddAllMissing_Click();
  form->lsSrcDate->clearSelection();
  form->lsSrcDate->item(0)->setSelected(true);
  form->btAdd_Click();
  // The chosen rows keep date order, whatever order they were added in. 2 + 1 = 3 pages are
  // chosen.
  EXPECT_EQ(rows(form->lsDestDate), (QStringList{QStringLiteral("12-04-2002     002 pages      0"),
                                                 QStringLiteral("12-05-2002     001 pages      0")}));
  EXPECT_EQ(form->pnSelectedPages->text(), QStringLiteral("共要复习3页"));
  // Adding from a list with nothing selected says what to do.
  form->lsMissing->clearSelection();
  form->btAddMissing_Click();
  EXPECT_EQ(messages().last(),
            QStringLiteral("您应该先在列表框里选中一些项，然后才能将这些选中的项添加到要复习的内容中去"));
  // Removing rows until none is left.
  form->lsDestDate->setCurrentRow(0);
  // Removing at row 0 twice clears both rows, and the page total goes back to 0.
  form->btRemove_Click();
  form->btRemove_Click();
  EXPECT_EQ(form->lsDestDate->count(), 0);
  EXPECT_EQ(form->pnSelectedPages->text(), QStringLiteral("共要复习0页"));
}

// With today at 2003-01-20, all seven learned pages are missed. The list puts "01-05-2003" first
// because it orders by the row text, not by date.
TEST_F(SelectorDateTest, OkGroupsThePagesByDateInTheListsTextOrder) {
  const int jan = day(2003, 1, 5), dec = day(2002, 12, 20), nov = day(2002, 11, 2);
  services().clock->setDay(day(2003, 1, 20));
  book("1b0", 8 * 7, {learnedPage(dec), learnedPage(jan), learnedPage(nov), learnedPage(jan), learnedPage(nov),
                      learnedPage(nov), learnedPage(nov), PageTag{}});
  onDialog<CSelectorDateRangeForm>([](CSelectorDateRangeForm& f) {
    // OK with nothing chosen shows the help text as a warning, which is the one message checked
    // below.
    f.btOk_Click();  // nothing chosen yet
    f.btAddAllMissing_Click();
    EXPECT_EQ(f.lsDestDate->item(0)->text().left(10), QStringLiteral("01-05-2003"));
    f.btOk_Click();
    return int(QDialog::Accepted);
  });
  std::vector<std::int32_t> out;
  EXPECT_EQ(SelectDateRange(QStringLiteral("1b0"), 0, 0, 0, out), 7);
  // The pages go out grouped by row in the list's order: January's pages 1 and 3, then November's
  // pages 2, 4, 5 and 6, then December's page 0. The page that was not learned is left out.
  EXPECT_EQ(out, (std::vector<std::int32_t>{1, 3, 2, 4, 5, 6, 0}));
  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages()[0], dateHelpText(QStringLiteral("我今天要练习的单词")));
  EXPECT_EQ(services().messages->shown[0].icon, lexor::MsgIcon::Warning);
}

TEST_F(SelectorDateTest, PracticeAllTakesEveryLearnedPage) {
  // Every page with p % 3 == 1 stays unlearned, which leaves 40 learned pages spread over seven
  // learn days.
  std::vector<PageTag> pages(60);
  for (int p = 0; p < 60; ++p)
    if (p % 3 != 1) pages[static_cast<std::size_t>(p)] = learnedPage(day(2002, 10, 1) + p % 7);
  book("1b0", 60 * 7, pages);
  onDialog<CSelectorDateRangeForm>([](CSelectorDateRangeForm& f) {
    f.btReviewAll_Click();
    EXPECT_TRUE(f.frToday->isHidden());
    return int(QDialog::Accepted);
  });
  std::vector<std::int32_t> out;
  ASSERT_EQ(SelectDateRange(QStringLiteral("1b0"), 0, 0, 0, out), 40);
  for (std::size_t k = 1; k < 40; ++k) EXPECT_LT(out[k - 1], out[k]);
  // Page 1 is not learned, so the second page returned is page 2.
  EXPECT_EQ(out[1], 2);
}

TEST_F(SelectorDateTest, AThousandPagesOnOneDateAreAllReturned) {
  std::vector<PageTag> pages(1001, learnedPage(today));
  pages[1000] = PageTag{};
  book("1b0", 1001 * 7, pages);
  onDialog<CSelectorDateRangeForm>([](CSelectorDateRangeForm& f) {
    // A count of 1000 is printed with all four of its digits, wider than the three shown in "001".
    EXPECT_EQ(f.lsRecommend->item(0)->text(), QStringLiteral("12-05-2002     1000 pages      0"));
    f.btAddAllRecommend_Click();
    EXPECT_EQ(f.pnSelectedPages->text(), QStringLiteral("共要复习1000页"));
    f.btOk_Click();
    return int(QDialog::Accepted);
  });
  std::vector<std::int32_t> out;
  ASSERT_EQ(SelectDateRange(QStringLiteral("1b0"), 0, 0, 0, out), 1000);
  // All 1000 pages are returned, up to page 999. The unlearned page 1000 is not among them.
  EXPECT_EQ(out.back(), 999);
}

TEST_F(SelectorDateTest, NothingLearnedEndsTheLoad) {
  book("1b0", 14, {PageTag{}, PageTag{}});
  // With no page learned the load stops before any dialog, and the output vector keeps its earlier
  // content.
  std::vector<std::int32_t> out{4};
  EXPECT_EQ(SelectDateRange(QStringLiteral("1b0"), 0, 0, 0, out), 0);
  EXPECT_EQ(out, std::vector<std::int32_t>{4});
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("本书在《澄心记》中没有学习记录")));
  EXPECT_TRUE(services().dialogs->execed.isEmpty());
}

TEST_F(SelectorDateTest, MonthAndYearArrows) {
  services().clock->setDay(day(2002, 1, 10));
  // Today is in January 2002, which has no learn days. The pages were learned on 2002-02-28 and
  // 2002-12-31.
  book("1b0", 14, {learnedPage(day(2002, 2, 29 - 1)), learnedPage(day(2002, 12, 31))});
  auto form = open();
  EXPECT_EQ(form->lsSrcDate->count(), 0);
  form->UdYear_DownClick();  // 2002 is the floor
  EXPECT_EQ(form->shownYear(), 2002);
  // Going down from January wraps to December of the same year, not the year before.
  form->udMonth_DownClick();  // January down: December of the same year
  EXPECT_EQ(form->shownMonth(), 12);
  EXPECT_EQ(form->shownYear(), 2002);
  EXPECT_EQ(rows(form->lsSrcDate), QStringList{QStringLiteral("12-31-2002     001 pages      0")});
  // Going up twice from December gives January and then February of 2002, so the year does not
  // change when the month wraps.
  form->udMonth_UpClick();
  form->udMonth_UpClick();
  EXPECT_EQ(form->pnMonth->text(), QStringLiteral(" 2月"));
  EXPECT_EQ(rows(form->lsSrcDate), QStringList{QStringLiteral("02-28-2002     001 pages      0")});
  form->UdYear_UpClick();
  EXPECT_EQ(form->pnYear->text(), QStringLiteral(" 2003年"));
  EXPECT_EQ(form->lsSrcDate->count(), 0);
}

TEST_F(SelectorDateTest, HelpOpensItsPlaceInTheHelpPage) {
  book("1b0", 14, {learnedPage(today)});
  auto form = open();
  form->btHelp_Click();
  ASSERT_EQ(services().opener->opened.size(), 1);
  // The link is matched only at its end, since the start depends on the program folder.
  EXPECT_TRUE(services().opener->opened[0].endsWith(QStringLiteral("doc/lexor2003help.htm#SelectDateHelp")))
      << services().opener->opened[0].toStdString();
}

TEST_F(SelectorDateTest, CancelLeavesThePagesAlone) {
  book("1b0", 14, {learnedPage(today)});
  onDialog<CSelectorDateRangeForm>([](CSelectorDateRangeForm& f) {
    f.btCancel_Click();
    return int(QDialog::Rejected);
  });
  // A cancel leaves the output as it was and clears the page tags and the book index that the
  // dialog loaded.
  std::vector<std::int32_t> out{8, 9};
  EXPECT_EQ(SelectDateRange(QStringLiteral("1b0"), 0, 0, 0, out), 0);
  EXPECT_EQ(out, (std::vector<std::int32_t>{8, 9}));
  EXPECT_EQ(selectorState().SelCancelled, -1);
  EXPECT_TRUE(selectorState().SelPageTags.empty());
  EXPECT_TRUE(selectorState().SelBookIndex.empty());
}

}  // namespace
}  // namespace lexsel::test
