// The drills as the learning windows open them: by key, over the range they
// set, and the score board after a drill finished with every word right.
#include "drillfixture.h"
#include "main/drills/drillscommands.h"
#include "main/drills/spellform.h"
#include "main/shell/areacommands.h"
#include "suitekit/boardform.h"

#include <QLabel>
#include <QLineEdit>

namespace lexmain::test {
namespace {

// The area command table is cleared before registering and again after each test, so no
// registration carries into the next test.
class DrillCommandsTest : public DrillTest {
 protected:
  void SetUp() override {
    DrillTest::SetUp();
    clearAreaCommands();
    registerDrillsCommands();
  }
  void TearDown() override {
    clearAreaCommands();
    DrillTest::TearDown();
  }
  QStringList execed() const { return lexor::test::testServices().dialogs->execed; }
};

// For each of the four keys, an empty range, or a range starting at position 3 of a three-word
// list, still returns true but opens no dialog and shows no message.
TEST_F(DrillCommandsTest, EveryDrillHasItsKeyAndAnEmptyRangeOpensNothing) {
  makeNumberedBook(3);
  for (const char* k : {"SpellForm", "ClozeForm", "ShootForm", "TypingForm"}) {
    ASSERT_TRUE(hasAreaCommand(QLatin1String(k))) << k;
    globals().RangeWordCount = 0;
    EXPECT_TRUE(runAreaCommand(QLatin1String(k)));
    globals().PageFirstPos = 3;  // past the end of the list
    globals().RangeWordCount = 2;
    EXPECT_TRUE(runAreaCommand(QLatin1String(k)));
    globals().PageFirstPos = 0;
  }
  EXPECT_TRUE(execed().isEmpty());
  EXPECT_TRUE(messagesShown().isEmpty());
}

// Three words in the range make ShootForm show kShootNeedsFour and open nothing; four words open
// it.
TEST_F(DrillCommandsTest, MissileQuizNeedsFourWords) {
  makeNumberedBook(4);
  globals().RangeWordCount = 3;
  runAreaCommand(QStringLiteral("ShootForm"));
  EXPECT_EQ(messagesShown(), QStringList{QString::fromUtf8(kShootNeedsFour)});
  EXPECT_TRUE(execed().isEmpty());
  globals().RangeWordCount = 4;
  runAreaCommand(QStringLiteral("ShootForm"));
  EXPECT_EQ(execed(), QStringList{QStringLiteral("ShootForm")});
}

// Seven words with word0006 wrong in pass 1 take eight answers, which is why the loop is bounded
// at 8. The score stays below 100 although the word is right in pass 2, and the board shows that
// score.
TEST_F(DrillCommandsTest, ABoardAfterEveryWordRightNoneAfterEscape) {
  makeNumberedBook(7);
  globals().PageFirstPos = 0;
  globals().RangeWordCount = globals().RangeWordsLeft = 7;
  auto& dialogs = *lexor::test::testServices().dialogs;
  int shownScore = -1;
  // Pass 1: word 6 wrong; pass 2: right.
  dialogs.dialogHandlers.push_back([&](QDialog& d) {
    auto& form = static_cast<SpellForm&>(d);
    for (int k = 0; k < 8 && !form.finishedAllRight(); ++k) {
      const bool wrong = form.currentWord() == "word0006" && form.drillScore().pass() == 1;
      type(form.teWord, wrong ? QStringLiteral("nope") : QString::fromStdString(form.currentWord()));
      if (wrong) key(form.teWord, Qt::Key_Return);
      else form.finishPause();
    }
    // The form's result becomes the value exec returns to the command.
    return int(form.result());
  });
  // The second handler answers the board dialog and reads the score it shows.
  dialogs.dialogHandlers.push_back([&](QDialog& d) {
    shownScore = static_cast<lexkit::BoardForm&>(d).lbScore->text().toInt();
    return 1;
  });
  runAreaCommand(QStringLiteral("SpellForm"));
  EXPECT_EQ(execed(), (QStringList{QStringLiteral("SpellForm"), QStringLiteral("BoardForm")}));
  EXPECT_EQ(shownScore, 85);
  EXPECT_EQ(globals().ExerciseScore, 85);
  EXPECT_EQ(wrongWords(), (std::vector<std::string>{"word0006"}));

  // Leaving with Escape opens no board, so only one more exec is recorded.
  dialogs.dialogHandlers.push_back([&](QDialog& d) {
    key(static_cast<SpellForm&>(d).teWord, Qt::Key_Escape);
    return int(d.result());
  });
  runAreaCommand(QStringLiteral("SpellForm"));
  EXPECT_EQ(execed().size(), 3);  // no board
  EXPECT_EQ(execed().last(), QStringLiteral("SpellForm"));
}

}  // namespace
}  // namespace lexmain::test
