// The test centre's main window: the question options, what a test is
// handed, and that a test leaves the range panel's words alone.
#include "engine/fixtures/bookfixture.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"
#include "suitekit/rangepanel.h"
#include "suitekit/rangepanelwidget.h"
#include "suitekit/tests/closebox.h"
#include "suitekit/tests/nosources.h"
#include "testcentre/testmainform.h"
#include "testcentre/testoptions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <set>

namespace lextest {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

using lexkit::test::NoSources;

// A 40-word book "1b0" whose range is its last `rangeWords` words, shuffled.
struct TestCentre : ::testing::Test {
  // Each test gets its own program folder, in which "1b0" is made.
  corvex::fixtures::ProgramFolder prog;
  NoSources sources;
  // The model is built over sources that offer no files, with 35 as its second argument. Group 1
  // spans words 0..34, and the panel reads it as "第1组到第1组".
  lexkit::RangePanelModel model{sources, 35};
  // Every TestSetup the form hands to its start callback is recorded here, and no test window
  // opens.
  std::vector<TestSetup> handed;
  std::unique_ptr<MainForm> form;

  // With rangeWords = 20 the range is words 20..39. shuffleFirst reorders them in place, and this
  // order is the "panel's order" that later checks compare against.
  void open(int rangeWords) {
    model.BookIndex = prog.makeBook("1b0", corvex::fixtures::numberedWords(40));
    model.CurBookFile = u("1b0");
    model.CurBookTitle = u("四级词汇");
    model.BookWordCount = 40;
    model.StudyWords.clear();
    for (int w = 40 - rangeWords; w < 40; ++w) model.StudyWords.push_back(w);
    lexkit::shuffleFirst(model.StudyWords, rangeWords);
    model.StudyWordCount = rangeWords;
    model.RangeByGroup = 1;
    model.RangeFirstWord = 0;
    model.RangeLastWord = 34;
    form = std::make_unique<MainForm>(model, u("tom"), [this](const TestSetup& s, QWidget*) { handed.push_back(s); });
    // Refreshing makes the panel's labels reflect the model before any check reads them.
    form->panel->refresh();
  }
  QStringList messages() const { return lexor::test::testServices().messages->texts(); }
};

// By default the whole-range mode hides the count list (preset to 120), and the count shown is the
// range size.
TEST_F(TestCentre, TheRangeModesShowTheirControls) {
  open(20);
  EXPECT_EQ(form->windowTitle(), u("澄心记考试中心"));
  EXPECT_EQ(form->lbUser->text(), u("用户名：tom"));
  EXPECT_EQ(form->lbQtNum->text(), u("题目数量： 20"));
  EXPECT_EQ(form->panel->lbRange->text(), u("第1组到第1组"));
  EXPECT_EQ(form->panel->frm->title(), u("当前单词范围"));
  EXPECT_EQ(form->cbQtNum->currentText(), u("120"));
  EXPECT_TRUE(form->rbRangeMode[0]->isChecked());
  EXPECT_TRUE(form->rbGameType[0]->isChecked());
  EXPECT_TRUE(form->cbQtNum->isHidden());

  // "全部" is chosen first so the steps can show how it fares. The range sample keeps it, and the
  // whole-book sample replaces it with 80. Whole range then hides the list, and 80 survives the
  // return to the book sample.
  form->cbQtNum->setCurrentText(u("全部"));
  struct Step {
    int mode;
    bool countList;
    bool rangeFrame;
    const char* count;
  } steps[] = {
      {kRangeSample, true, true, "全部"},
      {kBookSample, true, false, "80"},  // a sample of the whole book has no "all"
      {kWholeRange, false, true, "80"},
      {kBookSample, true, false, "80"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.mode);
    form->rbRangeMode[std::size_t(s.mode)]->click();
    EXPECT_EQ(!form->cbQtNum->isHidden(), s.countList);
    EXPECT_EQ(!form->panel->frm->isHidden(), s.rangeFrame);
    EXPECT_EQ(form->cbQtNum->currentText(), u(s.count));
  }
}

// Game type 1 with a whole-book sample hands 20 distinct words asked by meaning. The model's range
// and count must stay untouched.
TEST_F(TestCentre, AWholeBookSampleLeavesTheRangeAlone) {
  open(12);
  const std::vector<std::int32_t> rangeBefore = model.StudyWords;
  form->rbGameType[1]->setChecked(true);
  form->rbRangeMode[kBookSample]->click();
  form->cbQtNum->setCurrentText(u("20"));
  form->btBegin->click();
  ASSERT_EQ(handed.size(), 1u);
  const TestSetup& sample = handed[0];
  EXPECT_EQ(sample.TestQuestionCount, 20);
  EXPECT_EQ(std::set<std::int32_t>(sample.TestWords.begin(), sample.TestWords.begin() + 20).size(), 20u);
  EXPECT_EQ(sample.AskByMeaning, 1);
  EXPECT_EQ(sample.BookIndex, model.BookIndex);
  EXPECT_EQ(sample.BookWordCount, 40);
  EXPECT_EQ(sample.CurBookFile, u("1b0"));
  EXPECT_EQ(model.StudyWords, rangeBefore);
  EXPECT_EQ(model.StudyWordCount, 12);

  // Back to the range: every word of it, in the panel's order.
  form->rbGameType[0]->setChecked(true);
  // With game type 0 and whole range, the count is the range size (12), the words come in the
  // panel's order, and the English word is asked.
  form->rbRangeMode[kWholeRange]->click();
  EXPECT_EQ(form->lbQtNum->text(), u("题目数量： 12"));
  form->btBegin->click();
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[1].TestQuestionCount, 12);
  EXPECT_EQ(std::vector<std::int32_t>(handed[1].TestWords.begin(), handed[1].TestWords.begin() + 12), rangeBefore);
  EXPECT_EQ(handed[1].AskByMeaning, 0);
  EXPECT_TRUE(messages().isEmpty());
}

// Enter on the panel's list still starts the test through the start button. Enter on Exit closes
// the window and starts nothing.
TEST_F(TestCentre, EnterChoosesTheFocusedButtonElseTheStartButton) {
  open(12);
  bool finished = false;
  QObject::connect(form.get(), &MainForm::finished, [&] { finished = true; });
  auto enter = [](QWidget* at) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(at, &key);
  };
  form->panel->cbMin->setFocus();
  enter(form->panel->cbMin);
  EXPECT_EQ(handed.size(), 1u);
  form->btExit->setFocus();
  enter(form->btExit);
  EXPECT_EQ(handed.size(), 1u) << "Enter on the exit button starts no test";
  EXPECT_TRUE(finished);
}

TEST_F(TestCentre, TheMainWindowsCloseBoxExits) {
  open(12);
  // Closing by the close box must finish the window without handing any test.
  EXPECT_TRUE(lexkit::test::closeBoxFinishes(*form));
  EXPECT_TRUE(handed.empty());
}

// A range of 7 words is refused twice: whole range gives too few questions, and a sample of 20
// exceeds the range. The messages arrive in that order.
TEST_F(TestCentre, RefusedTestsStartNothing) {
  open(7);
  form->btBegin->click();
  form->rbRangeMode[kRangeSample]->click();
  form->cbQtNum->setCurrentText(u("20"));
  form->btBegin->click();
  EXPECT_TRUE(handed.empty());
  EXPECT_EQ(messages(), (QStringList{u(kMsgTooFewQuestions), u(kMsgSampleTooBig)}));
}

}  // namespace
}  // namespace lextest
