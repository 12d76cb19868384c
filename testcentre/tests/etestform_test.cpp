// The test window over a small book: paging to the last page, the two
// directions, answers overwritten, hand-in and abandoning (also by Esc and the
// close box), long choices scrolled.
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_text_get.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"
#include "testcentre/etestform.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using corvex::fixtures::gbk;
using corvex::fixtures::ProgramFolder;
using lextest::eTestForm;

// Wraps UTF-8 literals, so the Chinese texts in the expectations compare as QString.
QString u(const char* s) { return QString::fromUtf8(s); }

// Four nouns, four verbs and four adjectives, so each part of speech has enough words of its own
// to fill the four choices of a question; some meanings carry two senses split by a Chinese comma.
const char* const kWords[][2] = {
    {"apple", "n.苹果"}, {"run", "v.跑，奔跑"}, {"good", "a.好的"}, {"table", "n.桌子"},
    {"walk", "v.走，步行"}, {"big", "a.大的"}, {"book", "n.书"}, {"read", "v.读"},
    {"small", "a.小的"}, {"river", "n.河，江"}, {"write", "v.写"}, {"quick", "a.快的"},
};
// Must match the row count of kWords; setup() hands it on as BookWordCount.
constexpr int kBookWords = 12;

// A positive return from reading a word is taken to mean the book library is open, so tests can
// see whether hand-in or abandoning closed it.
bool libraryOpen(std::int32_t pos) {
  std::string word;
  return corvex::vcGetEnglishWordFromBook(pos, word) > 0;
}

// Counts pixels of the widget's grab with a grey level below 100; a choice picture with text drawn
// in it gives more than ten such pixels, and a blank one gives none.
int darkPixels(QWidget& w) {
  const QImage img = w.grab().toImage();
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 100;
  return dark;
}

// Sends only a press at (5,5), with no release, straight to the widget; the same value serves as
// the button and the held-buttons state.
void press(QWidget& w, Qt::MouseButton button) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

// Each test builds book "1b0" in its own program folder; index holds the library position of each
// word in book order.
struct TestWindow : ::testing::Test {
  ProgramFolder prog;
  std::vector<std::int32_t> index;

  TestWindow() {
    std::vector<corvex::fixtures::Word> words;
    // Every word gets the same pronunciation, its meaning converted to GBK, and an empty fourth
    // field.
    for (const auto& w : kWords) words.push_back({w[0], "w3:d", gbk(w[1]), {}});
    index = prog.makeBook("1b0", words);
  }
  // Closing the library here keeps a library left open by one test from carrying into the next.
  ~TestWindow() override { corvex::vcCloseBookLib(); }

  // n questions over the first n words, in book order.
  lextest::TestSetup setup(int n, int askByMeaning = 0) const {
    // TestWords lists book order numbers 0..n-1, so question i asks index[i]; the hand-in test
    // checks this through WordPos.
    lextest::TestSetup s;
    for (int w = 0; w < n; ++w) s.TestWords.push_back(w);
    s.TestQuestionCount = n;
    s.AskByMeaning = askByMeaning;
    s.BookIndex = index;
    s.BookWordCount = kBookWords;
    s.CurBookFile = u("1b0");
    return s;
  }
  // Choice k of the page that is (or is not) the asked word of its slot.
  static int rightChoice(const eTestForm& form, int slot) { return slot * 4 + form.paper().rightSlot(slot); }
  // Walks the four choices, skipping the right one; nth counts down only on wrong ones because &&
  // stops first. With the right answer in slot position 1, nth 2 skips positions 0 and 2 and
  // returns slot * 4 + 3. Past the third wrong one it gives -1.
  static int wrongChoice(const eTestForm& form, int slot, int nth = 0) {
    for (int c = 0; c < 4; ++c)
      if (c != form.paper().rightSlot(slot) && nth-- == 0) return slot * 4 + c;
    return -1;
  }
};

// "9b9" names a book that was never made, so loading fails with one message and no test starts.
TEST_F(TestWindow, ALibraryThatCannotBeOpenedStartsNoTest) {
  auto s = setup(8);
  s.CurBookFile = u("9b9");
  eTestForm form(s);
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(lexor::test::testServices().messages->texts(), QStringList{u("词库文件打开错误.")});
}

// Nine questions take three pages, and the last page holds only question 9; its captions still run
// to No. 12. Eight questions fill two pages exactly.
TEST_F(TestWindow, PagesRunForwardToTheLastWithEmptySlotsPastTheLastQuestion) {
  struct Case {
    int questions;
    int pages;
    QStringList lastCaptions;
    int askedOnLast;
  };
  const Case cases[] = {
      {9, 3, {u("No. 9"), u("No. 10"), u("No. 11"), u("No. 12")}, 1},
      {8, 2, {u("No. 5"), u("No. 6"), u("No. 7"), u("No. 8")}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.questions);
    eTestForm form(setup(c.questions));
    ASSERT_TRUE(form.loaded());
    EXPECT_EQ(form.pnTotal->text(), QStringLiteral("共  %1 题").arg(c.questions));
    EXPECT_EQ(form.frQuestion[0]->title(), u("No. 1"));
    EXPECT_EQ(form.lbWord[0]->text(), u("apple"));
    // Next is pressed pages - 1 times and must stay enabled until the last page, where it turns
    // off.
    for (int page = 1; page < c.pages; ++page) {
      EXPECT_TRUE(form.btNext->isEnabled()) << page;
      form.btNext->click();
    }
    EXPECT_FALSE(form.btNext->isEnabled());
    EXPECT_EQ(form.paper().currentPage(), c.pages - 1);
    form.show();
    for (int q = 0; q < 4; ++q) {
      EXPECT_EQ(form.frQuestion[std::size_t(q)]->title(), c.lastCaptions[q]);
      const bool asked = q < c.askedOnLast;
      EXPECT_EQ(form.lbWord[std::size_t(q)]->text().isEmpty(), !asked) << q;
      for (int k = q * 4; k < q * 4 + 4; ++k) {
        EXPECT_EQ(form.paper().choice(k) != -1, asked) << k;
        EXPECT_EQ(form.rbAnswer[std::size_t(k)]->isEnabled(), asked) << k;
        EXPECT_EQ(darkPixels(*form.piMean[std::size_t(k)]) > 10, asked) << "choice " << k << " drawn";
      }
    }
    // The last page starts at question 4 * (pages - 1): with nine questions that is question 8,
    // "small".
    EXPECT_EQ(form.lbWord[0]->text(), QString::fromLatin1(kWords[4 * (c.pages - 1)][0]));
  }
}

// Asking by word shows the English in bold Arial; asking by meaning shows the Chinese meaning in
// 宋体, not bold. Both use 12 points.
TEST_F(TestWindow, TheDirectionSetsTheQuestionTextAndItsFont) {
  struct Case {
    int askByMeaning;
    const char* question0;
    QString family;
    bool bold;
  };
  const Case cases[] = {{0, "apple", u("Arial"), true}, {1, "n.苹果", u("宋体"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.askByMeaning);
    eTestForm form(setup(8, c.askByMeaning));
    ASSERT_TRUE(form.loaded());
    EXPECT_EQ(form.lbWord[0]->text(), u(c.question0));
    EXPECT_EQ(form.lbWord[1]->text(), c.askByMeaning ? u("v.跑，奔跑") : u("run"));
    const QFont f = form.lbWord[2]->font();
    EXPECT_EQ(f.families().value(0), c.family);
    EXPECT_EQ(f.pointSize(), 12);
    EXPECT_EQ(f.bold(), c.bold);
  }
}

// Question 1 sits in slot 1 of page 0, so its page choices are 4..7.
TEST_F(TestWindow, TickingAnotherChoiceOverwritesTheAnswer) {
  eTestForm form(setup(8));
  const int right = rightChoice(form, 1);
  const int wrong = wrongChoice(form, 1);
  form.rbAnswer[std::size_t(wrong)]->click();
  EXPECT_EQ(form.questions()[1].ChosenPos, form.paper().choice(wrong));
  EXPECT_EQ(form.questions()[1].IsRight, 0);
  press(*form.piMean[std::size_t(right)], Qt::LeftButton);  // a click on the picture ticks its button
  EXPECT_TRUE(form.rbAnswer[std::size_t(right)]->isChecked());
  EXPECT_FALSE(form.rbAnswer[std::size_t(wrong)]->isChecked());
  EXPECT_EQ(form.questions()[1].ChosenPos, index[1]);
  EXPECT_EQ(form.questions()[1].IsRight, 1);
  // nth 2 picks the third wrong choice, a different word from the first wrong one.
  const int otherWrong = wrongChoice(form, 1, 2);
  form.rbAnswer[std::size_t(otherWrong)]->click();
  EXPECT_EQ(form.questions()[1].ChosenPos, form.paper().choice(otherWrong));
  EXPECT_EQ(form.questions()[1].IsRight, 0);
  for (int i : {0, 2, 3}) EXPECT_EQ(form.questions()[std::size_t(i)].ChosenPos, -1) << i;

  // A new page starts with nothing ticked; the answers given stay.
  form.btNext->click();
  for (auto* b : form.rbAnswer) EXPECT_FALSE(b->isChecked());
  EXPECT_NE(form.questions()[1].ChosenPos, -1);
}

// Twelve questions, but only page 0 is seen. Only questions 0 and 2 get answers; the rest keep
// ChosenPos -1 and IsRight 0, and the library stays open for the result window.
TEST_F(TestWindow, HandingInOnTheFirstPageLeavesTheRestUnansweredAndTheLibraryOpen) {
  eTestForm form(setup(12));
  form.rbAnswer[std::size_t(rightChoice(form, 0))]->click();
  form.rbAnswer[std::size_t(wrongChoice(form, 2))]->click();
  form.btDone->click();
  EXPECT_TRUE(form.handedIn());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const auto& q = form.questions();
  ASSERT_EQ(q.size(), 12u);
  EXPECT_EQ(q[0].ChosenPos, index[0]);
  EXPECT_EQ(q[0].IsRight, 1);
  EXPECT_NE(q[2].ChosenPos, -1);
  EXPECT_EQ(q[2].IsRight, 0);
  for (std::size_t i = 0; i < q.size(); ++i) {
    EXPECT_EQ(q[i].WordPos, index[i]);
    if (i == 0 || i == 2) continue;
    EXPECT_EQ(q[i].ChosenPos, -1) << i;
    EXPECT_EQ(q[i].IsRight, 0) << i;
  }
  EXPECT_TRUE(libraryOpen(index[0])) << "the result window reads the words";
}

// The Cancel button abandons the test without asking. Esc and the close box both ask, and the
// answers No, No, Yes are taken in that order, so the window and the library survive until the
// third question.
TEST_F(TestWindow, AbandoningClosesTheLibraryAndEscAsksFirst) {
  auto& messages = *lexor::test::testServices().messages;
  {
    eTestForm form(setup(8));
    form.rbAnswer[0]->click();
    form.btCancel->click();
    EXPECT_FALSE(form.handedIn());
    EXPECT_FALSE(libraryOpen(index[0]));
    EXPECT_TRUE(messages.shown.empty()) << "the button itself needs no question";
  }
  eTestForm form(setup(8));
  form.show();
  messages.answers = {lexor::MsgAnswer::No, lexor::MsgAnswer::No, lexor::MsgAnswer::Yes};
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &esc);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.close()) << "the close box asks too";
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(libraryOpen(index[0]));
  QCoreApplication::sendEvent(&form, &esc);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.handedIn());
  EXPECT_FALSE(libraryOpen(index[0]));
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_EQ(messages.shown[0].text, u("要中止考试吗？中止后本次考试的解答都不保留。"));
  EXPECT_EQ(messages.shown[0].buttons, lexor::MsgButtons::YesNoDefaultNo) << "Enter keeps the test";
}

// Picture 5 is choice 1 of slot 1. Each right press moves the text 96 pixels left, and it stops
// after seven steps at -672. Left presses move it back the same way and stop at 0; a left press
// also ticks the choice.
TEST_F(TestWindow, RightPressesScrollALongChoiceLeftAndLeftPressesBack) {
  eTestForm form(setup(8));
  auto& picture = *form.piMean[5];
  std::vector<int> offsets;
  for (int i = 0; i < 8; ++i) {
    press(picture, Qt::RightButton);
    offsets.push_back(picture.offset);
  }
  EXPECT_EQ(offsets, (std::vector<int>{-96, -192, -288, -384, -480, -576, -672, -672}));
  EXPECT_FALSE(form.rbAnswer[5]->isChecked()) << "a right press ticks nothing";
  offsets.clear();
  for (int i = 0; i < 8; ++i) {
    press(picture, Qt::LeftButton);
    offsets.push_back(picture.offset);
  }
  EXPECT_EQ(offsets, (std::vector<int>{-576, -480, -384, -288, -192, -96, 0, 0}));
  EXPECT_TRUE(form.rbAnswer[5]->isChecked());
  // The next page shows its choices from the start.
  press(picture, Qt::RightButton);
  form.btNext->click();
  EXPECT_EQ(picture.offset, 0);
}

}  // namespace
