// The typing drill: accuracy, speed on a monotonic clock, the gauges.
#include "drillfixture.h"
#include "main/drills/typingform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lexmain::test {
namespace {

TEST(TypingLogic, AccuracySpeedAndTheResultLine) {
  struct Case {
    int words, right;
    double seconds;
    int accuracy, speed;
  } cases[] = {
      {9, 7, 60, 77, 9},     // 700 \ 9
      {20, 20, 100, 100, 12},  // 20 / (100 / 60)
      {5, 0, 120, 0, 2},     // 2.5 goes to the even neighbour
      {3, 3, 0, 100, 180},   // finished at once: counted as one second
      {3, 3, -5, 100, 180},  // never a negative time
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typingAccuracy(c.right, c.words), c.accuracy) << c.words << " " << c.right;
    EXPECT_EQ(typingSpeed(c.words, c.seconds), c.speed) << c.words << " " << c.seconds;
  }
  EXPECT_EQ(typingResult(77, 12), QStringLiteral("正确率:  77%   速度:  12词/分"));
  EXPECT_EQ(clockText(65'000), QStringLiteral("00:01:05"));
  EXPECT_EQ(clockText(3'725'000), QStringLiteral("01:02:05"));
}

class TypingTest : public DrillTest {};

TEST_F(TypingTest, NineWordsSevenExactInOneHundredSeconds) {
  makeNumberedBook(9);
  std::int64_t now = 5'000;
  TypingForm form;
  form.monotonicMs = [&] { return now; };
  EXPECT_EQ(form.pnTotal->text(), QStringLiteral("共  9词"));
  EXPECT_FALSE(form.teWord->isEnabled());
  form.btAgain->click();
  EXPECT_TRUE(form.running());
  EXPECT_EQ(form.pnTotal->text(), QStringLiteral("共  9 词"));
  for (int k = 0; k < 9; ++k) {
    ASSERT_EQ(form.lbWord->text(), QStringLiteral("word%1").arg(k, 4, 10, QLatin1Char('0')));
    // Word 3 typed with a capital, word 6 misspelt.
    const QString typed = k == 3 ? QStringLiteral("Word0003") : k == 6 ? QStringLiteral("wrod0006") : form.lbWord->text();
    form.teWord->setText(typed);
    if (k == 8) now += 100'000;
    key(form.teWord, Qt::Key_Return);
    if (k < 8) {
      EXPECT_EQ(form.progress(), k * 100 / 9) << k;
    }
  }
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("正确率:  77%   速度:  5词/分")});
  EXPECT_FALSE(form.running());
  EXPECT_FALSE(form.teWord->isEnabled());
  EXPECT_TRUE(form.lbWord->text().isEmpty());
  EXPECT_EQ(globals().DrillWordPos, 0);
}

TEST_F(TypingTest, PaceGaugeRisesWithLowerCaseLettersAndSinks) {
  makeNumberedBook(1);
  TypingForm form;
  form.btAgain->click();
  key(form.teWord, Qt::Key_A, QStringLiteral("A"));  // a capital does not count
  key(form.teWord, Qt::Key_1, QStringLiteral("1"));
  EXPECT_EQ(form.speedLevel(), 0);
  for (int i = 0; i < 25; ++i) key(form.teWord, Qt::Key_W, QStringLiteral("w"));
  EXPECT_EQ(form.speedLevel(), 100);  // no further than 100
  form.Timer2_Timer();
  EXPECT_EQ(form.speedLevel(), 95);
  for (int i = 0; i < 30; ++i) form.Timer2_Timer();
  EXPECT_EQ(form.speedLevel(), 0);
  // A range of one word: the first Enter ends the run.
  form.teWord->setText(QStringLiteral("word0000"));
  key(form.teWord, Qt::Key_Return);
  EXPECT_FALSE(form.running());
  ASSERT_EQ(messagesShown().size(), 1);
  EXPECT_TRUE(messagesShown().front().startsWith(QStringLiteral("正确率:  100%")));
}

}  // namespace
}  // namespace lexmain::test
