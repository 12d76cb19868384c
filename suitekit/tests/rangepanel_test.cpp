// The word-range panel's model: default ranges, the degree boxes, the buttons
// and the invariant of the shuffled word list.
#include "suitekit/rangepanel.h"

#include "platform/services.h"
#include "platform/testsupport/testservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using lexkit::RangePanelModel;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A content of `words` words whose degrees follow `degreeOf`, with selector
// answers scripted per test.
struct FakeSources final : lexkit::RangeSources {
  // degrees[] in openTags and openIndex inserts an empty list for an unknown content, which then
  // counts as 0 words.
  std::map<QString, std::vector<int>> degrees;  // content -> degree per word
  int tagOpenResult = 0;                       // < 0: fail
  int tagReadResult = 0;
  int indexOpenResult = 0;
  int indexReadResult = 0;
  int indexExtra = 0;  // index longer (+) or shorter (-) than the tags
  int notebookFlag = 0;
  QString opened;
  // Scripted selector answers.
  int bookAnswer = 0;
  QString bookId, bookTitle;
  int notebookAnswer = 0;
  QString notebookId, notebookTitle;
  int groupAnswer = 0, groupFirst = 0, groupLast = 0;
  std::vector<std::int32_t> duePages;  // useDefault -1
  int dateAnswer = 0;
  std::vector<std::int32_t> datePages;
  // Counts every selectDateRange call, default queries included, so a test can prove that no
  // dialog was opened.
  int dateCalls = 0;

  int openTags(const QString& book) override {
    opened = book;
    if (tagOpenResult < 0) return tagOpenResult;
    return int(degrees[book].size());
  }
  int readTags(std::span<std::int32_t> tags) override {
    const auto& d = degrees[opened];
    // The fake writes word k's degree, with an extra bit set, into slot 100 + k, and only as far
    // as the span reaches.
    for (std::size_t k = 0; k < d.size() && 100 + k < tags.size(); ++k) tags[100 + k] = d[k] | 0x100;
    return tagReadResult;
  }
  // Set by openIndex and kept for readIndex, which fails when asked for more positions than this.
  int indexCount = 0;
  int openIndex(const QString& book) override {
    if (indexOpenResult < 0) return indexOpenResult;
    return indexCount = int(degrees[book].size()) + indexExtra;
  }
  // As the engine: reading more positions than the index holds fails.
  int readIndex(std::span<std::int32_t> positions) override {
    if (int(positions.size()) > indexCount) return -2;
    for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = std::int32_t(1000 + 10 * k);
    return indexReadResult;
  }
  void closeIndex() override {}
  void setNotebookFlag(int flag) override { notebookFlag = flag; }
  // The book and notebook selectors return -1 for a choice and 0 for a cancel; the group selector
  // returns 1; the date selector returns the page count.
  int selectBook(int, QString& book, QString& title) override {
    if (bookAnswer == 0) return 0;
    book = bookId;
    title = bookTitle;
    return -1;
  }
  int selectNotebook(QString& book, QString& title) override {
    if (notebookAnswer == 0) return 0;
    book = notebookId;
    title = notebookTitle;
    return -1;
  }
  int selectGroupRange(const QString&, int, int& first, int& last) override {
    if (groupAnswer == 0) return 0;
    first = groupFirst;
    last = groupLast;
    return 1;
  }
  int selectDateRange(const QString&, int useDefault, std::vector<std::int32_t>& pages) override {
    ++dateCalls;
    // useDefault -1 is the model's query for the default range; it answers duePages whatever
    // dateAnswer holds.
    if (useDefault == -1) {
      pages = duePages;
      return int(duePages.size());
    }
    if (dateAnswer == 0) return 0;
    pages = datePages;
    return int(datePages.size());
  }
};

std::vector<int> degreesCycling(int words) {
  std::vector<int> d(static_cast<std::size_t>(words));
  // Degrees run 0..5 and repeat, so words 0..34 hold six words of degree 2 and six of degree 3.
  for (int k = 0; k < words; ++k) d[std::size_t(k)] = k % 6;
  return d;
}

void setStart(const QString& book, int start) {
  // The start word is stored per content under "<content>StartWordNo" in section BdcSettings of
  // application tidelex2003.
  lexor::settings().set(u("tidelex2003"), u("BdcSettings"), book + u("StartWordNo"), QString::number(start));
}

// Every word of the range whose degree is in range, each once.
void expectInvariant(const RangePanelModel& m, const FakeSources& src) {
  std::vector<int> expected;
  const auto& d = src.degrees.at(m.CurBookFile);
  auto keep = [&](int w) {
    const int deg = std::min(d[std::size_t(w)], 5);
    if (deg >= m.DegreeMin && deg <= m.DegreeMax) expected.push_back(w);
  };
  // Group ranges are word numbers; page ranges cover words 7p..7p+6 of each page p, cut at the
  // book's last word.
  if (m.RangeByGroup == 1) {
    for (int w = m.RangeFirstWord; w <= m.RangeLastWord; ++w) keep(w);
  } else {
    for (int i = 0; i < m.RangePageCount; ++i)
      for (int w = 7 * m.RangePages[std::size_t(i)]; w <= std::min(7 * m.RangePages[std::size_t(i)] + 6, m.BookWordCount - 1); ++w) keep(w);
  }
  ASSERT_LE(m.StudyWordCount, int(m.StudyWords.size()));
  // Only the first StudyWordCount entries count, and they are sorted because the model shuffles
  // them.
  std::vector<int> got(m.StudyWords.begin(), m.StudyWords.begin() + m.StudyWordCount);
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(m.totalText(), QStringLiteral("共 %1 词").arg(expected.size()));
}

struct Panel : ::testing::Test {
  FakeSources src;
  // 35 words per group, so group 2 starts at word 35.
  RangePanelModel model{src, 35};
  void open(const QString& book, int words) {
    src.degrees[book] = degreesCycling(words);
    model.CurBookFile = book;
    model.CurBookTitle = u("书");
  }
};

// A saved start beyond the book (500 of 200 words) gives the whole book. A start inside a group
// spans into the next one (30 gives 30..64, groups 1 to 2). A group cut short by the book ends at
// its last word (190..199).
TEST_F(Panel, DefaultGroupFromTheSavedStart) {
  struct Case {
    int start;  // -1: none saved
    int words;
    int first, last;
    const char* text;
  } cases[] = {
      {-1, 200, 0, 34, "第1组到第1组"},     {35, 200, 35, 69, "第2组到第2组"},
      {30, 200, 30, 64, "第1组到第2组"},     {500, 200, 0, 199, "第1组到第6组"},
      {190, 200, 190, 199, "第6组到第6组"},  {0, 20, 0, 19, "第1组到第1组"},
  };
  for (const Case& c : cases) {
    open(u("1b0"), c.words);
    // Removed each round so that a start saved by the previous case does not carry over.
    lexor::settings().removeKey(u("tidelex2003"), u("BdcSettings"), u("1b0StartWordNo"));
    if (c.start >= 0) setStart(u("1b0"), c.start);
    ASSERT_TRUE(model.CountDefaultForBook());
    EXPECT_EQ(model.RangeByGroup, 1);
    EXPECT_EQ(model.RangeFirstWord, c.first) << c.start;
    EXPECT_EQ(model.RangeLastWord, c.last) << c.start;
    EXPECT_EQ(model.rangeText(), u(c.text)) << c.start;
    expectInvariant(model, src);
  }
}

TEST_F(Panel, DuePagesComeFirstAndTheLastPageGivesOnlyItsWords) {
  open(u("1b0"), 17);  // pages 0..2, page 2 holds words 14..16
  src.duePages = {0, 2};
  ASSERT_TRUE(model.CountDefaultForBook());
  EXPECT_EQ(model.RangeByGroup, 0);
  EXPECT_EQ(model.rangeText(), u("处于遗忘临界日的和漏复习的单词"));
  // Page 0 gives words 0..6 and page 2 only words 14..16: 7 + 3 = 10, all kept by the default
  // degrees 0..5.
  EXPECT_EQ(model.StudyWordCount, 10);
  expectInvariant(model, src);
}

TEST_F(Panel, DegreeBoxes) {
  open(u("1b0"), 70);
  ASSERT_TRUE(model.CountDefaultForBook());
  auto& msgs = *lexor::test::testServices().messages;

  // Maximum below minimum: refused, old range kept, one message.
  EXPECT_FALSE(model.DegreeComboChanged(4, 3));
  EXPECT_EQ(model.DegreeMin, 0);
  EXPECT_EQ(model.DegreeMax, 5);
  EXPECT_EQ(msgs.texts(), QStringList{u("范围应该从小到大。")});
  expectInvariant(model, src);

  EXPECT_TRUE(model.DegreeComboChanged(2, 3));
  EXPECT_EQ(model.StudyWordCount, 12);  // words 0..34 with degree 2 or 3
  expectInvariant(model, src);

  // A degree no word of the range has: the old range and list come back.
  src.degrees[u("1b0")].assign(70, 1);
  // Recounted so that the model's list rests on the changed degrees.
  ASSERT_TRUE(model.CountDefaultForBook());
  ASSERT_TRUE(model.DegreeComboChanged(1, 1));
  // Cleared so that only the message of the next refusal is checked.
  msgs.shown.clear();
  // With every word at degree 1, degrees 4..5 match nothing in the range.
  EXPECT_FALSE(model.DegreeComboChanged(4, 5));
  EXPECT_EQ(model.DegreeMin, 1);
  EXPECT_EQ(model.DegreeMax, 1);
  EXPECT_EQ(model.StudyWordCount, 35);
  EXPECT_EQ(msgs.texts(), QStringList{u("该陌生程度范围内没有单词，请重新选择陌生程度。")});
  expectInvariant(model, src);
}

TEST_F(Panel, NotebookThenDateIsRefusedAndANewBookResetsTheFlag) {
  open(u("1b0"), 70);
  src.degrees[u("note3")] = degreesCycling(12);
  setStart(u("note3"), 7);
  ASSERT_TRUE(model.CountDefaultForBook());
  ASSERT_TRUE(model.DegreeComboChanged(1, 4));
  src.notebookAnswer = 1;
  src.notebookId = u("note3");
  src.notebookTitle = u("生词");
  bool changed = false;
  ASSERT_TRUE(model.ChooseNotebook(changed));
  EXPECT_TRUE(changed);
  // Choosing a notebook sets both the engine flag and the model's flag to -1 and resets the
  // degrees from 1..4 to 0..5; its saved start 7 of 12 words gives the range 7..11.
  EXPECT_EQ(src.notebookFlag, -1);
  EXPECT_EQ(model.ReviewNoteBookFlag, -1);
  EXPECT_EQ(model.RangeFirstWord, 7);
  EXPECT_EQ(model.RangeLastWord, 11);
  EXPECT_EQ(model.DegreeMin, 0);
  EXPECT_EQ(model.DegreeMax, 5);
  expectInvariant(model, src);

  const int calls = src.dateCalls;
  ASSERT_TRUE(model.SelectByDate(changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(src.dateCalls, calls);  // no dialog
  EXPECT_EQ(lexor::test::testServices().messages->texts().last(), u("笔记本不能按日期学习"));
  expectInvariant(model, src);

  // A cancelled book dialog puts the engine back into notebook mode.
  src.notebookFlag = 0;
  // notebookFlag was zeroed just before, so -1 after the cancelled dialog shows that the model set
  // it again.
  ASSERT_TRUE(model.NewBook(changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(src.notebookFlag, -1);
  EXPECT_EQ(model.CurBookFile, u("note3"));

  src.bookAnswer = 1;
  src.bookId = u("1b0");
  src.bookTitle = u("四级词汇");
  ASSERT_TRUE(model.NewBook(changed));
  // A chosen book clears the notebook flag on both sides.
  EXPECT_EQ(src.notebookFlag, 0);
  EXPECT_EQ(model.ReviewNoteBookFlag, 0);
  EXPECT_EQ(model.bookText(), u("当前书本：四级词汇"));
  expectInvariant(model, src);
}

TEST_F(Panel, DateAndGroupButtons) {
  open(u("1b0"), 70);
  src.degrees[u("1b0")][11] = 0;  // page 1 (words 7..13) keeps no word of degree 5
  ASSERT_TRUE(model.CountDefaultForBook());
  ASSERT_TRUE(model.DegreeComboChanged(5, 5));
  bool changed = false;

  // Dates whose words all lie outside the degrees: the degrees go back to 0..5.
  src.dateAnswer = 1;
  src.datePages = {1};
  // Page 1 holds no word of degree 5, so the degrees fall back to 0..5 and all 7 words of the page
  // are kept.
  ASSERT_TRUE(model.SelectByDate(changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(model.RangeByGroup, 0);
  EXPECT_EQ(model.DegreeMin, 0);
  EXPECT_EQ(model.DegreeMax, 5);
  EXPECT_EQ(model.StudyWordCount, 7);
  expectInvariant(model, src);

  // A cancelled date dialog keeps the range, also for a later degree change.
  src.dateAnswer = 0;
  ASSERT_TRUE(model.SelectByDate(changed));
  EXPECT_FALSE(changed);
  // A new degree range recounts over the kept page list, which the cancel left as {1}.
  ASSERT_TRUE(model.DegreeComboChanged(1, 2));
  EXPECT_EQ(model.RangePages, (std::vector<std::int32_t>{1}));
  expectInvariant(model, src);

  // Groups keep the degrees even when no word is left.
  src.groupAnswer = 1;
  src.groupFirst = 35;
  src.groupLast = 35;  // word 35 has degree 5
  // Word 35 has degree 35 % 6 = 5, outside 1..2, so the group range stays with 0 words and the
  // degrees are not reset.
  ASSERT_TRUE(model.SelectByGroup(changed));
  EXPECT_EQ(model.RangeByGroup, 1);
  EXPECT_EQ(model.StudyWordCount, 0);
  EXPECT_EQ(model.totalText(), u("共 0 词"));
  expectInvariant(model, src);
  // 0 words is below the game minimum, so a message is produced.
  EXPECT_FALSE(RangePanelModel::tooFewWordsMessage(model.StudyWordCount, u("银河飞弹")).isEmpty());
}

// Each case fails one step: tag open, tag read, index open or index read. The first message names
// that step, with an error icon for tag files and a warning icon for index files; a second, common
// message follows, and CountDefaultForBook returns false.
TEST_F(Panel, RecordsThatCannotBeReadEndTheProgramWithTheirMessages) {
  struct Case {
    int tagOpen, tagRead, indexOpen, indexRead;
    const char* first;
    lexor::MsgIcon icon;
  } cases[] = {
      {-1, 0, 0, 0, "单词标志文件打开错误.", lexor::MsgIcon::Error},
      {0, -2, 0, 0, "单词标志文件读错误.", lexor::MsgIcon::Error},
      {0, 0, -1, 0, "本书的索引文件打开错误.", lexor::MsgIcon::Warning},
      {0, 0, 0, -2, "本书的索引文件读错误.", lexor::MsgIcon::Warning},
  };
  for (const Case& c : cases) {
    open(u("1b0"), 20);
    src.tagOpenResult = c.tagOpen;
    src.tagReadResult = c.tagRead;
    src.indexOpenResult = c.indexOpen;
    src.indexReadResult = c.indexRead;
    auto& msgs = *lexor::test::testServices().messages;
    msgs.shown.clear();
    EXPECT_FALSE(model.CountDefaultForBook());
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[0].text, u(c.first));
    EXPECT_EQ(msgs.shown[0].icon, c.icon);
    EXPECT_EQ(msgs.shown[1].text, u("数据文件读错误，无法使用"));
  }
}

// An index 5 shorter gives 15 words, and an index 5 longer still gives the 20 of the tags; reading
// the larger count of positions would fail in the fake readIndex.
TEST_F(Panel, TheSmallerOfTagAndIndexCountsIsUsed) {
  for (int extra : {-5, 5}) {
    open(u("1b0"), 20);
    src.indexExtra = extra;
    ASSERT_TRUE(model.CountDefaultForBook());
    EXPECT_EQ(model.BookWordCount, extra < 0 ? 15 : 20);
    EXPECT_EQ(model.RangeLastWord, model.BookWordCount - 1);
    for (int i = 0; i < model.StudyWordCount; ++i) EXPECT_LT(model.StudyWords[std::size_t(i)], model.BookWordCount);
  }
}

TEST(Shuffle, KeepsEveryEntryOnceAndLeavesTheRestAlone) {
  std::vector<std::int32_t> one{7};
  lexkit::ShuffleIntArray(one, 1);
  EXPECT_EQ(one, std::vector<std::int32_t>{7});
  std::vector<std::int32_t> v(50);
  for (int i = 0; i < 50; ++i) v[std::size_t(i)] = i;
  bool moved = false;
  for (int round = 0; round < 5; ++round) {
    // Each round shuffles the previous round's result; only the first 40 entries may move, and
    // they remain exactly 0..39.
    lexkit::ShuffleIntArray(v, 40);
    std::set<int> front(v.begin(), v.begin() + 40);
    EXPECT_EQ(front.size(), 40u);
    EXPECT_EQ(*front.rbegin(), 39);
    for (int i = 40; i < 50; ++i) EXPECT_EQ(v[std::size_t(i)], i);
    for (int i = 0; i < 40; ++i) moved |= v[std::size_t(i)] != i;
  }
  EXPECT_TRUE(moved);
}

TEST(GameMinimum, FiveWordsRefuseSixStart) {
  // Five words are one short of the minimum of 6.
  EXPECT_EQ(RangePanelModel::tooFewWordsMessage(5, u("翻牌寻踪")),
            u("单词太少了，不能玩游戏。至少要有6个单词才能玩翻牌寻踪。请改变单词范围再来。"));
  EXPECT_TRUE(RangePanelModel::tooFewWordsMessage(6, u("银河飞弹")).isEmpty());
}

}  // namespace

#include "suitekit/rangepanelwidget.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Setting cbMax to index 3 makes the degrees 0..3 and rewrites the total label. Setting cbMin to 4
// is then refused, the boxes return to 0 and 3, and exactly one message is shown, so putting the
// boxes back must not trigger a second check.
TEST_F(Panel, TheBoxesReturnWithOneMessageWhenTheMaximumIsBelowTheMinimum) {
  open(u("1b0"), 70);
  ASSERT_TRUE(model.CountDefaultForBook());
  lexkit::RangePanel panel(model);
  // refresh copies the model's degrees and labels into the new widgets.
  panel.refresh();
  EXPECT_EQ(panel.lbRange->text(), u("第1组到第1组"));
  panel.cbMax->setCurrentIndex(3);  // 0..3
  EXPECT_EQ(panel.lbTotal->text(), QStringLiteral("共 %1 词").arg(model.StudyWordCount));
  auto& msgs = *lexor::test::testServices().messages;
  msgs.shown.clear();
  panel.cbMin->setCurrentIndex(4);
  EXPECT_EQ(msgs.texts(), QStringList{u("范围应该从小到大。")});
  EXPECT_EQ(panel.cbMin->currentIndex(), 0);
  EXPECT_EQ(panel.cbMax->currentIndex(), 3);
  expectInvariant(model, src);
}

}  // namespace
