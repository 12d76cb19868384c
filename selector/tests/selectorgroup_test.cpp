// The group dialog: rows byte for byte, previews, the too-many-groups
// correction, and a page file that cannot be read.
#include "selectorfixture.h"

#include "selector/selectorgroupform.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace lexsel::test {
namespace {

TEST(SelectorLogic, GroupsOfABook) {
  struct Case {
    int pages, perGroup, group, asked, start, end;
  } cases[] = {
      {16, 5, 3, 1, 15, 15},  // the fourth group holds one page
      {16, 5, 2, 2, 10, 15},
      {16, 5, 0, 0, 0, 4},   // 0 groups asked: one
      {16, 5, 1, -2, 5, 9},  // below 0 too
      {16, 0, 0, 1, 0, 4},   // a stored size below 1 counts as 5
  };
  for (const Case& c : cases) {
    // 16 pages in groups of 5 make four groups: pages 0–4, 5–9, 10–14 and 15. Asking for two
    // groups from group 2 takes pages 10 to 15. Asking for 0 or fewer takes one group, and a group
    // size below 1 becomes 5.
    const GroupChoice g = chooseGroups(groupLayout(c.pages, c.perGroup), c.group, c.asked);
    EXPECT_FALSE(g.tooMany);
    EXPECT_EQ(g.startPage, c.start) << c.group << "+" << c.asked;
    EXPECT_EQ(g.endPage, c.end) << c.group << "+" << c.asked;
  }
  EXPECT_EQ(groupLayout(16, -3).perGroup, 5);
  const GroupLayout ten = groupLayout(50, 5);
  // 50 pages make ten groups, so only groups 8 and 9 are left from group 8. The message counts
  // groups from 1 and says 9.
  const GroupChoice tooMany = chooseGroups(ten, 8, 3);
  EXPECT_TRUE(tooMany.tooMany);
  EXPECT_EQ(tooMany.remaining, 2);
  EXPECT_EQ(tooManyGroupsMessage(8, 2), QStringLiteral("从9组往后一共只有2组单词了"));
  // A preview never runs past the words the book has.
  const WordSpan s = groupPreviewSpan(groupLayout(16, 5), 0, 20);
  EXPECT_EQ(s.last, 19);
}

TEST_F(SelectorTest, GroupRowsTellHowFarEachGroupWasLearned) {
  const int d1 = day(2002, 12, 5), d0 = day(2002, 11, 20);
  std::vector<PageTag> pages(16);
  // Group 1 (pages 0 to 4) is fully learned, and page 3 sets its latest learn day to d1.
  for (int p = 0; p < 5; ++p) pages[static_cast<std::size_t>(p)] = learnedPage(p == 3 ? d1 : d0);
  // Pages 5 to 8 are learned on d0+5 to d0+8 and page 9 is not. So group 2 is partly learned, with
  // a latest learn day of d0+8, which is 11-28. Dates are written without zero padding.
  for (int p = 5; p < 9; ++p) pages[static_cast<std::size_t>(p)] = learnedPage(d0 + p);
  pages[15] = learnedPage(d1);
  book("1b0", 16 * 7 - 3, pages);
  selectorState().SelBookFile = QStringLiteral("1b0");
  CSelectorGroupRangeForm form;
  ASSERT_EQ(selectorState().SelDialogReady, 1);
  ASSERT_EQ(form.lsGroup->count(), 4);
  EXPECT_EQ(form.lsGroup->item(0)->text(), QStringLiteral("第1组    都学过      最晚初记日期： 2002-12-5"));
  EXPECT_EQ(form.lsGroup->item(1)->text(), QStringLiteral("第2组    部分学过    最晚初记日期： 2002-11-28"));
  EXPECT_EQ(form.lsGroup->item(2)->text(), QStringLiteral("第3组    没学过"));
  EXPECT_EQ(form.lsGroup->item(3)->text(), QStringLiteral("第4组    都学过      最晚初记日期： 2002-12-5"));
  EXPECT_EQ(form.lbGroup->text(), QStringLiteral("本书共16页,分成4组，每组5页,请选一组或几组进行学习"));
  EXPECT_TRUE(selectorState().SelPageTags.empty());
}

TEST_F(SelectorTest, GroupPreviewAndCorrection) {
  book("1b0", 100);
  set(QStringLiteral("1b0PlanCurGroup"), QStringLiteral("2"));
  selectorState().SelBookFile = QStringLiteral("1b0");
  ASSERT_GT(corvex::vcOpenBookLib("1b0"), 0);  // the entry's part
  CSelectorGroupRangeForm form;
  ASSERT_EQ(form.lsGroup->currentRow(), 2);
  // Group 3 is pages 10 to 14, which is words 70 to 99 of the 100, 30 in all.
  EXPECT_EQ(form.lbCurGroup->text(), QStringLiteral("第3组包含以下30个单词"));
  EXPECT_EQ(form.lbStartGroupNo->text(), QStringLiteral("3"));
  ASSERT_EQ(form.lsPreview->count(), 34);
  EXPECT_EQ(form.lsPreview->item(0)->text(), QStringLiteral("word0070"));
  // The 34 preview rows are the 30 words plus a blank row between each two of the five pages.
  for (int row : {7, 15, 23, 31}) EXPECT_EQ(form.lsPreview->item(row)->text(), QString()) << row;
  EXPECT_EQ(form.lsPreview->item(33)->text(), QStringLiteral("word0099"));

  form.lsGroup->setCurrentRow(1);
  form.teGroups->setText(QStringLiteral("3"));
  // From group 2 asking for 3, only groups 2 and 3 are left. The first OK is refused and corrects
  // the field to 2, and the second OK is accepted with pages 5 to 14.
  form.btOk_Click();
  EXPECT_EQ(messages(), QStringList{QStringLiteral("从2组往后一共只有2组单词了")});
  EXPECT_EQ(form.teGroups->text(), QStringLiteral("2"));
  form.btOk_Click();
  EXPECT_EQ(selectorState().SelStartPage, 5);
  EXPECT_EQ(selectorState().SelEndPage, 14);
}

TEST_F(SelectorTest, GroupDialogStartsAtTheFirstGroupWhenThePlanIsBeyondTheBook) {
  book("1b0", 100);
  set(QStringLiteral("1b0PlanCurGroup"), QStringLiteral("7"));
  set(QStringLiteral("1b0GroupPageNum"), QStringLiteral("0"));
  selectorState().SelBookFile = QStringLiteral("1b0");
  CSelectorGroupRangeForm form;
  EXPECT_EQ(form.lsGroup->currentRow(), 0);
  // Plan group 7 is beyond the 3 groups that 100 words make, so row 0 is chosen.
  EXPECT_EQ(form.lsGroup->count(), 3);  // 0 pages a group count as 5
}

TEST_F(SelectorTest, NotebookGroupsArePlainRows) {
  prog->makeBook("note2", numberedWords(10));
  // The notebook's index and library are moved into the user folder before the form is made.
  QFile::rename(prog->bookFolder() + QStringLiteral("/note2"), prog->userFolder() + QStringLiteral("/note2"));
  QFile::rename(prog->bookFolder() + QStringLiteral("/note2.lib"), prog->userFolder() + QStringLiteral("/note2.lib"));
  corvex::vcSetReviewNoteBookFlag(-1);
  selectorState().SelBookFile = QStringLiteral("note2");
  selectorState().SelNotebookMode = -1;
  CSelectorGroupRangeForm form;
  ASSERT_EQ(form.lsGroup->count(), 1);
  // In notebook mode a row shows only its group number, without any learning status.
  EXPECT_EQ(form.lsGroup->item(0)->text(), QStringLiteral("第1组"));
  EXPECT_EQ(selectorState().SelPageFileCount, 2);
}

TEST_F(SelectorTest, GroupDialogWithUnreadableRecordsSaysSo) {
  struct Case {
    const char* what;
    bool index;
    QByteArray pages;
    const char* message;
  } cases[] = {
      {"no index", false, QByteArray(), "本书的索引文件打开错误."},
      {"page file of broken records", true, QByteArray(25, 'x'), "学习记录文件读错误."},
  };
  for (const Case& c : cases) {
    // Shown messages are cleared at the start of each case, so messages() holds only this case's
    // text.
    services().messages->shown.clear();
    QFile::remove(prog->bookFolder() + QStringLiteral("/1b0"));
    if (c.index) book("1b0", 20);
    QFile pag(prog->userFolder() + QStringLiteral("/1b0.pag"));
    // The no-index case writes no page file. The other case writes 25 bytes of 'x' as the page
    // file.
    if (!c.pages.isEmpty() && pag.open(QIODevice::WriteOnly)) {
      pag.write(c.pages);
      pag.close();
    }
    corvex::vcOpenBookLib("1b0");
    int first = -9, last = -9;
    // Here the library is opened before the call. The call returns 0 with a warning, and no dialog
    // runs.
    EXPECT_EQ(SelectGroupRange(QStringLiteral("1b0"), 0, -1, 0, first, last), 0) << c.what;
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.message)}) << c.what;
    EXPECT_EQ(services().messages->shown.back().icon, lexor::MsgIcon::Warning);
    EXPECT_EQ(first, -9);
    EXPECT_TRUE(services().dialogs->execed.isEmpty());
  }
}

}  // namespace
}  // namespace lexsel::test
