/*
 * Checks the page-learning window over a generated book of 7 words a page. Covered are page
 * arithmetic, status texts, the choice of start page, grouped learning, marking a page with
 * today's date, byte-exact tag and page files on return, the save question on close, failed loads,
 * and records that no longer match the book's size. pageBytes and tagBytes build the expected
 * files so they can be compared byte for byte.
 */
#include "pageformfixture.h"
#include "statuspanels.h"

#include "main/shell/cmlexorcommon.h"
#include "platform/files.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>

namespace lexmain::test {
namespace {

// A missing or unreadable file reads as an empty array.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Low byte first: 0x1234 is stored as 0x34 then 0x12.
void put16(QByteArray& b, int at, int v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
}

// The page file as other programs read it: 24 bytes a page, little-endian.
QByteArray pageBytes(const std::vector<PageTag>& pages) {
  // Per 24-byte page: seven review days at 0..13, learn day at 14, bookmark at 16, state at 18,
  // review count at 20, spare at 22.
  QByteArray b(int(pages.size()) * 24, '\0');
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const int at = int(i) * 24;
    for (int d = 0; d < 7; ++d) put16(b, at + 2 * d, pages[i].reviewDays[d]);
    put16(b, at + 14, pages[i].learnDay);
    put16(b, at + 16, pages[i].bookmark);
    put16(b, at + 18, static_cast<std::uint16_t>(pages[i].state));
    put16(b, at + 20, pages[i].reviews);
    put16(b, at + 22, pages[i].spare);
  }
  return b;
}

QByteArray tagBytes(const std::vector<int>& degrees) {
  // A 400-byte head, then 4 bytes a word with the degree in the first byte; 100 words give 800
  // bytes.
  QByteArray b(400 + int(degrees.size()) * 4, '\0');
  for (std::size_t i = 0; i < degrees.size(); ++i) b[400 + int(i) * 4] = char(degrees[i]);
  return b;
}

// 100 words make 14 full pages of 7 plus one of 2, so page 14 starts at word 98.
TEST_F(PageFormTest, HundredWordsMakeFifteenPagesWithTwoRowsOnTheLast) {
  makeBook(100);
  writePages(pages(15, 14));
  PageForm& f = open();
  ASSERT_EQ(globals().FormLoadOk, 1);
  const auto& g = globals();
  EXPECT_EQ(g.BookWordCount, 100);
  EXPECT_EQ(g.BookPageCount, 15);
  EXPECT_EQ(g.CurPage, 14);
  EXPECT_EQ(g.PageFirstPos, 98);
  EXPECT_EQ(g.PageRowCount, 2);
  EXPECT_EQ(f.LastRow, 1);
  EXPECT_EQ(g.ListWordCount, 100);
  EXPECT_EQ(g.StudyMode, 1);
  for (int row = 0; row < 7; ++row) {
    EXPECT_EQ(f.pnDegree[row]->text().isEmpty(), row >= 2) << row;
    EXPECT_EQ(f.pnDegree[row]->isHidden(), row >= 2) << row;
    EXPECT_EQ(g.RowWordPos[row], row < 2 ? positions[98 + row] : -1) << row;
  }
  EXPECT_EQ(f.CurWordText, QStringLiteral("word0098"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("澄心记 2003 - 单词初记 - [测试书]   共 15 页"));
  EXPECT_EQ(f.statusText(1), QStringLiteral("共15页"));
  EXPECT_EQ(f.hsPage->minimum(), 0);
  EXPECT_EQ(f.hsPage->maximum(), 14);
  EXPECT_EQ(f.hsPage->pageStep(), 10);
  // Keys and clicks on the empty rows change nothing.
  f.SetRowDegree(3, 4);
  f.DegreeUp(6);
  f.DegreeUp(7);
  f.piWord_MouseDown(4, 1);
  EXPECT_EQ(f.CurRow, 0);
  EXPECT_EQ(state(14), 1);
  EXPECT_EQ(g.NewLearnedPages, 0);
}

TEST_F(PageFormTest, StatusTextsFollowTheGroupSizeAndPageState) {
  makeBook(100);
  auto p = pages(15, 0);
  p[7].state = corvex::PageLearned;
  p[7].learnDay = static_cast<std::uint16_t>(lexor::dayNumber(QDate(2003, 3, 5)));
  p[8].state = corvex::PageBeingLearned;
  writePages(p);
  struct Case {
    const char* stored;  // "<book>GroupPageNum"
    int page;
    const char* position;
    const char* state;
  } cases[] = {
      {"5", 0, "当前是第 1 组第 1 页, 总第 1 页", "本页没学过"},
      {"5", 7, "当前是第 2 组第 3 页, 总第 8 页", "本页初记日期：03-05-2003"},
      {"5", 8, "当前是第 2 组第 4 页, 总第 9 页", "本页正在学"},
      {"0", 7, "当前是第 2 组第 3 页, 总第 8 页", "本页初记日期：03-05-2003"},   // below 1: the default
      {"-2", 7, "当前是第 2 组第 3 页, 总第 8 页", "本页初记日期：03-05-2003"},
      {"abc", 7, "当前是第 2 组第 3 页, 总第 8 页", "本页初记日期：03-05-2003"},
      {"3", 7, "当前是第 3 组第 2 页, 总第 8 页", "本页初记日期：03-05-2003"},
  };
  for (const auto& c : cases) {
    SaveUserSetting(QStringLiteral("1b0GroupPageNum"), QString::fromLatin1(c.stored));
    PageForm& f = open();
    f.hsPage->setValue(c.page);
    EXPECT_EQ(f.statusText(2), QString::fromUtf8(c.position)) << c.stored << " " << c.page;
    EXPECT_EQ(f.statusText(3), QString::fromUtf8(c.state)) << c.stored << " " << c.page;
    drop();
  }
}

TEST_F(PageFormTest, StartPageRules) {
  makeBook(100);
  struct Case {
    const char* name;
    int stop;
    int learnedUpTo;  // pages 0 .. learnedUpTo - 1 learned
    int groupFirst, groupLast;
    int page;
    bool congratulated;
  } cases[] = {
      {"stored stop page, even a learned one", 4, 6, -1, -1, 4, false},
      {"no stop page: first not learned", -1, 3, -1, -1, 3, false},
      {"no stop page, nothing left", -1, 15, -1, -1, 0, true},
      // The engine's page load drops a stop page the book no longer has.
      {"stop page beyond the last page", 40, 2, -1, -1, 2, false},
      {"group starts at its first page", 4, 0, 10, 14, 10, false},
  };
  for (const auto& c : cases) {
    auto p = pages(15, c.stop);
    for (int i = 0; i < c.learnedUpTo; ++i) {
      p[i].state = corvex::PageLearned;
      p[i].learnDay = 37000;
    }
    writePages(p);
    lexor::test::testServices().messages->shown.clear();
    globals().GroupFirstPage = c.groupFirst;
    globals().GroupLastPage = c.groupLast;
    PageForm& f = open();
    EXPECT_EQ(globals().CurPage, c.page) << c.name;
    EXPECT_EQ(f.hsPage->value(), c.page) << c.name;
    EXPECT_EQ(messagesShown().contains(QStringLiteral("祝贺您,您已经学完这本书了.")), c.congratulated) << c.name;
    drop();
  }
}

TEST_F(PageFormTest, GroupedLearningCountsTheGroupsWords) {
  makeBook(100);
  writePages(pages(15));
  struct Case {
    int first, last, words;
  } cases[] = {{10, 14, 30}, {5, 9, 35}, {12, 40, 16}};  // a group beyond the book ends at its last page
  for (const auto& c : cases) {
    globals().GroupFirstPage = c.first;
    globals().GroupLastPage = c.last;
    PageForm& f = open();
    EXPECT_EQ(globals().ListWordCount, c.words) << c.first;
    EXPECT_EQ(f.hsPage->pageStep(), 2);
    EXPECT_FALSE(f.muTurnTo->isEnabled());
    f.FormKeyDown(35);  // End: the group's last page
    EXPECT_EQ(globals().CurPage, std::min(c.last, 14));
    f.FormKeyDown(36);  // Home
    EXPECT_EQ(globals().CurPage, c.first);
    // A page set from outside the group (the page-number search) is brought inside.
    for (int outside : {c.first - 3, 40}) {
      globals().CurPage = outside;
      f.DisplayPage();
      EXPECT_EQ(globals().CurPage, outside < c.first ? c.first : std::min(c.last, 14));
      // The first word's position follows the clamped page, 7 words to a page.
      EXPECT_EQ(globals().PageFirstPos, globals().CurPage * 7);
    }
    drop();
    EXPECT_EQ(globals().GroupFirstPage, -1);  // one opening only
  }
}

TEST_F(PageFormTest, MarkingAPageOnceWithTodaysDate) {
  makeBook(100);
  auto p = pages(15, 0);
  p[1].state = corvex::PageLearned;
  p[1].learnDay = 37000;
  writePages(p);
  PageForm& f = open();
  // 38 (Up) raises row 0's degree, 39 moves to row 1, and 51 (the key '3') sets that row's degree
  // to 3; the first change marks page 0 as being learned with today's date.
  f.FormKeyDown(38);  // Up on row 0 of page 0
  f.FormKeyDown(39);
  f.FormKeyDown(51);  // digit 3 on row 1
  const auto tag = toPageTag(globals().PageTags[0]);
  EXPECT_EQ(tag.state, corvex::PageBeingLearned);
  EXPECT_EQ(tag.learnDay, today());
  EXPECT_EQ(globals().NewLearnedPages, 1);
  EXPECT_EQ(f.statusText(4), QStringLiteral("新学了 1 页"));
  EXPECT_EQ(f.statusText(3), QStringLiteral("本页正在学"));
  // PageDown reaches page 1, which is already learned. There, '5' sets word 7's degree without
  // touching the page's state, date or the new-page count.
  f.FormKeyDown(34);  // a learned page keeps its state and date
  f.FormKeyDown(53);
  EXPECT_EQ(state(1), corvex::PageLearned);
  EXPECT_EQ(toPageTag(globals().PageTags[1]).learnDay, 37000);
  EXPECT_EQ(degree(7), 5);
  EXPECT_EQ(globals().NewLearnedPages, 1);
}

TEST_F(PageFormTest, ReturnWritesTagsAndPagesAsExpected) {
  makeBook(100);
  std::vector<int> degrees(100, 0);
  degrees[9] = 2;
  ASSERT_TRUE(prog.writeDegrees("1b0", degrees));
  auto p = pages(15, 1);
  p[0].state = corvex::PageLearned;
  p[0].learnDay = 37000;
  p[0].bookmark = corvex::BookmarkSet;
  writePages(p);
  PageForm& f = open();
  ASSERT_EQ(globals().CurPage, 1);
  f.FormKeyDown(38);  // word 7: 0 -> 1
  f.FormKeyDown(39);
  f.FormKeyDown(39);
  f.FormKeyDown(40);  // word 9: 2 -> 1
  // Moving past page 2 without a change leaves it not learned. On return, pages being learned
  // become learned with today's date.
  f.FormKeyDown(34);  // page 2, not changed: stays not learned
  f.FormKeyDown(34);
  f.FormKeyDown(52);  // word 21: 4; page 3 being learned
  f.ReturnToMain();
  EXPECT_TRUE(messagesShown().isEmpty()) << messagesShown().join('|').toStdString();
  degrees[7] = 1;
  degrees[9] = 1;
  degrees[21] = 4;
  p[1].state = corvex::PageLearned;
  p[1].learnDay = static_cast<std::uint16_t>(today());
  p[3].state = corvex::PageLearned;
  p[3].learnDay = static_cast<std::uint16_t>(today());
  // The record after the book's 15 pages holds the stop page state.
  p[15].state = 3;  // the stop page
  EXPECT_EQ(fileBytes(prog.path("tester.ile/1b0.tag")), tagBytes(degrees));
  EXPECT_EQ(fileBytes(prog.path("tester.ile/1b0.pag")), pageBytes(p));
  EXPECT_EQ(globals().StudyMode, 5);
}

TEST_F(PageFormTest, CloseAsksAndNoWritesNothing) {
  makeBook(100);
  ASSERT_TRUE(prog.writeDegrees("1b0", std::vector<int>(100, 0)));
  writePages(pages(15, 0));
  const QByteArray tagBefore = fileBytes(prog.path("tester.ile/1b0.tag"));
  const QByteArray pagBefore = fileBytes(prog.path("tester.ile/1b0.pag"));
  PageForm& f = open();
  f.FormKeyDown(53);
  // Answering No to the save question leaves both files as they were, clears WordTags and resets
  // GroupLastPage.
  answer(lexor::MsgAnswer::No);
  f.close();
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("保存一切操作结果?")});
  EXPECT_EQ(fileBytes(prog.path("tester.ile/1b0.tag")), tagBefore);
  EXPECT_EQ(fileBytes(prog.path("tester.ile/1b0.pag")), pagBefore);
  EXPECT_TRUE(globals().WordTags.empty());
  EXPECT_EQ(globals().GroupLastPage, -1);
}

TEST_F(PageFormTest, FailedLoadsShowTheirMessageAndNeverSave) {
  struct Case {
    const char* name;
    bool book;
    const char* message;
  } cases[] = {
      {"no book library", false, "词库文件打开错误."},
  };
  for (const auto& c : cases) {
    if (c.book) makeBook(100);
    // Without the book library the load fails with its message, and SaveLearning then writes
    // neither file.
    PageForm& f = open();
    EXPECT_EQ(globals().FormLoadOk, 0) << c.name;
    f.SaveLearning();
    drop();
    EXPECT_EQ(messagesShown(), QStringList{QString::fromUtf8(c.message)}) << c.name;
    EXPECT_FALSE(QFile::exists(prog.path("tester.ile/1b0.tag"))) << c.name;
    EXPECT_FALSE(QFile::exists(prog.path("tester.ile/1b0.pag"))) << c.name;
  }
}

TEST_F(PageFormTest, TagsOfAChangedBookAreMatchedToItsIndex) {
  makeBook(100);
  // Tags for 90 words are extended to 100 words. The tag file is saved as 400 + 100×4 = 800 bytes,
  // the page file as 15 pages plus the trailing record.
  std::vector<int> degrees(90, 3);  // the book grew by ten words since
  ASSERT_TRUE(prog.writeDegrees("1b0", degrees));
  writePages(pages(13, 14));
  PageForm& f = open();
  ASSERT_EQ(globals().FormLoadOk, 1);
  EXPECT_EQ(globals().WordTags.size(), 200u);
  EXPECT_EQ(globals().PageTags.size(), 16u);
  // Words appended: the records of the words that were there stay.
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("本书新增了 10 个单词，已为新增的单词添加学习记录，原有的学习记录不变。")});
  EXPECT_EQ(globals().CurPage, 14);  // the stop page survived in the trailing record
  // Page 14's first word, one of the ten added, starts at degree 0.
  EXPECT_EQ(f.pnDegree[0]->text(), QStringLiteral("0"));
  f.ReturnToMain();
  EXPECT_EQ(fileBytes(prog.path("tester.ile/1b0.tag")).size(), 800);
  EXPECT_EQ(fileBytes(prog.path("tester.ile/1b0.pag")).size(), 16 * 24);
}

TEST_F(PageFormTest, RecordsOfMoreWordsThanTheBookAreCutAndSaid) {
  makeBook(100);
  ASSERT_TRUE(prog.writeDegrees("1b0", std::vector<int>(110, 3)));
  writePages(pages(16, 0));
  open();
  ASSERT_EQ(globals().FormLoadOk, 1);
  ASSERT_EQ(messagesShown().size(), 1);
  EXPECT_TRUE(messagesShown()[0].startsWith(QStringLiteral("本书的学习记录与本书的单词数不一致")));
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

TEST_F(PageFormTest, ALongMeaningOpensItsOverlayOnARightClick) {
  std::vector<corvex::fixtures::Word> words = {
      {"abnormal", "w3:d", corvex::fixtures::gbk("a.反常的,不正常的,变态的,异常的,不规则的,不合常规的,畸形的"), {}},
      {"able", "w3:d", corvex::fixtures::gbk("a.能够的"), {}},
  };
  positions = prog.makeBook("1b0", words);
  PageForm& f = open();
  ASSERT_EQ(globals().FormLoadOk, 1);
  // Button 2 on a meaning that fits opens nothing. On one that does not fit, it opens the wider
  // overlay at the row's height, and the release hides it again.
  f.piMean_MouseDown(1, 2);  // fits: nothing opens
  EXPECT_TRUE(f.piLongMean->isHidden());
  f.piMean_MouseDown(0, 2);
  EXPECT_FALSE(f.piLongMean->isHidden());
  EXPECT_EQ(f.LongMeanPos, positions[0]);
  EXPECT_GT(f.piLongMean->width(), f.piMean[0]->width());
  EXPECT_EQ(f.piLongMean->y(), f.piMean[0]->y());
  f.piMean_MouseUp(2);
  EXPECT_TRUE(f.piLongMean->isHidden());
  EXPECT_EQ(state(0), 1);  // looking at a meaning is not learning the page
}

// The status panels show their longest texts whole.
TEST_F(PageFormTest, StatusPanelsShowTheirWholeTexts) {
  makeBook(100);
  writePages(pages(15, 0));
  PageForm& f = open();
  // An empty result means no panel cut its text.
  EXPECT_EQ(cutStatusPanels(f, *f.StatusBar1,
                            {QStringLiteral("共550页"), QStringLiteral("当前是第 110 组第 5 页, 总第 550 页"),
                             QStringLiteral("本页初记日期：12-31-2003"), QString()}),
            "");
}

}  // namespace
}  // namespace lexmain::test
