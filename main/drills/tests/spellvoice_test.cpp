// Dictation while the word is still heard: an answer finished during the
// word's voice is judged on Enter, letters typed after that Enter do not join
// it, and an answer right after the voice is judged as always.
#include "main/drills/spellform.h"
#include "pronunciationfixture.h"

#include <QLineEdit>

namespace lexmain::test {
namespace {

using State = SpellForm::State;

class SpellVoiceTest : public PronunciationTest {};

TEST_F(SpellVoiceTest, AnswersTypedWhileTheWordPlaysAndRightAfterItAreScoredRight) {
  makeVoicedBook(6);
  auto& sound = *lexor::test::testServices().sound;
  sound.holdPlaying = true;
  SpellForm form;
  const auto answerOf = [&](int offset) { return QString::fromStdString(words[std::size_t(offset)].word); };
  int heardAnswers = 0;
  // Even words are answered while their voice plays, with a slip of the
  // fingers after Enter; odd ones once the voice has ended.
  sound.whileWaiting = [&] {
    if (form.state() != State::Asking || form.offset() % 2 != 0) return;
    ++heardAnswers;
    form.teWord->setText(answerOf(form.offset()));
    key(form.teWord, Qt::Key_Return, QStringLiteral("\r"));
    key(form.teWord, Qt::Key_C, QStringLiteral("c"));
    key(form.teWord, Qt::Key_Return, QStringLiteral("\r"));
  };
  form.show();
  QApplication::processEvents();
  for (int guard = 0; guard < 20 && !form.finishedAllRight() && form.isVisible(); ++guard) {
    if (form.state() == State::Pausing) {
      form.finishPause();
      continue;
    }
    ASSERT_EQ(form.state(), State::Asking) << "no answer may be judged wrong";
    // The learner types on into the box as it is: an even word still asked
    // here means its Enter was lost, and the next answer runs into it.
    const int next = form.offset() % 2 == 0 ? form.offset() + 1 : form.offset();
    form.teWord->insert(answerOf(next));
    key(form.teWord, Qt::Key_Return, QStringLiteral("\r"));
  }
  sound.whileWaiting = nullptr;
  EXPECT_EQ(heardAnswers, 3);
  EXPECT_TRUE(form.finishedAllRight());
  EXPECT_EQ(globals().ExerciseScore, 100);
  EXPECT_TRUE(wrongWords().empty());
}

}  // namespace
}  // namespace lexmain::test
