// The word-range panel over the selector's real sources (games program and
// test centre): a book's tag file and index that disagree in length.
#include "engine/vcapi/vc_base.h"
#include "selector/rangesources.h"
#include "selector/tests/selectorfixture.h"
#include "suitekit/rangepanel.h"
#include "suitekit/tests/shortbooks.h"

namespace lexsel::test {
namespace {

TEST_F(SelectorTest, OnlyWordsWithBothATagAndAnIndexEntryArePlayed) {
  for (const auto& c : lexkit::test::shortBookCases()) {
    SCOPED_TRACE(c.what);
    corvex::fixtures::ProgramFolder book;
    lexkit::test::makeShortBook(book, c);
    SelectorRangeSources sources;
    lexkit::RangePanelModel model(sources, 35);
    model.CurBookFile = QStringLiteral("1b0");
    ASSERT_EQ(model.ReadBookWordIdxAndTag(), 0);
    EXPECT_EQ(model.BookWordCount, c.played);
    model.RangeFirstWord = 0;
    model.RangeLastWord = 999;
    model.DegreeMin = 0;
    model.DegreeMax = 5;
    EXPECT_EQ(model.ReadAllStudyWordsBygroup(), c.played);
    model.DegreeMax = 1;
    EXPECT_EQ(model.ReadAllStudyWordsBygroup(), c.tagWords < 0 ? c.played : 0)
        << "no word beyond the tag file is played as never learnt";
  }
}

}  // namespace
}  // namespace lexsel::test
