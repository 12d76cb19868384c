// The selector's entries without their dialogs: today's due pages, the
// interval table from the settings, and group pages turned into words.
#include "selectorfixture.h"

#include "engine/vcapi/vc_text_get.h"
#include "selector/selectorgroupform.h"
#include "selector/selectorlogic.h"

#include <QListWidget>
#include <QLineEdit>

namespace lexsel::test {
namespace {

// Each case writes one page record and then moves the clock over the listed days. The count of due
// pages must be 1 on the days marked true and 0 on the others.
TEST_F(SelectorTest, DuePagesFollowTheScheduleOfEachPage) {
  const int L = day(2002, 11, 1);
  struct Case {
    const char* what;
    PageTag page;
    std::vector<std::pair<int, bool>> days;  // today - L, due
  } cases[] = {
      {"never reviewed: due from its learn day on", learnedPage(L), {{-1, false}, {0, true}, {1, true}, {40, true}}},
      {"reviewed on L and L+1: due again from L+4",
       learnedPage(L, {L, L + 1}),
       {{2, false}, {3, false}, {4, true}, {5, true}, {30, true}}},
      {"first review two days late: the second is due from L+3", learnedPage(L, {L + 2}), {{2, false}, {3, true}}},
      {"learned and reviewed today: still due today", learnedPage(L, {L}), {{0, true}}},
      {"seven reviews done: due only on L+100",
       learnedPage(L, {L + 1, L + 4, L + 10, L + 30, L + 60, L + 100, L + 100}),
       {{99, false}, {100, true}, {101, false}}},
      {"not learned: never", PageTag{}, {{0, false}, {10, false}}},
  };
  // One 7-word book is used by every case. Only its page file is rewritten for each one.
  book("1b0", 7);
  for (const Case& c : cases) {
    PageTag trailing;
    trailing.state = 0;
    const std::vector<PageTag> records{c.page, trailing};
    ASSERT_TRUE(prog->writePages("1b0", records));
    for (const auto& [offset, due] : c.days) {
      services().clock->setDay(L + offset);
      selectorState().SelBookFile = QStringLiteral("1b0");
      EXPECT_EQ(CollectDefaultReviewPages(), due ? 1 : 0) << c.what << " on L+" << offset;
      // Page tags loaded for the count must not stay behind in the shared state.
      EXPECT_TRUE(selectorState().SelPageTags.empty());
    }
  }
}

TEST_F(SelectorTest, IntervalTableFromTheSettings) {
  // With no settings stored, the default table is used and SelUseDefaultInterval is 1.
  EXPECT_EQ(IntervalTable(), (corvex::ReviewIntervals{0, 1, 4, 10, 30, 60, 100}));
  EXPECT_EQ(selectorState().SelUseDefaultInterval, 1);
  // "DefaultInterval" 0 without own intervals stored: the own table defaults
  // to the default one.
  set(QStringLiteral("DefaultInterval"), QStringLiteral("0"));
  EXPECT_EQ(IntervalTable(), (corvex::ReviewIntervals{0, 1, 4, 10, 30, 60, 100}));
  EXPECT_EQ(selectorState().SelUseDefaultInterval, 0);
  set(QStringLiteral("UserInterval2"), QStringLiteral(" 5.5 days"));
  set(QStringLiteral("UserInterval6"), QStringLiteral("200"));
  // Only entries 2 and 6 change: " 5.5 days" reads as 6 and "200" as 200. The other entries keep
  // their default values.
  EXPECT_EQ(IntervalTable(), (corvex::ReviewIntervals{0, 1, 6, 10, 30, 60, 200}));
  set(QStringLiteral("DefaultInterval"), QStringLiteral("1"));
  EXPECT_EQ(IntervalTable(), (corvex::ReviewIntervals{0, 1, 4, 10, 30, 60, 100}));
}

TEST_F(SelectorTest, MoreThanAHundredDuePagesAllComeInPageOrder) {
  std::vector<PageTag> pages;
  // Every page with p % 3 == 2 is left unlearned, which leaves 100 pages learned yesterday and
  // still due.
  for (int p = 0; p < 150; ++p) pages.push_back(p % 3 == 2 ? PageTag{} : learnedPage(today - 1));
  book("1b0", 150 * 7, pages);
  prog->makeBook("1b1", numberedWords(7));
  // The host keeps its library open: the default path does not touch it.
  const int libEnd = corvex::vcOpenBookLib("1b1");
  ASSERT_GT(libEnd, 0);
  std::vector<std::int32_t> out{77};
  // The second argument of -1 takes the due pages with no dialog.
  const int n = SelectDateRange(QStringLiteral("1b0"), -1, -1, 0, out);
  ASSERT_EQ(n, 100);
  ASSERT_GE(out.size(), 100u);
  // Two of every three pages are returned, so output k is k / 2 * 3 + k % 2. For example, k = 2
  // gives page 3 and k = 3 gives page 4.
  for (int k = 0; k < n; ++k) EXPECT_EQ(out[static_cast<std::size_t>(k)], k / 2 * 3 + k % 2);
  EXPECT_TRUE(selectorState().SelPages.empty());
  std::string word;
  std::vector<std::int32_t> idx(7);
  corvex::vcOpenBookIdxAndReturnNum("1b1");
  corvex::vcReadBookIndex(idx);
  corvex::vcCloseBookIdx();
  // A word can still be read from 1b1 after the call, so the host's library was not closed.
  EXPECT_GT(corvex::vcGetEnglishWordFromBook(idx[0], word), 0) << "the host's library stays open";
}

TEST_F(SelectorTest, UnreadablePageFileGivesNoPages) {
  book("1b0", 14);
  QFile bad(prog->userFolder() + QStringLiteral("/1b0.pag"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a page file");
  bad.close();
  std::vector<std::int32_t> out{5, 6};
  EXPECT_EQ(SelectDateRange(QStringLiteral("1b0"), -1, 0, 0, out), 0);
  // Unlike a cancel, a page file that cannot be read empties the output.
  EXPECT_TRUE(out.empty());
}

TEST(SelectorLogic, ChosenPagesBecomeWordsWithinTheBook) {
  struct Case {
    int start, end, words, first, last;
  } cases[] = {
      {10, 14, 104, 70, 103},  // the last page holds 6 words: 103, not 104
      {0, 4, 104, 0, 34},
      {0, 14, 104, 0, 103},
      {20, 20, 104, 0, 6},  // beyond the book: from the first word
  };
  for (const Case& c : cases) {
    // Pages of 7 words: pages 10 to 14 start at word 70 and would end at 104, which is cut to 103,
    // the last of 104 words. A start at page 20, beyond the book, falls back to page 0, words 0 to
    // 6.
    const WordSpan s = pagesWordRange(c.start, c.end, c.words);
    EXPECT_EQ(s.first, c.first) << c.start;
    EXPECT_EQ(s.last, c.last) << c.start;
  }
}

TEST_F(SelectorTest, GroupRangeEntryGivesTheWordsOfTheChosenGroups) {
  book("1b0", 104);
  onDialog<CSelectorGroupRangeForm>([](CSelectorGroupRangeForm& f) {
    // Row 2 is the third group of five pages, pages 10 to 14, which gives words 70 to 103.
    f.lsGroup->setCurrentRow(2);
    f.btOk_Click();
    return int(QDialog::Accepted);
  });
  int first = -5, last = -5;
  EXPECT_EQ(SelectGroupRange(QStringLiteral("1b0"), 0, 0, 0, first, last), 1);
  EXPECT_EQ(first, 70);
  EXPECT_EQ(last, 103);
  // With bookIsOpen 0 no library stays open afterwards.
  std::string word;
  EXPECT_EQ(corvex::vcGetEnglishWordFromBook(0, word), -1);

  // A cancel leaves the outputs alone.
  onDialog<CSelectorGroupRangeForm>([](CSelectorGroupRangeForm& f) {
    f.btCancel_Click();
    return int(QDialog::Rejected);
  });
  // A cancel returns 0 and keeps the 70 and 103 from the earlier call.
  EXPECT_EQ(SelectGroupRange(QStringLiteral("1b0"), 0, 0, 0, first, last), 0);
  EXPECT_EQ(first, 70);
  EXPECT_EQ(last, 103);
}

TEST_F(SelectorTest, GroupRangeOfABookThatWillNotOpen) {
  int first = 3, last = 4;
  // "9b9" is not installed, so the call ends before any dialog. It shows a message with no icon
  // and leaves first and last untouched.
  EXPECT_EQ(SelectGroupRange(QStringLiteral("9b9"), 0, 0, 0, first, last), 0);
  EXPECT_EQ(messages(), QStringList{QStringLiteral("书本文件打不开")});
  EXPECT_EQ(services().messages->shown.back().icon, lexor::MsgIcon::None);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 4);
  EXPECT_TRUE(services().dialogs->execed.isEmpty());
}

}  // namespace
}  // namespace lexsel::test
