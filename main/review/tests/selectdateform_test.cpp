// The review-date dialog over page-file fixtures with today fixed at
// 15 March 2003: its lists byte for byte, navigation, preview, the chosen set
// and every way the dialog ends.
#include "reviewdatesfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace lexmain::test {
namespace {

// Tests `SelectDateForm` over books built by the fixture, with today fixed. Loading fills three
// lists: dates learned in the shown month, recommended dates and missed reviews. A line shows a
// date, its page count padded to three digits, and the fewest reviews on those pages or the missed
// review. Choosing dates moves lines into `lsDestDate` and updates `ReviewPageCount`. OK, Review
// all and Recommend append today to the chosen pages that are due and fill `ReviewPages` with
// `ReviewCancelled` at 0, while the failure paths tested here leave -1 and the file untouched.
// `texts` collects a list's lines for whole-list comparison.
QStringList texts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

class SelectDateTest : public ReviewDatesTest {
 protected:
  // 7 pages, the last of 3 words. 03-05-2003 (A): pages 0-2 with 1, 2 and 3
  // reviews (page 2 due today, 0 and 1 late); page 3 learned today; page 4
  // not learned; 02-20-2003: pages 5-6, never reviewed.
  int A = day(2003, 3, 5), F = day(2003, 2, 20);
  // Page 2 has reviews at A, A+1 and A+4, so its fourth falls at A+10, today. Page 0's second was
  // due at A+1 and page 1's third at A+4, so both are late.
  void standardBook() {
    makeBook({learnedPage(A, {A}), learnedPage(A, {A, A + 1}), learnedPage(A, {A, A + 1, A + 4}),
              learnedPage(today()), PageTag{}, learnedPage(F), learnedPage(F)},
             4);
  }
};

TEST_F(SelectDateTest, LoadBuildsTheThreeListsByteForByte) {
  standardBook();
  SelectDateForm& f = open();
  ASSERT_EQ(globals().FormLoadOk, 1);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("澄心记2003  今日：03-15-2003"));
  EXPECT_EQ(f.pnYear->text(), QStringLiteral(" 2003年"));
  EXPECT_EQ(f.pnMonth->text(), QStringLiteral(" 3月"));
  EXPECT_EQ(f.pnSelectedPages->text(), QStringLiteral("共要复习0页"));
  // The A line shows 1, the fewest reviews on its three pages. F falls in the previous month, so
  // it is absent here.
  EXPECT_EQ(texts(f.lsSrcDate),
            (QStringList{"03-05-2003     003 pages      1", "03-15-2003     001 pages      0"}));
  EXPECT_EQ(texts(f.lsRecommend),
            (QStringList{"03-05-2003     003 pages      1", "03-15-2003     001 pages      0"}));
  // A whole date's pages are counted: 3 for A plus 1 for today gives 4.
  EXPECT_EQ(f.lbTotalRecommend->text(), QStringLiteral("共 4 页"));
  // Each missed line names the first missed review. For A that is page 0's second review, due at
  // A+1; for F it is the first, due on F itself. Together 3+2=5 pages.
  EXPECT_EQ(texts(f.lsMissing), (QStringList{QStringLiteral("03-05-2003     003 pages     本该在03-06-2003进行的第2次复习"),
                                             QStringLiteral("02-20-2003     002 pages     本该在02-20-2003进行的第1次复习")}));
  EXPECT_EQ(f.lbTotalMissing->text(), QStringLiteral("共 5 页"));
  // Opening chooses nothing and leaves the review unconfirmed.
  EXPECT_EQ(globals().ReviewPageCount, 0);
  EXPECT_EQ(globals().ReviewCancelled, -1);

  // The month list's first date is previewed: three blocks of seven words, and
  // the days of its least-reviewed page (page 0): one done, six planned.
  EXPECT_EQ(f.frPreviewDate->title(), QStringLiteral("对于在 03-05-2003 初记的内容："));
  EXPECT_EQ(f.lbThisDay->text(), QStringLiteral("在这一天您初记了以下 3 页单词"));
  // 23 is three pages of seven words plus two blank lines between the blocks; item 7 is the first
  // gap.
  ASSERT_EQ(f.lsPreview->count(), 23);
  EXPECT_EQ(f.lsPreview->item(0)->text(), QStringLiteral("word0000"));
  EXPECT_EQ(f.lsPreview->item(7)->text(), QString());
  EXPECT_EQ(f.lsPreview->item(22)->text(), QStringLiteral("word0020"));
  // The days are A plus 0, 1, 4, 10, 30, 60 and 100. Done reviews are green, and the first pending
  // one is dark red.
  const char* days[7] = {"1. 03-05-2003", "2. 03-06-2003", "3. 03-09-2003", "4. 03-15-2003",
                         "5. 04-04-2003", "6. 05-04-2003", "7. 06-13-2003"};
  for (int j = 0; j < 7; ++j) EXPECT_EQ(f.lbForgetDay[j]->text(), QString::fromLatin1(days[j]));
  EXPECT_EQ(f.lbForgetDay[0]->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
  EXPECT_EQ(f.lbForgetDay[1]->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
}

TEST_F(SelectDateTest, PreviewBlinksHelpOpensAndThePreviewListOnlyTalks) {
  standardBook();
  globals().AppPath = prog.root();
  SelectDateForm& f = open();
  // A blink is four ticks and ends with the caption dark red.
  const auto caption = [&f] { return f.frPreviewDate->palette().color(QPalette::WindowText); };
  f.timerBlink->start();
  f.timerBlink_Timer();
  // The caption leaves dark red on the first tick and returns on the second. After the fourth tick
  // the timer has stopped.
  EXPECT_NE(caption(), QColor(0x80, 0, 0));
  f.timerBlink_Timer();
  EXPECT_EQ(caption(), QColor(0x80, 0, 0));
  f.timerBlink_Timer();
  f.timerBlink_Timer();
  EXPECT_EQ(caption(), QColor(0x80, 0, 0));
  EXPECT_FALSE(f.timerBlink->isActive());
  // A new preview starts a blink; a text that is not a date reads nothing.
  f.PreviewDate(QStringLiteral("03-15-2003"), 1);
  EXPECT_TRUE(f.timerBlink->isActive());
  EXPECT_EQ(f.lbForgetDays->text(), QStringLiteral("    您应该在以下的遗忘临界日复习这些单词："));
  // A text that is not a valid date clears both the preview list and the forget-day labels.
  f.PreviewDate(QStringLiteral("13-45-2003"), 0);  // not a date: nothing read
  EXPECT_EQ(f.lsPreview->count(), 0);
  EXPECT_TRUE(f.lbForgetDay[0]->text().isEmpty());

  f.lsSrcDate->setCurrentRow(0);
  const QString title = f.frPreviewDate->title();
  // A click on the preview list only shows a message; the current preview is kept.
  emit f.lsPreview->itemClicked(nullptr);
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("在这个列表框就是给您看看而已，点它没什么用。")});
  EXPECT_EQ(f.frPreviewDate->title(), title);

  // Help opens the help page's anchor, under the `AppPath` set above, through the opener service.
  f.btHelp->click();
  ASSERT_EQ(lexor::test::testServices().opener->opened.size(), 1);
  EXPECT_TRUE(lexor::test::testServices().opener->opened[0].endsWith(
      QStringLiteral("/doc/lexor2003help.htm#SelectDateHelp")));
  EXPECT_TRUE(f.lsSrcDate->count() > 0);  // the dialog stays as it was
}

TEST_F(SelectDateTest, SevenReviewsDoneAreCongratulated) {
  const int L = day(2003, 1, 1);
  makeBook({learnedPage(L, {L, L + 1, L + 4, L + 10, L + 30, L + 60, L + 70}), learnedPage(L + 1)});
  SelectDateForm& f = open();
  // Two steps back from today's month reach the month of L.
  f.udMonthDown->click();
  f.udMonthDown->click();  // January
  EXPECT_EQ(texts(f.lsSrcDate), (QStringList{"01-01-2003     001 pages      7", "01-02-2003     001 pages      0"}));
  EXPECT_EQ(f.lbForgetDays->text(), QStringLiteral("    恭喜，7 次复习已经全部完成。"));
  // With every review done, the seventh label shows the recorded day, L+70, instead of the planned
  // L+100, coloured as done.
  EXPECT_EQ(f.lbForgetDay[6]->text(), QStringLiteral("7. 03-12-2003"));
  EXPECT_EQ(f.lbForgetDay[6]->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
  f.lsSrcDate->setCurrentRow(1);
  EXPECT_EQ(f.lbForgetDays->text(), QStringLiteral("    您应该在以下的遗忘临界日复习这些单词："));
}

TEST_F(SelectDateTest, MonthAndYearNavigation) {
  standardBook();
  SelectDateForm& f = open();
  f.udMonthDown->click();
  EXPECT_EQ(f.pnMonth->text(), QStringLiteral(" 2月"));
  EXPECT_EQ(texts(f.lsSrcDate), QStringList{"02-20-2003     002 pages      0"});
  // The date with the book's short last page: 7 words, a gap, 3 words.
  ASSERT_EQ(f.lsPreview->count(), 11);
  EXPECT_EQ(f.lsPreview->item(10)->text(), QStringLiteral("word0044"));
  EXPECT_EQ(f.lbForgetDay[0]->text(), QStringLiteral("1. 02-20-2003"));
  f.UdYearDown->click();
  EXPECT_EQ(f.pnYear->text(), QStringLiteral(" 2002年"));
  EXPECT_TRUE(texts(f.lsSrcDate).isEmpty());
  // The year does not go below this one, and the month wraps from 12 to 1 without changing the
  // year.
  f.UdYearDown->click();  // the floor
  EXPECT_EQ(f.shownYear(), 2002);
  for (int i = 0; i < 10; ++i) f.udMonthUp->click();
  EXPECT_EQ(f.shownMonth(), 12);
  f.udMonthUp->click();
  EXPECT_EQ(f.shownMonth(), 1);
  EXPECT_EQ(f.pnYear->text(), QStringLiteral(" 2002年"));  // the month never carries into the year
  f.UdYearUp->click();
  EXPECT_EQ(f.pnYear->text(), QStringLiteral(" 2003年"));
}

TEST_F(SelectDateTest, OkRecordsTheChosenDatesInListOrderAndRewritesThePageFile) {
  standardBook();
  SelectDateForm& f = open();
  f.lsMissing->setCurrentRow(1);
  // A missed line is converted to the month-list format when added.
  f.lsMissing_DblClick();               // 02-20-2003, converted
  f.lsSrcDate->setCurrentRow(0);
  f.lsSrcDate->item(0)->setSelected(true);
  f.btAdd_Click();                      // 03-05-2003
  f.lsMissing->setCurrentRow(0);
  // The same date is detected even though it was picked from a different list, so only a warning
  // is shown.
  f.lsMissing_DblClick();               // the same date again: warned
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("您已经选过这个日期了.")});
  EXPECT_EQ(texts(f.lsDestDate),
            (QStringList{"02-20-2003     002 pages      0", "03-05-2003     003 pages      1"}));
  EXPECT_EQ(f.pnSelectedPages->text(), QStringLiteral("共要复习5页"));
  EXPECT_EQ(globals().ReviewPageCount, 5);

  f.btOk->click();
  auto& g = globals();
  EXPECT_EQ(g.ReviewCancelled, 0);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // Pages follow the order of `lsDestDate`, F's pages before A's, and page order within each date.
  EXPECT_EQ(g.ReviewPages, (std::vector<std::int32_t>{5, 6, 0, 1, 2}));
  EXPECT_EQ(g.ReviewPageCount, 5);
  const auto pages = readPages();
  ASSERT_EQ(pages.size(), 8u);
  const int T = today();
  // Each chosen page gets today appended after its earlier review days.
  EXPECT_EQ(pages[0], learnedPage(A, {A, T}));
  EXPECT_EQ(pages[1], learnedPage(A, {A, A + 1, T}));
  EXPECT_EQ(pages[2], learnedPage(A, {A, A + 1, A + 4, T}));
  EXPECT_EQ(pages[3], learnedPage(T));  // not chosen
  EXPECT_EQ(pages[5], learnedPage(F, {T}));
  EXPECT_EQ(pages[6], learnedPage(F, {T}));
}

TEST_F(SelectDateTest, RemoveClearAndAddMessages) {
  standardBook();
  SelectDateForm& f = open();
  f.btAddRecommend_Click();  // nothing selected
  f.btAddMissing_Click();
  f.btAdd_Click();           // silent
  // Both add buttons show the same no-selection message, while plain Add says nothing, so two
  // messages appear.
  EXPECT_EQ(messagesShown().size(), 2);
  EXPECT_EQ(messagesShown()[0],
            QStringLiteral("您应该先在列表框里选中一些项，然后才能将这些选中的项添加到要复习的内容中去"));
  f.btAddAllMissing_Click();
  // A duplicate is found by the line's text, so A is skipped and only today's date is added:
  // 2+3+1=6 pages.
  f.btAddAllRecommend_Click();  // 03-05 already there by its text; 03-15 added
  EXPECT_EQ(texts(f.lsDestDate), (QStringList{"02-20-2003     002 pages      0", "03-05-2003     003 pages      1",
                                              "03-15-2003     001 pages      0"}));
  EXPECT_EQ(f.pnSelectedPages->text(), QStringLiteral("共要复习6页"));
  f.lsDestDate->setCurrentRow(2);
  f.btRemove_Click();
  EXPECT_EQ(f.pnSelectedPages->text(), QStringLiteral("共要复习5页"));
  // After a removal the first line becomes current and is previewed.
  EXPECT_EQ(f.lsDestDate->currentRow(), 0);  // the first item is current and previewed
  EXPECT_EQ(f.frPreviewDate->title(), QStringLiteral("对于在 02-20-2003 初记的内容："));
  f.btClear_Click();
  EXPECT_EQ(f.lsDestDate->count(), 0);
  EXPECT_EQ(f.pnSelectedPages->text(), QStringLiteral("共要复习0页"));
  EXPECT_EQ(globals().ReviewPageCount, 0);
  f.btRemove_Click();  // nothing current: nothing happens
  // OK with an empty choice shows the usage hint and leaves the dialog open, neither accepted nor
  // rejected.
  f.btOk_Click();      // nothing chosen: the dialog stays
  EXPECT_EQ(f.result(), 0);
  EXPECT_EQ(globals().ReviewCancelled, -1);
  EXPECT_TRUE(messagesShown().last().startsWith(QStringLiteral("     看来您还没有学会怎么用本功能。")));
}

TEST_F(SelectDateTest, ReviewAllTakesEveryLearnedPageAndLeavesNotDueTagsAlone) {
  const int T = today();
  std::vector<PageTag> p(10);
  p[2] = learnedPage(T - 1, {T - 1});
  // Page 5's second review falls at T+1, so Review all takes it but leaves its tag as it was.
  p[5] = learnedPage(T, {T});  // review 2 is planned for tomorrow
  p[7] = learnedPage(T - 20);
  makeBook(p);
  const std::string before = pageFileBytes();
  open().btReviewAll_Click();
  auto& g = globals();
  EXPECT_EQ(g.ReviewCancelled, 0);
  EXPECT_EQ(g.ReviewPageCount, 3);
  EXPECT_EQ(g.ReviewPages, (std::vector<std::int32_t>{2, 5, 7}));
  const auto pages = readPages();
  ASSERT_EQ(pages.size(), 11u);
  EXPECT_EQ(pages[5], p[5]);
  EXPECT_EQ(pages[2], learnedPage(T - 1, {T - 1, T}));
  // Page 2's second review, due at T, and page 7's first, long overdue, get T appended. The file
  // keeps its size but not its bytes.
  EXPECT_EQ(pages[7], learnedPage(T - 20, {T}));
  EXPECT_NE(pageFileBytes(), before);
  EXPECT_EQ(pageFileBytes().size(), before.size());
}

TEST_F(SelectDateTest, RecommendWithNothingDueCancelsAndWritesNothing) {
  const int T = today();
  // Page 0's third review falls at T+2, so nothing is recommended or missed.
  makeBook({learnedPage(T - 2, {T - 2, T - 1}), PageTag{}});
  const std::string before = pageFileBytes();
  SelectDateForm& f = open();
  EXPECT_EQ(f.lsRecommend->count() + f.lsMissing->count(), 0);
  f.btRecommend_Click();
  EXPECT_EQ(globals().ReviewCancelled, -1);
  EXPECT_EQ(f.result(), QDialog::Rejected);
  ASSERT_EQ(messagesShown().size(), 1);
  EXPECT_TRUE(messagesShown()[0].startsWith(QStringLiteral("     按照学习计划，今天没有什么内容是要复习的。")));
  EXPECT_EQ(pageFileBytes(), before);
}

TEST_F(SelectDateTest, RecommendTakesADateInBothListsOnce) {
  standardBook();
  SelectDateForm& f = open();
  f.btRecommend_Click();
  auto& g = globals();
  EXPECT_EQ(g.ReviewCancelled, 0);
  // 02-20 (missed), 03-05 (due and missed), 03-15 (due): six pages, none twice.
  EXPECT_EQ(g.ReviewPages, (std::vector<std::int32_t>{5, 6, 0, 1, 2, 3}));
  EXPECT_EQ(g.ReviewPageCount, 6);
}

TEST_F(SelectDateTest, OnlyAConfirmedOkStartsAReview) {
  standardBook();
  const std::string before = pageFileBytes();
  // Preset to 0 to show that opening the dialog resets it to -1.
  globals().ReviewCancelled = 0;  // left by an earlier confirmed review
  SelectDateForm& f = open();
  f.show();
  f.lsSrcDate->setCurrentRow(0);
  f.lsSrcDate_DblClick();
  // Enter presses no hidden button.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Enter triggers no default button, so the dialog stays open and unconfirmed.
  QApplication::sendEvent(&f, &enter);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(globals().ReviewCancelled, -1);
  // The close box is a cancel.
  f.close();
  EXPECT_EQ(globals().ReviewCancelled, -1);
  EXPECT_EQ(pageFileBytes(), before);
}

TEST_F(SelectDateTest, AFailedWriteIsReportedAndStartsNoReview) {
  standardBook();
  SelectDateForm& f = open();
  // The page file's name now belongs to a folder: the save cannot replace it.
  const QString pag = prog.path(QStringLiteral("tester.ile/1b0.pag"));
  ASSERT_TRUE(QFile::remove(pag));
  // A folder at the page file's path makes the save fail, so the dialog is rejected with the write
  // error.
  ASSERT_TRUE(QDir().mkpath(pag + QStringLiteral("/keep")));
  f.btReviewAll_Click();
  EXPECT_EQ(globals().ReviewCancelled, -1);
  EXPECT_EQ(f.result(), QDialog::Rejected);
  ASSERT_EQ(messagesShown().size(), 1);
  EXPECT_EQ(messagesShown()[0], QStringLiteral("学习记录文件写错误，这次复习没有记录下来，所以不能开始复习。"));
}

TEST_F(SelectDateTest, ADateOfMoreThan999Pages) {
  const int T = today();
  makeBook(std::vector<PageTag>(1001, learnedPage(T - 1, {T - 1})));
  SelectDateForm& f = open();
  // The count field grows past three digits instead of being cut.
  EXPECT_EQ(texts(f.lsSrcDate), QStringList{"03-14-2003     1001 pages      1"});
  f.lsSrcDate->setCurrentRow(0);
  f.lsSrcDate_DblClick();
  EXPECT_EQ(f.pnSelectedPages->text(), QStringLiteral("共要复习1001页"));
  f.btOk_Click();
  ASSERT_EQ(globals().ReviewCancelled, 0);
  EXPECT_EQ(globals().ReviewPageCount, 1001);
  ASSERT_EQ(globals().ReviewPages.size(), 1001u);
  EXPECT_EQ(globals().ReviewPages.back(), 1000);
}

TEST_F(SelectDateTest, LoadFailuresEndTheLoad) {
  makeBook({PageTag{}, PageTag{}});
  // A book with no learned page fails to load and says so.
  open();
  EXPECT_EQ(globals().FormLoadOk, 0);
  EXPECT_EQ(messagesShown(),
            QStringList{QStringLiteral("没有您的学习记录，说明您还没有学过本书。您应该先“初记”了本书，才能复习。")});
  // The fixture's form is discarded so that `open` builds a fresh one for a book with no index
  // file.
  form.reset();
  globals().CurBookFile = QStringLiteral("nobook");
  open();
  EXPECT_EQ(globals().FormLoadOk, 0);
  EXPECT_EQ(messagesShown().last(), QStringLiteral("本书的索引文件打开错误."));
}

}  // namespace
}  // namespace lexmain::test
