#pragma once
// A program folder with book "1b0" of numbered words and its page file, fresh
// shared state and today fixed at 15 March 2003.
#include "engine/fixtures/bookfixture.h"
#include "engine/reviewcalendar.h"
#include "main/review/selectdateform.h"
#include "main/shell/lexorglobals.h"
#include "platform/testsupport/testservices.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace lexmain::test {

using corvex::PageTag;

inline int day(int y, int m, int d) { return lexor::dayNumber(QDate(y, m, d)); }
inline int today() { return day(2003, 3, 15); }

// A page first learned on `learned` with these review days.
inline PageTag learnedPage(int learned, std::vector<int> reviews = {}) {
  PageTag t;
  t.learnDay = static_cast<std::uint16_t>(learned);
  t.state = corvex::PageLearned;
  for (std::size_t i = 0; i < reviews.size(); ++i) t.reviewDays[i] = static_cast<std::uint16_t>(reviews[i]);
  t.reviews = static_cast<std::uint16_t>(reviews.size());
  return t;
}

class ReviewDatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    auto& g = globals();
    g.UserDir = QStringLiteral("tester.ile");
    g.CurBookFile = QStringLiteral("1b0");
    g.CurBookTitle = QStringLiteral("测试书");
    g.Intervals = {0, 1, 4, 10, 30, 60, 100, 0};
    g.DefaultIntervals = g.Intervals;
    g.UseDefaultIntervals = -1;
  }
  void TearDown() override {
    form.reset();
    resetGlobals();
  }
  // A book of that many pages (the last one short by `shortBy` words) and its
  // page file: these pages, then a trailing record.
  void makeBook(std::vector<PageTag> pages, int shortBy = 0) {
    const int words = static_cast<int>(pages.size()) * corvex::kWordsPerPage - shortBy;
    prog.makeBook("1b0", corvex::fixtures::numberedWords(words));
    pages.push_back(PageTag{});
    ASSERT_TRUE(prog.writePages("1b0", pages));
  }
  std::vector<PageTag> readPages() const {
    std::vector<PageTag> p(static_cast<std::size_t>(corvex::vcGetBookPageNumAndOpenPageFile("1b0")) + 1);
    corvex::vcReadPageTagThenCloseIt(p);
    return p;
  }
  std::string pageFileBytes() const { return lexor::test::readBytes(prog.path(QStringLiteral("tester.ile/1b0.pag"))); }
  SelectDateForm& open() {
    globals().FormLoadOk = 0;
    form = std::make_unique<SelectDateForm>();
    return *form;
  }
  QStringList messagesShown() const { return lexor::test::testServices().messages->texts(); }

  corvex::fixtures::ProgramFolder prog;
  std::unique_ptr<SelectDateForm> form;
};

}  // namespace lexmain::test
