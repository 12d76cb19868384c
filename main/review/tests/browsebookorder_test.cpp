// Timed browsing opened from page learning: book order, the pages it marks
// and what the page-learning window shows afterwards.
#include "main/learning/tests/pageformfixture.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/rangeform.h"
#include "main/review/browseform.h"
#include "main/review/reviewcommands.h"
#include "main/shell/areacommands.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace lexmain::test {
namespace {

// The page-status writer and the area commands outlive a test, so they are cleared here. Otherwise
// a later test could call a lambda that holds a reference to this test's form.
class BrowseBookOrder : public PageFormTest {
 protected:
  void TearDown() override {
    BrowseForm::setPageStatusWriter(nullptr);
    clearAreaCommands();
    PageFormTest::TearDown();
  }
};

TEST_F(BrowseBookOrder, PagesNotLearnedAreMarkedAtTheirFirstWordAndTheWindowComesBack) {
  makeBook(35);
  auto p = pages(5);
  // The other pages keep the state the helper gives them; the test later checks 1 for pages 0, 1
  // and 3.
  p[2].state = 2;  // learned before
  writePages(p);
  PageForm& f = open();
  ASSERT_EQ(globals().FormLoadOk, 1);
  EXPECT_FALSE(f.toolButton(QStringLiteral("Browse"))->isEnabled());
  // The toolbar's Browse button reaches BrowseForm through this command name, so it must be
  // registered first.
  registerAreaCommand(QStringLiteral("BrowseForm"), [] { OpenBrowsing(); });
  BrowseForm::setPageStatusWriter([&f](const QString& state, const QString& count) {
    f.setStatusText(3, state);
    f.setStatusText(4, count);
  });
  auto& g = globals();
  const int newBefore = g.NewLearnedPages;
  ASSERT_EQ(state(0), 1);
  f.show();
  // The first dialog is the range dialog. With "all" cleared, a total of 3 is entered, which gives
  // the 21 words the browse below shows.
  lexor::test::testServices().dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& r = static_cast<RangeForm&>(d);
    r.ckAll->setChecked(false);
    r.teTotal->setText(QStringLiteral("3"));
    r.btOk_Click();
    return int(QDialog::Accepted);
  });
  QStringList shown;
  bool hidden = false;
  QString panel4;
  lexor::test::testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
    auto& b = static_cast<BrowseForm&>(d);
    // Read while the browse dialog is running, to check that the page window is hidden during
    // browsing.
    hidden = f.isHidden();
    b.machine().setNoSound(true);
    b.machine().startStep();
    shown << b.machine().shownWord();
    for (int i = 0; i < 20; ++i) {
      b.machine().next();
      shown << b.machine().shownWord();
    }
    // Read before closing, because the page-status writer above fills panel 4 as pages are marked.
    panel4 = f.statusText(4);
    b.close();
    return int(QDialog::Accepted);
  });
  // Runs the two dialog handlers in the order they were pushed: the range dialog, then browsing.
  f.Toolbar1_ButtonClick(QStringLiteral("Browse"));
  EXPECT_EQ(g.WordListSource, QStringLiteral("NewWords"));
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(f.isHidden());
  ASSERT_EQ(shown.size(), 21);
  EXPECT_EQ(shown.first(), QStringLiteral("word0000"));
  EXPECT_EQ(shown.last(), QStringLiteral("word0020"));
  // Pages 0 and 1 were not learned: marked now with today's date; page 2 was left alone.
  EXPECT_EQ(state(0), 3);
  EXPECT_EQ(state(1), 3);
  EXPECT_EQ(corvex::vcGetPageLearnDate(toPageTag(g.PageTags[1])), today());
  EXPECT_EQ(state(2), 2);
  // Word0020 is the last word shown, and page 3 keeps state 1, so its first word was never
  // reached.
  EXPECT_EQ(state(3), 1);
  // Only pages 0 and 1 were newly learned, so the count rises by exactly 2.
  EXPECT_EQ(g.NewLearnedPages, newBefore + 2);
  EXPECT_EQ(panel4, QStringLiteral("新学了 %1 页").arg(newBefore + 2));
}

}  // namespace
}  // namespace lexmain::test
