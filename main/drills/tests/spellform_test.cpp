// The spelling drill: answers, degrees, the no-device mode, the pause after a
// right answer, speech only on explicit events, and the wrong words.
#include "drillfixture.h"
#include "main/drills/spellform.h"
#include "main/learning/meaningscroll.h"
#include "main/learning/tests/meaningwhole.h"
#include "main/learning/pageformwidgets.h"
#include "platform/speech.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>

namespace lexmain::test {
namespace {

using State = SpellForm::State;

class SpellTest : public DrillTest {};

TEST_F(SpellTest, AnswersIgnoreLetterCaseAndAnEmptyBoxIsWrong) {
  struct Case {
    const char* typed;
    bool right;
  } cases[] = {{"apple", true}, {"APPLE", true}, {"ApPlE", true}, {"", false}, {"appl", false}, {"apple ", false}};
  makeBook({{"apple", "'aepl", gbk("n.苹果"), {}}, {"pear", "pe@", gbk("n.梨"), {}}});
  for (const Case& c : cases) {
    SpellForm form;
    ASSERT_EQ(form.currentWord(), "apple");
    type(form.teWord, QString::fromLatin1(c.typed));
    EXPECT_EQ(form.state(), c.right ? State::Pausing : State::AwaitNext) << c.typed;
    EXPECT_EQ(form.drillScore().isRight(0), c.right) << c.typed;
    EXPECT_EQ(form.imgGood->isHidden(), !c.right);
    EXPECT_EQ(form.imgBad->isHidden(), c.right);
    EXPECT_EQ(form.piContrast->isHidden(), c.right);
  }
}

TEST_F(SpellTest, DegreeKeysStayWithinZeroToFiveAndAWrongAnswerRaisesUpToFive) {
  makeBook(corvex::fixtures::numberedWords(3), {5, 0, 4});
  SpellForm form;
  form.ckAutoInc->click();  // stored at once
  EXPECT_EQ(lexor::settings().get(QStringLiteral("lexor2003"), QStringLiteral("tester.ile"),
                                  QStringLiteral("ReviewSpellAutoInc")),
            QStringLiteral("-1"));
  key(form.teWord, Qt::Key_Up);
  EXPECT_EQ(degree(0), 5);
  type(form.teWord, QStringLiteral("nothing"));  // wrong at 5: stays 5
  EXPECT_EQ(degree(0), 5);
  key(form.teWord, Qt::Key_Return);  // moves on
  ASSERT_EQ(form.currentWord(), "word0001");
  key(form.teWord, Qt::Key_Down);
  EXPECT_EQ(degree(1), 0);
  key(form.teWord, Qt::Key_Up);
  EXPECT_EQ(degree(1), 1);
  EXPECT_EQ(form.pnDegree->text(), QStringLiteral("1"));
  type(form.teWord, QStringLiteral("word0001"));
  form.finishPause();
  ASSERT_EQ(form.currentWord(), "word0002");
  type(form.teWord, QString());  // wrong at 4: raised to 5
  EXPECT_EQ(degree(2), 5);
  EXPECT_EQ(form.pnDegree->text(), QStringLiteral("5"));
}

TEST_F(SpellTest, EnterDuringThePauseOrTheRightSoundCountsNothing) {
  // A right-answer sound that is still playing when Enter comes.
  QDir(prog.root()).mkpath(QStringLiteral("sound"));
  lexor::Pcm pcm;
  pcm.data.assign(1000, 128);
  ASSERT_TRUE(lexor::test::writeBytes(prog.path(QStringLiteral("sound/right.wav")),
                                      [&] { auto b = lexor::pcmWavBytes(pcm); return std::string(b.begin(), b.end()); }()));
  makeNumberedBook(3);
  SpellForm form;
  auto& sound = *lexor::test::testServices().sound;
  int enters = 0;
  sound.whileWaiting = [&] {
    ++enters;
    form.teWord->setText(QStringLiteral("zzz"));
    key(form.teWord, Qt::Key_Return);
  };
  type(form.teWord, QStringLiteral("word0000"));
  EXPECT_EQ(enters, 1);
  sound.whileWaiting = nullptr;
  ASSERT_EQ(form.state(), State::Pausing);
  type(form.teWord, QStringLiteral("word0000"));  // the box still holds the answer
  key(form.teWord, Qt::Key_Return);
  type(form.teWord, QStringLiteral("zzz"));
  EXPECT_EQ(form.state(), State::Pausing);
  EXPECT_EQ(form.currentWord(), "word0000");
  EXPECT_EQ(form.offset(), 0);
  EXPECT_TRUE(form.drillScore().isRight(0));  // no second answer counted
  EXPECT_TRUE(wrongWords().empty());
  form.finishPause();
  EXPECT_EQ(form.currentWord(), "word0001");  // exactly one word on
  EXPECT_EQ(form.state(), State::Asking);
  EXPECT_EQ(form.pnTotal->text(), QStringLiteral("还有  2 词"));
}

TEST_F(SpellTest, WithoutASoundDeviceTheMeaningIsTheQuestionAndNothingIsSpoken) {
  lexor::test::testServices().sound->hasDevice = false;
  globals().AudioReady = corvex::vcIfAudioReady();
  ASSERT_EQ(globals().AudioReady, 0);
  makeNumberedBook(2);
  SpellForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(form.noSound());
  EXPECT_TRUE(form.ckNoSound->isChecked());
  EXPECT_FALSE(form.ckNoSound->isEnabled());
  key(form.teWord, Qt::Key_F2);
  key(form.teWord, Qt::Key_F3);  // nothing to hide: the meaning stays
  key(form.teWord, Qt::Key_F4);
  QApplication::processEvents();
  EXPECT_TRUE(spoken().isEmpty());
  EXPECT_TRUE(form.noSound());
}

// The longest meanings of the school books' words (a, ill, round, set: the
// record shows 85 bytes and more of them; abandon's is wider than one line)
// are read whole: wrapped, no line cut at the picture's right or
// bottom edge, and what lies below its place reached by scrolling.
TEST_F(SpellTest, TheLongestMeaningsAreReadWhole) {
  lexor::test::testServices().sound->hasDevice = false;  // the meaning is shown at once
  globals().AudioReady = corvex::vcIfAudioReady();

  for (const char* text : test::kLongestMeanings) {
    auto words = corvex::fixtures::numberedWords(2);
    words[0].meaning = corvex::fixtures::gbk(text);
    words[0].word = "a";  // a short headword leaves the meaning the most room in the record
    words[0].pron = "ei";
    makeBook(words);
    SpellForm form;
    form.show();
    QApplication::processEvents();
    test::expectReadWhole(form.piMean, text);
    form.reject();
  }
}

TEST_F(SpellTest, SpeechOnlyOnANewWordF2F4AndSoundSwitchedOn) {
  makeNumberedBook(2);
  SpellForm form;
  EXPECT_TRUE(spoken().isEmpty());  // not before the window is there
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(spoken(), QStringList{QStringLiteral("word0000")});
  form.piPron->repaint();  // uncovering the window speaks nothing
  form.repaint();
  EXPECT_EQ(spoken().size(), 1);
  key(form.teWord, Qt::Key_F2);
  key(form.teWord, Qt::Key_F4);
  key(form.teWord, Qt::Key_F4);
  EXPECT_EQ(spoken().size(), 4);
  form.ckNoSound->click();  // on: quiet
  key(form.teWord, Qt::Key_F2);
  EXPECT_EQ(spoken().size(), 4);
  form.ckNoSound->click();  // off again: the word is heard
  EXPECT_EQ(spoken().size(), 5);
  key(form.teWord, Qt::Key_Escape);
  EXPECT_FALSE(form.finishedAllRight());
  EXPECT_EQ(lexor::settings().get(QStringLiteral("lexor2003"), QStringLiteral("tester.ile"), QStringLiteral("SpellNoSound")),
            QStringLiteral("0"));
}

TEST_F(SpellTest, FullRunScoresAndNotesWrongWordsOfTheFirstPassOnce) {
  makeNumberedBook(3);
  SpellForm form;
  // Pass 1: word0001 wrong. Pass 2: word0001 wrong again. Pass 3: right.
  for (const char* answer : {"word0000", "x", "word0002", "y", "word0001"}) {
    const bool right = QString::fromLatin1(answer).startsWith(QLatin1String("word"));
    type(form.teWord, QString::fromLatin1(answer));
    if (right) form.finishPause();
    else key(form.teWord, Qt::Key_Return);
    if (std::string(answer) == "word0002") {
      EXPECT_EQ(form.lbRounds->text(), QStringLiteral("第  2 遍"));
    }
  }
  EXPECT_TRUE(form.finishedAllRight());
  // 100 - 33.3 = 66; 66 - 2 x 33.3 < 0 -> 0
  EXPECT_EQ(globals().ExerciseScore, 0);
  EXPECT_EQ(globals().RangeWordsLeft, 0);
  EXPECT_EQ(wrongWords(), (std::vector<std::string>{"word0001"}));
}

TEST_F(SpellTest, NothingIsNotedWhileTheWrongWordsAreReviewedAndTheNotebookStaysCurrent) {
  struct Case {
    int reviewingWrong, notebookFlag;
    std::vector<std::string> inNote12;
  } cases[] = {{-1, -1, {}}, {0, -1, {"word0000"}}};
  makeNumberedBook(2);
  std::vector<std::string> probes;
  for (const Case& c : cases) {
    auto& g = globals();
    g.ReviewingWrongWords = c.reviewingWrong;
    g.ReviewNoteBookFlag = c.notebookFlag;
    g.CurBookFile = QStringLiteral("note3");
    corvex::vcSetCurNoteBook("note3");
    {
      SpellForm form;
      type(form.teWord, QStringLiteral("wrong"));
    }
    EXPECT_EQ(wrongWords(), c.inNote12);
    // The notebook being learned is the current one again.
    corvex::vcAppendNoteBook(g.WordDict, "probe", gbk("n.探针"));
    probes.push_back("probe");
    EXPECT_EQ(notebookWords("note3"), probes);
  }
}

}  // namespace
}  // namespace lexmain::test
