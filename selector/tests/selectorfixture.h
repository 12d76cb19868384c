#pragma once
// A program folder with the user "tester" logged in to the side program, a
// fresh selector state and a fixed today.
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"
#include "selector/cmselectormain.h"
#include "suitekit/sidekit.h"

#include <QDate>
#include <QDialog>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace lexsel::test {

using corvex::PageTag;
using corvex::fixtures::numberedWords;

// 2002-12-05 and the days around it.
inline int day(int y, int m, int d) { return lexor::dayNumber(QDate(y, m, d)); }

// A learned page: first learned on `learn`, reviews done on `reviews`.
inline PageTag learnedPage(int learn, std::initializer_list<int> reviews = {}) {
  PageTag t;
  t.learnDay = static_cast<std::uint16_t>(learn);
  t.state = corvex::PageLearned;
  for (int r : reviews) t.reviewDays[t.reviews++] = static_cast<std::uint16_t>(r);
  return t;
}

class SelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prog = std::make_unique<corvex::fixtures::ProgramFolder>();
    resetSelectorState();
    lexkit::sideState().UserDir = QStringLiteral("tester.ile");
    lexkit::sideState().AppPath = prog->root();
    corvex::vcSetReviewNoteBookFlag(0);
    today = day(2002, 12, 5);
    services().clock->setDay(today);
  }
  void TearDown() override {
    corvex::vcCloseBookLib();
    prog.reset();
  }
  lexor::test::TestServices& services() { return lexor::test::testServices(); }
  void set(const QString& key, const QString& value) {
    lexor::settings().set(QStringLiteral("lexor2003"), QStringLiteral("tester.ile"), key, value);
  }
  // A book of n words with these pages (the trailing record is added).
  void book(const char* id, int words, std::vector<PageTag> pages = {}) {
    prog->makeBook(id, numberedWords(words));
    if (pages.empty()) return;
    pages.resize(static_cast<std::size_t>(corvex::pagesForWords(words)));
    PageTag trailing;
    trailing.state = 0;
    pages.push_back(trailing);
    ASSERT_TRUE(prog->writePages(id, pages));
  }
  QStringList messages() const { return lexor::test::testServices().messages->texts(); }
  // The next modal dialog is handled by `f`, which returns exec()'s result.
  template <typename Form, typename F>
  void onDialog(F f) {
    services().dialogs->dialogHandlers.push_back([f](QDialog& d) {
      auto* form = dynamic_cast<Form*>(&d);
      EXPECT_NE(form, nullptr) << d.objectName().toStdString();
      return form ? f(*form) : 0;
    });
  }

  std::unique_ptr<corvex::fixtures::ProgramFolder> prog;
  int today = 0;
};

}  // namespace lexsel::test
