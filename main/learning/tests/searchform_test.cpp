/*
 * Checks the search window's word, review-list and page searches on a 100-word book, played
 * through a fake page host. SearchTest builds the form, types the text, presses OK and reports
 * whether the window accepted. A hit sets CurPage (and SearchedWordIndex for words) and asks the
 * host to show the page and then mark the word. A refusal shows one message, keeps the window open
 * and makes no host call.
 */
#include "main/learning/searchform.h"
#include "main/shell/lexorglobals.h"
#include "pagetoolbarhost.h"
#include "platform/testsupport/testservices.h"
#include "worddetailfixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace lexmain::test {
namespace {

using lexor::test::testServices;

class SearchTest : public LearnTest {
 protected:
  void SetUp() override {
    LearnTest::SetUp();
    // 100 words at 7 a page: 14 full pages and a 15th holding words 98 and 99.
    auto words = corvex::fixtures::numberedWords(100);  // 15 pages
    // Word 40 repeats word0002, so the search must return the earlier index, 2.
    words[40].word = "word0002";                         // a second occurrence
    loadBook(words);
  }
  // Runs one search; true when the window closed.
  bool search(const QString& tag, const QString& text) {
    // The form lives only for this call, so its result is read before it is destroyed.
    SearchForm form(host, tag);
    form.teSearch->setText(text);
    form.btOk_Click();
    return form.result() == QDialog::Accepted;
  }
  QStringList messages() const { return testServices().messages->texts(); }
  FakePageHost host;
};

TEST_F(SearchTest, WordSearchFindsTheFirstOccurrenceIgnoringCase) {
  struct Case {
    QString text;
    int hit;
  };
  // Pages hold 7 words, so hit 13 lands on page 1 and 99 on page 14.
  const Case cases[] = {{"WORD0013", 13}, {"  word0002 ", 2}, {"Word0099", 99}};
  for (const auto& c : cases) {
    host.calls.clear();
    EXPECT_TRUE(search("Word", c.text));
    EXPECT_EQ(globals().SearchedWordIndex, c.hit);
    EXPECT_EQ(globals().CurPage, c.hit / 7);
    EXPECT_EQ(host.calls, (QStringList{"DisplayPage", "SetSearchedWordToCurrent"}));
  }
  EXPECT_EQ(globals().SearchText, "Word0099");  // blanks removed, case kept
}

// Text of blanks alone is dropped with no second message and no page change.
TEST_F(SearchTest, MissingWordAndEmptyTextKeepTheWindowOpen) {
  globals().CurPage = 4;
  EXPECT_FALSE(search("Word", "nothing"));
  EXPECT_EQ(messages(), QStringList{kWordNotFound});
  EXPECT_EQ(globals().SearchedWordIndex, -1);
  EXPECT_FALSE(search("Word", "   "));
  EXPECT_EQ(messages().size(), 1);
  EXPECT_EQ(globals().CurPage, 4);
  EXPECT_TRUE(host.calls.isEmpty());
}

// With the group on pages 2 to 4, word 13 (page 1) and word 41 (page 5) are refused and named by
// their page; word 20 (page 2) is accepted.
TEST_F(SearchTest, HitOutsideTheGroupIsReportedNotShown) {
  globals().GroupFirstPage = 2;
  globals().GroupLastPage = 4;
  globals().CurPage = 3;
  EXPECT_FALSE(search("Word", "word0013"));  // page 1, before the group
  EXPECT_FALSE(search("Word", "word0041"));  // page 5, after it
  EXPECT_EQ(messages(), (QStringList{outsideGroupMessage(1), outsideGroupMessage(5)}));
  EXPECT_EQ(globals().CurPage, 3);
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_TRUE(search("Word", "word0020"));  // page 2, inside
  EXPECT_EQ(globals().CurPage, 2);
}

// Only the list's three indexes are searched, and the hit is the position in the list: word 13 is
// third, so index 2. Word 14 is in the book but not in the list.
TEST_F(SearchTest, ReviewListSearchesOnlyTheList) {
  globals().WordList = {5, 30, 13};
  globals().ListWordCount = 3;
  EXPECT_TRUE(search("ReviewWord", "word0013"));
  EXPECT_EQ(globals().SearchedWordIndex, 2);
  EXPECT_FALSE(search("ReviewWord", "word0014"));
  EXPECT_EQ(messages(), QStringList{kReviewWordNotFound});
}

// Page numbers typed from 1 become 0-based pages. Out-of-range whole numbers, including one too
// large for an int, give the range message, and anything not a whole number, such as "2.5" and
// "1e1", gives the not-a-number message.
TEST_F(SearchTest, PageNumbersAreWholeNumbersWithinTheBook) {
  const QString range = QString::fromUtf8(kPageRange) + " 15";
  struct Case {
    QString text;
    int page;  // -1: refused
    QString message;
  };
  const Case cases[] = {{"1", 0, ""},         {" 15 ", 14, ""},          {"0", -1, range},
                        {"-3", -1, range},    {"16", -1, range},         {"99999999999999999999", -1, range},
                        {"abc", -1, kNotANumber}, {"2.5", -1, kNotANumber}, {"1e1", -1, kNotANumber}};
  for (const auto& c : cases) {
    testServices().messages->shown.clear();
    globals().CurPage = 7;
    EXPECT_EQ(search("Page", c.text), c.page >= 0) << c.text.toStdString();
    EXPECT_EQ(globals().CurPage, c.page >= 0 ? c.page : 7) << c.text.toStdString();
    EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.text.toStdString();
  }
}

}  // namespace
}  // namespace lexmain::test
