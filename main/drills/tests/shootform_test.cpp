// The missile quiz: the flight geometry, the choice of wrong meanings with
// scripted random numbers, and a run through the window.
#include "drillfixture.h"
#include "main/drills/shootform.h"
#include "main/drills/shootlogic.h"
#include "platform/speech.h"

#include <QDir>
#include <QEnterEvent>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <deque>
#include <set>

namespace lexmain::test {
namespace {

using State = ShootForm::State;

TEST(ShootLogic, MissilesFlyToTheirTargetsOnTheDesignLayout) {
  const QRect satellite(2, 188, 165, 84);
  struct Case {
    QPoint start, target;
    int moves;
  } cases[] = {{{166, 46}, {23, 271}, 15}, {{190, 66}, {84, 271}, 11}, {{216, 88}, {112, 209}, 11},
               {{240, 108}, {153, 272}, 9}};
  for (int plane = 0; plane < 4; ++plane) {
    const Case& c = cases[plane];
    EXPECT_EQ(missileTarget(plane, satellite), c.target) << plane;
    QPoint m = c.start;
    int moves = 0;
    while (missileStep(m, c.target)) ++moves;
    EXPECT_EQ(moves, c.moves) << plane;
    EXPECT_LE(m.x(), c.target.x()) << plane;  // the x limit is reached first
    EXPECT_LT(m.y(), c.target.y()) << plane;
  }
}

// Random numbers from a script (taken modulo the bound), counting the draws.
struct Script {
  std::deque<std::uint32_t> values;
  std::uint32_t fallback = 0;
  int draws = 0;
  RandomBelow fn() {
    return [this](std::uint32_t bound) {
      ++draws;
      std::uint32_t v = fallback;
      if (!values.empty()) {
        v = values.front();
        values.pop_front();
      }
      return bound ? v % bound : 0;
    };
  }
};

TEST(ShootLogic, WrongMeaningsShareTheTypeAndNeverRepeat) {
  // Positions 100.. of ten words; types: even positions nouns, odd verbs.
  std::vector<std::int32_t> index;
  for (int k = 0; k < 10; ++k) index.push_back(100 + k);
  const WordType type = [](std::int32_t p) { return p % 2; };
  Script s;
  // Right plane 2 (word 104, a noun); plane 0: 104 (the right one, again),
  // 101 (verb), 106; plane 1: 106 (shown), 108; plane 3: 102.
  s.values = {2, 4, 1, 6, 6, 8, 2};
  const PlaneChoice c = choosePlanes(104, index, type, s.fn());
  EXPECT_EQ(c.rightPlane, 2);
  EXPECT_EQ(c.meaning, (std::array<std::int32_t, 4>{106, 108, 104, 102}));
  EXPECT_EQ(s.draws, 7);

  // A word of type 3 takes any other word.
  const WordType other = [](std::int32_t p) { return p == 104 ? 3 : p % 2; };
  s.values = {0, 1, 3, 5};
  const PlaneChoice any = choosePlanes(104, index, other, s.fn());
  EXPECT_EQ(any.meaning, (std::array<std::int32_t, 4>{104, 101, 103, 105}));
}

TEST(ShootLogic, AfterTwelveHundredTriesAnyTypeAndTheSearchIsBounded) {
  std::vector<std::int32_t> index{10, 11, 12, 13};
  const WordType lonely = [](std::int32_t p) { return p == 10 ? 0 : 1; };  // no other noun
  Script s;
  s.values = {0};
  s.fallback = 1;  // always word 11 after the first draw
  const PlaneChoice c = choosePlanes(10, index, lonely, s.fn());
  EXPECT_EQ(c.meaning[0], 10);
  EXPECT_EQ(c.meaning[1], 11);  // taken at try 1200
  // Planes 2 and 3: word 11 is shown already, every draw is a repeat; after
  // the bounded tries the book is scanned for a meaning not yet shown.
  EXPECT_EQ(c.meaning[2], 12);
  EXPECT_EQ(c.meaning[3], 13);
  EXPECT_EQ(s.draws, 1 + kTypedTries + 2 * kRandomTries);

  // A book with too few words: the plane stays empty instead of looping.
  std::vector<std::int32_t> tiny{10, 11};
  s.values = {3};
  s.draws = 0;
  const PlaneChoice t = choosePlanes(10, tiny, lonely, s.fn());
  EXPECT_EQ(t.meaning[3], 10);
  std::multiset<std::int32_t> shown(t.meaning.begin(), t.meaning.end());
  EXPECT_EQ(shown.count(11), 1u);
  EXPECT_EQ(shown.count(-1), 2u);
  EXPECT_LE(s.draws, 1 + 3 * kRandomTries);
}

class ShootTest : public DrillTest {
 protected:
  // Fires from the right plane or from the next one.
  void shoot(ShootForm& form, bool right) {
    form.finishWait();  // the pause before the word
    ASSERT_EQ(form.state(), State::Asking);
    const int target = right ? form.planes().rightPlane : (form.planes().rightPlane + 1) % 4;
    while (form.selectedPlane() != target) key(form.Text1, Qt::Key_Down);
    key(form.Text1, Qt::Key_Return);
    ASSERT_EQ(form.state(), State::Flying);
    key(form.Text1, Qt::Key_Return);  // ignored in flight
    key(form.Text1, Qt::Key_Up);
    EXPECT_EQ(form.selectedPlane(), target);
    form.finishWait();  // the flight
  }
};

TEST_F(ShootTest, HitMissDegreeKeysAndWrongWordsOfThePassOne) {
  makeBook(corvex::fixtures::numberedWords(5), {0, 5, 0, 0, 0});
  ShootForm form;
  EXPECT_EQ(form.state(), State::Delay);
  key(form.Text1, Qt::Key_Return);  // ignored before the word
  form.finishWait();
  ASSERT_EQ(form.currentWord(), "word0000");
  EXPECT_EQ(form.pnTotal->text(), QStringLiteral("还有 5词"));
  std::set<std::int32_t> meanings(form.planes().meaning.begin(), form.planes().meaning.end());
  EXPECT_EQ(meanings.size(), 4u);
  EXPECT_TRUE(meanings.count(positions[0]));
  key(form.Text1, Qt::Key_Up);  // plane 0 -> plane 3
  EXPECT_EQ(form.selectedPlane(), 3);
  key(form.Text1, Qt::Key_Down);
  EXPECT_EQ(form.selectedPlane(), 0);

  shoot(form, true);
  EXPECT_EQ(form.state(), State::HitPause);
  key(form.Text1, Qt::Key_Return);  // ignored during the pause
  form.finishWait();
  form.finishWait();
  ASSERT_EQ(form.currentWord(), "word0001");

  shoot(form, false);  // a miss: noted at once, degree keys after it
  EXPECT_EQ(form.state(), State::AwaitNext);
  EXPECT_EQ(wrongWords(), (std::vector<std::string>{"word0001"}));
  int visible = 0;
  for (QLabel* p : form.imgPlane) visible += p->isHidden() ? 0 : 1;
  EXPECT_EQ(visible, 1);
  key(form.Text1, Qt::Key_Up);
  EXPECT_EQ(degree(1), 5);
  key(form.Text1, Qt::Key_Down);
  key(form.Text1, Qt::Key_Down);
  EXPECT_EQ(degree(1), 3);
  key(form.Text1, Qt::Key_Return);  // any other key moves on
  form.finishWait();
  ASSERT_EQ(form.currentWord(), "word0002");
  for (int i = 2; i < 5; ++i) {
    shoot(form, true);
    form.finishWait();
  }
  // Pass 2: word0001 again, missed again: not noted a second time.
  form.finishWait();
  ASSERT_EQ(form.currentWord(), "word0001");
  EXPECT_EQ(form.lbRounds->text(), QStringLiteral("第  2 遍"));
  shoot(form, false);
  key(form.Text1, Qt::Key_Escape);  // after a miss Escape moves on like any key
  EXPECT_EQ(form.state(), State::Delay);
  form.finishWait();
  shoot(form, true);
  form.finishWait();
  form.finishWait();
  EXPECT_TRUE(form.finishedAllRight());
  EXPECT_EQ(globals().ExerciseScore, 40);  // 100 - 20, then 80 - 2 x 20
  EXPECT_EQ(wrongWords(), (std::vector<std::string>{"word0001"}));
}

TEST_F(ShootTest, ModeBoxesExcludeEachOtherAndTheSettingsAreKept) {
  makeNumberedBook(4);
  {
    ShootForm form;
    EXPECT_TRUE(form.ckHideword->isChecked());  // listening mode by default
    EXPECT_FALSE(form.ckNoSound->isChecked());
    form.ckNoSound->click();
    EXPECT_FALSE(form.ckHideword->isChecked());
    form.ckHideword->click();
    EXPECT_FALSE(form.ckNoSound->isChecked());
    form.ckNoSound->click();
    form.reject();
  }
  ShootForm again;
  EXPECT_FALSE(again.ckHideword->isChecked());
  EXPECT_TRUE(again.ckNoSound->isChecked());
}

TEST_F(ShootTest, EffectSoundsOnlyWhileTheyAreOnAndTheMouseSelectsAPlane) {
  QDir(prog.root()).mkpath(QStringLiteral("sound"));
  lexor::Pcm pcm;
  pcm.data.assign(200, 128);
  const auto bytes = lexor::pcmWavBytes(pcm);
  for (const char* f : {"fire.wav", "Order.wav", "Miss.wav", "Explode.wav"})
    ASSERT_TRUE(lexor::test::writeBytes(prog.path(QStringLiteral("sound/") + QLatin1String(f)),
                                        std::string(bytes.begin(), bytes.end())));
  makeNumberedBook(4);
  auto& played = lexor::test::testServices().sound->played;
  struct Case {
    bool effectsOff;
    std::size_t sounds;  // order (mouse), fire, miss
  } cases[] = {{true, 0}, {false, 3}};
  for (const Case& c : cases) {
    ShootForm form;
    if (c.effectsOff) form.ckEffectSound->click();
    form.finishWait();
    played.clear();
    const int wrong = form.planes().rightPlane == 1 ? 2 : 1;  // not the plane selected at the start
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(form.piExplain[wrong], &enter);  // hovering selects
    EXPECT_EQ(form.selectedPlane(), wrong);
    key(form.Text1, Qt::Key_Return);
    form.finishWait();
    EXPECT_EQ(form.state(), State::AwaitNext);
    EXPECT_EQ(played.size(), c.sounds) << c.effectsOff;
    form.reject();
  }
}

TEST_F(ShootTest, WithoutASoundDeviceTheWordIsShownAndTheModeBoxesAreOff) {
  lexor::test::testServices().sound->hasDevice = false;
  globals().AudioReady = corvex::vcIfAudioReady();
  makeNumberedBook(4);
  ShootForm form;
  form.show();
  form.finishWait();
  QApplication::processEvents();
  EXPECT_FALSE(form.ckHideword->isChecked());
  EXPECT_TRUE(form.ckNoSound->isChecked());
  EXPECT_FALSE(form.ckHideword->isEnabled());
  EXPECT_FALSE(form.ckNoSound->isEnabled());
  key(form.Text1, Qt::Key_F2);
  EXPECT_TRUE(spoken().isEmpty());
  form.reject();
}

}  // namespace
}  // namespace lexmain::test
