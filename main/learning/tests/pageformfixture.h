#pragma once
// A program folder with one book "1b0" of numbered words, fresh shared state,
// and helpers to open the page-learning window on it headless.
#include "engine/fixtures/bookfixture.h"
#include "main/learning/pageform.h"
#include "main/learning/pagelogic.h"
#include "main/shell/lexorglobals.h"
#include "platform/testsupport/testservices.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <memory>

namespace lexmain::test {

using corvex::PageTag;

inline int today() { return lexor::dayNumber(QDate(2003, 3, 15)); }  // the fixed clock's day

class PageFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    auto& g = globals();
    g.UserDir = QStringLiteral("tester.ile");
    g.CurBookFile = QStringLiteral("1b0");
    g.CurBookTitle = QStringLiteral("测试书");
    g.GroupFirstPage = -1;
    g.GroupLastPage = -1;
    g.DegreeColors = {0, 2, 4, 9, 5, 12, 0, 0, 0};
  }
  void TearDown() override {
    form.reset();
    resetGlobals();
  }
  void makeBook(int words) { positions = prog.makeBook("1b0", corvex::fixtures::numberedWords(words)); }
  // Pages of the book, all not learned, with this stop page in the trailing record.
  std::vector<PageTag> pages(int count, int stop = -1) {
    std::vector<PageTag> p(static_cast<std::size_t>(count) + 1);
    p.back().state = static_cast<std::int16_t>(stop);
    return p;
  }
  void writePages(const std::vector<PageTag>& p) { ASSERT_TRUE(prog.writePages("1b0", p)); }
  PageForm& open() {
    globals().FormLoadOk = 0;
    form = std::make_unique<PageForm>();
    return *form;
  }
  // Sends a key to the window as the keyboard would.
  void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(form.get(), &press);
  }
  int degree(int word) const { return corvex::vcGetPriority(globals().WordTags[100 + word]); }
  int state(int page) const { return pageState(globals().PageTags[page]); }
  QStringList messagesShown() const { return lexor::test::testServices().messages->texts(); }
  void answer(lexor::MsgAnswer a) { lexor::test::testServices().messages->answers.push_back(a); }

  corvex::fixtures::ProgramFolder prog;
  std::vector<std::int32_t> positions;
  std::unique_ptr<PageForm> form;
};

}  // namespace lexmain::test
