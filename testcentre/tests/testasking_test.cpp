// The test centre's two directions, as every asking window of the suite is
// checked: before a question is answered the answer can be read only as one
// of its four choices (nothing else on the window names it or marks the
// right one); once the test is handed in the result window shows it.
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "platform/codepage.h"
#include "platform/testsupport/screentext.h"
#include "platform/testsupport/testservices.h"
#include "testcentre/etestform.h"
#include "testcentre/resultform.h"
#include "testcentre/tests/resultfolder.h"

#include <QApplication>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using corvex::fixtures::gbk;
using corvex::fixtures::ProgramFolder;
using lexor::test::firstHolding;

const char* const kWords[][2] = {
    {"apple", "n.苹果"}, {"run", "v.跑，奔跑"}, {"good", "a.好的"},  {"table", "n.桌子"},
    {"walk", "v.走，步行"}, {"big", "a.大的"},  {"book", "n.书本"}, {"read", "v.读书"},
    {"small", "a.小的"}, {"river", "n.河流"},  {"write", "v.写字"}, {"quick", "a.快的"},
};
constexpr int kBookWords = 12;

struct TestCentreAsking : ::testing::Test {
  ProgramFolder prog;
  std::vector<std::int32_t> index;
  ktcomm::DictObject dict;

  void SetUp() override {
    std::vector<corvex::fixtures::Word> words;
    for (const auto& w : kWords) words.push_back({w[0], "w3:d", gbk(w[1]), {}});
    index = prog.makeBook("1b0", words);
    std::vector<ktcomm::DictEntry> entries(1);
    entries[0].headword = "apple";
    entries[0].sections[ktcomm::SectionMeaning] = {gbk("n.苹果")};
    lextest::prepareResultFolder(prog, dict, entries);
  }
  void TearDown() override {
    corvex::vcCloseBookLib();
    ktcomm::vcCmCloseDict(dict);
  }
};

TEST_F(TestCentreAsking, TheAnswerIsReadableOnlyAsOneOfItsChoicesUntilTheTestIsHandedIn) {
  struct Case {
    const char* direction;
    int askByMeaning;
    int answerColumn;  // of kWords: what question 1 asks for
  } cases[] = {{"根据英文选中文", 0, 1}, {"根据中文选英文", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    lextest::TestSetup setup;
    for (int w = 0; w < 8; ++w) setup.TestWords.push_back(w);
    setup.TestQuestionCount = 8;
    setup.AskByMeaning = c.askByMeaning;
    setup.BookIndex = index;
    setup.BookWordCount = kBookWords;
    setup.CurBookFile = QStringLiteral("1b0");
    QString answer = QString::fromUtf8(kWords[0][c.answerColumn]);
    if (c.askByMeaning == 0) answer = answer.mid(2);  // the meaning without its part of speech
    std::vector<lextest::TestQuestion> handedIn;
    {
      lextest::eTestForm form(setup);
      ASSERT_TRUE(form.loaded());
      form.show();
      QApplication::processEvents();
      // Everything but the choices (where the answer may also stand as
      // another question's wrong choice).
      QStringList around = lexor::test::widgetText(form);
      for (auto* q : form.lbWord) around << lexor::test::paintedText(*q);
      EXPECT_TRUE(firstHolding(around, answer).isEmpty()) << "named outside its choices: " << firstHolding(around, answer).toStdString();
      int holding = 0;
      for (int k = 0; k < 4; ++k) holding += !firstHolding(lexor::test::paintedText(*form.piMean[std::size_t(k)]), answer).isEmpty();
      EXPECT_EQ(holding, 1) << "the answer stands as exactly one choice";
      for (int k = 0; k < 4; ++k) EXPECT_FALSE(form.rbAnswer[std::size_t(k)]->isChecked()) << "no choice ticked for the learner";
      // A wrong choice for question 1, then handed in.
      const int wrong = (form.paper().rightSlot(0) + 1) % 4;
      form.rbAnswer[std::size_t(wrong)]->click();
      handedIn = form.questions();
      form.hide();
    }
    corvex::vcSetReviewNoteBookFlag(0);
    ASSERT_GT(corvex::vcOpenBookLib("1b0"), 0);
    lextest::ResultForm result(setup, handedIn, dict);
    result.show();
    QApplication::processEvents();
    const QStringList after = lexor::test::widgetText(result) + lexor::test::paintedText(result);
    EXPECT_FALSE(firstHolding(after, answer).isEmpty()) << "the result window does not give the answer";
    result.hide();
  }
}

}  // namespace
