// A whole test from the main window: the test pages, the hand-in, the
// results with the wrong words in note12; and an abandoned test, which
// records nothing. The range panel's words are the same afterwards.
#include "common/dictwriter.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"
#include "suitekit/rangepanel.h"
#include "suitekit/sidekit.h"
#include "suitekit/tests/nosources.h"
#include "testcentre/etestform.h"
#include "testcentre/resultform.h"
#include "testcentre/testmainform.h"
#include "testcentre/testrun.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace lextest {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

using lexkit::test::NoSources;

// Each test gets a 12-word book whose whole range is the panel's shuffled study list, dictionaries
// of one word and one phrase, a card file and a notebook.
struct WholeTest : ::testing::Test {
  corvex::fixtures::ProgramFolder prog;
  NoSources sources;
  lexkit::RangePanelModel model{sources, 35};
  lexor::test::TestServices& svc = lexor::test::testServices();

  void SetUp() override {
    ktcomm::DictEntry word;
    word.headword = "word0001";
    word.phonetics = "'w3:d";
    word.sections[ktcomm::SectionMeaning] = {"n.1"};
    ktcomm::DictEntry phrase;
    phrase.headword = "by the way";
    phrase.sections[ktcomm::SectionMeaning] = {"n.2"};
    const QString d = prog.path(u("dictlib"));
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, {word}, d + "/mivoec.idx", d + "/mivoec.lib"));
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Phrase, {phrase}, d + "/mivoexp.idx", d + "/mivoexp.lib"));
    // Dictionaries are opened with the program root as the current folder, as the start does after
    // entering the program folder. The user's folder is then restored.
    const QString userFolder = QDir::currentPath();
    QDir::setCurrent(prog.root());
    ASSERT_EQ(lexkit::OpenDictionaries(), 0);
    QDir::setCurrent(userFolder);
    ASSERT_EQ(corvex::vcCreateCardFile(), 0);
    ASSERT_EQ(corvex::vcCreateNoteBook(), 0);

    model.BookIndex = prog.makeBook("1b0", corvex::fixtures::numberedWords(12));
    model.CurBookFile = u("1b0");
    model.BookWordCount = 12;
    for (int w = 0; w < 12; ++w) model.StudyWords.push_back(w);
    // Shuffling all 12 words plays the panel's choice of a range; the test checks later that this
    // order survives the run.
    lexkit::shuffleFirst(model.StudyWords, 12);
    model.StudyWordCount = 12;
    corvex::vcSetReviewNoteBookFlag(0);
  }
  void TearDown() override { lexkit::CloseDictionaries(); }

  // note12 is counted with the notebook flag at -1, then the flag returns to 0 so later book calls
  // see a book again.
  static int note12Words() {
    corvex::vcSetReviewNoteBookFlag(-1);
    const int n = corvex::vcTmpGetNoteBookWordNum("note12");
    corvex::vcSetReviewNoteBookFlag(0);
    return n;
  }
};

TEST_F(WholeTest, AHandedInTestRecordsItsWrongWords) {
  const std::vector<std::int32_t> rangeBefore = model.StudyWords;
  MainForm form(model, u("tester"), runTestWindows);
  QString right;
  // Handlers answer the dialogs in the order they are executed: the test window first, then the
  // result window.
  svc.dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& test = dynamic_cast<eTestForm&>(d);
    // Question 1 right, question 2 wrong, the other ten never answered.
    test.rbAnswer[std::size_t(test.paper().rightSlot(0))]->click();
    // Buttons 4 to 7 belong to question 2, and (right + 1) % 4 is always a wrong slot.
    test.rbAnswer[std::size_t(4 + (test.paper().rightSlot(1) + 1) % 4)]->click();
    test.btDone->click();
    return 1;
  });
  svc.dialogs->dialogHandlers.push_back([&right](QDialog& d) {
    auto& result = dynamic_cast<ResultForm&>(d);
    right = result.pnRight->text() + u(" ") + result.pnResult->text();
    return 0;
  });
  form.btBegin->click();
  EXPECT_EQ(svc.dialogs->execed.size(), 2u);
  // 1 right out of 12 questions gives a score of 8 (100 / 12, truncated).
  EXPECT_EQ(right, u("答对  1 题 分 数 : 8"));
  // Eleven wrong words: question 2's wrong answer and the ten questions never answered.
  EXPECT_EQ(note12Words(), 11);
  EXPECT_EQ(model.StudyWords, rangeBefore);
  // The result window closed the book library.
  std::string word;
  EXPECT_EQ(corvex::vcGetEnglishWordFromBook(model.BookIndex[0], word), -1);

  // An abandoned test records nothing and shows no results.
  svc.dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& test = dynamic_cast<eTestForm&>(d);
    test.rbAnswer[std::size_t((test.paper().rightSlot(0) + 1) % 4)]->click();
    test.btCancel->click();
    return 0;
  });
  form.btBegin->click();
  // Only the test window was executed this time, so no result window followed the cancel.
  EXPECT_EQ(svc.dialogs->execed.size(), 3u);
  EXPECT_EQ(note12Words(), 11);
  EXPECT_TRUE(svc.messages->texts().isEmpty());
}

}  // namespace
}  // namespace lextest
