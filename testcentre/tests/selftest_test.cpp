// The self tests of the main program's test menu: which one the command line
// asks for, the recall test of the current book, the vocabulary estimate from
// the frequency levels, and the plain refusals when either has no words.
#include "common/dictwriter.h"
#include "engine/fixtures/bookfixture.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"
#include "suitekit/sidekit.h"
#include "testcentre/selftestform.h"
#include "testcentre/teststart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <set>

namespace lextest {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The second argument picks the test, matched without regard to case ("evaluate" picks Evaluate as
// well). A lone program name, an unknown word or an empty list all fall back to the choice window.
TEST(SelfTest, TheCommandLineChoosesTheTest) {
  const struct {
    QStringList args;
    SelfTestKind kind;
  } cases[] = {
      {{u("LexorTest")}, SelfTestKind::Choice},
      {{u("LexorTest"), u("Recall")}, SelfTestKind::Recall},
      {{u("LexorTest"), u("Evaluate")}, SelfTestKind::Evaluate},
      {{u("LexorTest"), u("evaluate")}, SelfTestKind::Evaluate},
      {{u("LexorTest"), u("Other")}, SelfTestKind::Choice},
      {{}, SelfTestKind::Choice},
  };
  // The failing case's arguments are joined into the message, so a failure names its row.
  for (const auto& c : cases) EXPECT_EQ(selfTestKind(c.args), c.kind) << c.args.join(u(" ")).toStdString();
}

// Each LevelResult reads as {level size, words asked, words known}, and a level adds size × known
// / asked. In "shares by level", 1000×4/5 + 1000×1/5 + 0 = 1000. In "a short level", 40×5/5 +
// 1000×2/5 = 440. In "rounded", 10×1/3 = 3.33, which becomes 3. A size of 0 or nothing asked adds
// nothing, so no division by zero is made.
TEST(SelfTest, TheEstimateIsTheShareKnownOfEachLevelTimesItsSize) {
  const struct {
    const char* what;
    std::vector<LevelResult> levels;
    int words;
  } cases[] = {
      {"all known", {{1000, 5, 5}, {1000, 5, 5}}, 2000},
      {"none known", {{1000, 5, 0}, {1000, 5, 0}}, 0},
      {"shares by level", {{1000, 5, 4}, {1000, 5, 1}, {1000, 5, 0}}, 1000},
      {"a level not installed counts nothing", {{1000, 5, 5}, {0, 0, 0}, {1000, 5, 5}}, 2000},
      {"a level never asked counts nothing", {{1000, 5, 5}, {1000, 0, 0}}, 1000},
      {"a short level by its own size", {{40, 5, 5}, {1000, 5, 2}}, 440},
      {"rounded to whole words", {{10, 3, 1}}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(estimateVocabulary(c.levels), c.words) << c.what;
}

// A draw gives at most min(count, size) values, so {3, 5} yields 3, and a size of zero or below
// yields none.
TEST(SelfTest, DrawsAreDistinctAndWithinTheRange) {
  lexor::test::installTestServices();
  const struct {
    int size, count;
    std::size_t drawn;
  } cases[] = {{1000, 5, 5}, {3, 5, 3}, {0, 5, 0}, {20, 20, 20}, {-1, 5, 0}};
  for (const auto& c : cases) {
    const auto d = drawDistinct(c.size, c.count);
    EXPECT_EQ(d.size(), c.drawn) << c.size;
    // The draws are put into a set, and an equal size shows that no value came twice.
    EXPECT_EQ(std::set<std::int32_t>(d.begin(), d.end()).size(), d.size()) << c.size;
    for (const std::int32_t v : d) EXPECT_TRUE(v >= 0 && v < c.size);
  }
}

// Each window test gets a fresh program folder and freshly installed test services. The services
// also collect the message boxes that are checked later.
class SelfTestWindow : public ::testing::Test {
 protected:
  void SetUp() override { lexor::test::installTestServices(); }
  corvex::fixtures::ProgramFolder prog;
};

// Recall draws kRecallWords distinct words of book 1b0 and pairs each word with its meaning.
TEST_F(SelfTestWindow, RecallAsksTheCurrentBooksWordsMeaningFirstHidden) {
  ASSERT_FALSE(prog.makeBook("1b0", corvex::fixtures::numberedWords(40)).empty());
  std::vector<SelfTestItem> items = recallItems(u("1b0"));
  ASSERT_EQ(items.size(), std::size_t(kRecallWords));
  std::set<QString> words;
  for (const SelfTestItem& i : items) {
    EXPECT_TRUE(i.word.startsWith(u("word"))) << i.word.toStdString();
    // numberedWords gives words such as "word0007" with the meaning "n.7". mid(4) skips "word",
    // and toInt drops the leading zeros so the meaning can be rebuilt.
    EXPECT_EQ(i.meaning, u("n.") + QString::number(i.word.mid(4).toInt()));
    words.insert(i.word);
  }
  EXPECT_EQ(words.size(), items.size()) << "each word once";

  SelfTestForm form(SelfTestKind::Recall, items, {});
  form.show();
  int finished = 0;
  QObject::connect(&form, &SelfTestForm::finished, [&finished] { ++finished; });
  EXPECT_TRUE(form.btReturn->isVisible()) << "the way back is there from the start";
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(form.lbWord->text(), items[i].word);
    EXPECT_NE(form.lbMeaning->text(), items[i].meaning) << "the meaning waits to be recalled";
    EXPECT_FALSE(form.btYes->isEnabled());
    // The disabled Yes must not move on, which the unchanged word on the next line confirms.
    form.btYes->click();  // not before the meaning was shown
    EXPECT_EQ(form.lbWord->text(), items[i].word);
    form.btShow->click();
    EXPECT_EQ(form.lbMeaning->text(), items[i].meaning);
    (i < 15 ? form.btYes : form.btNo)->click();
  }
  // The first 15 answers are Yes and the last 5 are No, so the summary starts with
  // recallResultText(20, 15). The list names a word that was not recalled (items[19]) but not a
  // recalled one (items[0]).
  EXPECT_TRUE(form.done());
  EXPECT_TRUE(form.teResult->toPlainText().startsWith(recallResultText(20, 15)));
  EXPECT_TRUE(form.teResult->toPlainText().contains(items[19].word)) << "the words not recalled are named";
  EXPECT_FALSE(form.teResult->toPlainText().contains(items[0].word + u("  ")));
  EXPECT_TRUE(form.btReturn->isVisible());
  // Return must emit finished exactly once.
  form.btReturn->click();
  EXPECT_EQ(finished, 1);
}

// Books 4b0 and 4b2 fill level slots 0 and 2, and 1b0 belongs to no level. So slot 1 keeps size 0,
// and only slots 0 and 2 give kLevelSample items each, in level order.
TEST_F(SelfTestWindow, TheEstimateSamplesEachInstalledFrequencyLevel) {
  ASSERT_FALSE(prog.makeBook("4b0", corvex::fixtures::numberedWords(1000)).empty());
  ASSERT_FALSE(prog.makeBook("4b2", corvex::fixtures::numberedWords(300)).empty());
  ASSERT_FALSE(prog.makeBook("1b0", corvex::fixtures::numberedWords(50)).empty());  // no level
  std::vector<LevelResult> levels;
  std::vector<SelfTestItem> items = estimateItems(levels);
  ASSERT_EQ(levels.size(), std::size_t(kFrequencyLevels));
  EXPECT_EQ(levels[0].size, 1000);
  EXPECT_EQ(levels[1].size, 0);
  EXPECT_EQ(levels[2].size, 300);
  ASSERT_EQ(items.size(), std::size_t(2 * kLevelSample));
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].level, i < kLevelSample ? 0 : 2);

  SelfTestForm form(SelfTestKind::Evaluate, items, levels);
  form.show();
  // The estimate has no step that reveals the meaning, so its Show button is hidden.
  EXPECT_FALSE(form.btShow->isVisible());
  EXPECT_TRUE(form.btReturn->isVisible());
  // Every word of the common level known, two of five of the rarer one.
  for (std::size_t i = 0; i < items.size(); ++i) (i < kLevelSample + 2 ? form.btYes : form.btNo)->click();
  ASSERT_TRUE(form.done());
  EXPECT_EQ(form.levels()[0].known, 5);
  EXPECT_EQ(form.levels()[2].known, 2);
  const QString result = form.teResult->toPlainText();
  // With kLevelSample words per level, all known of 1000 and two known of 300 give 1000 + 300×2/5
  // = 1120. Slots 1, 3 and 4 are empty and are shown counted from one as 2, 4 and 5.
  EXPECT_TRUE(result.contains(u("约为 1120 词"))) << result.toStdString();
  EXPECT_TRUE(result.contains(u("第 2、4、5"))) << "the levels not installed are named: " << result.toStdString();
}

// Each kind is started through LexorTestMain with nothing to ask. It must return 0 after showing
// exactly its one refusal message.
TEST_F(SelfTestWindow, WithoutWordsEachSaysWhyAndEnds) {
  // The user's saved book 1b0 lists words but its library is gone, and no
  // frequency level is installed.
  ASSERT_FALSE(prog.makeBook("1b0", corvex::fixtures::numberedWords(10)).empty());
  ASSERT_TRUE(QFile::remove(prog.bookFolder() + u("/1b0.lib")));
  ktcomm::DictEntry word;
  word.headword = "apple";
  word.sections[0].push_back(corvex::fixtures::gbk("n.苹果"));
  const QString d = prog.path(u("dictlib"));
  QString error;
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, {word}, d + "/mivoec.idx", d + "/mivoec.lib", &error));
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Phrase, {word}, d + "/mivoexp.idx", d + "/mivoexp.lib", &error));
  lexor::settings().set(u("lexor2003"), u("User"), u("name"), u("tester"));
  const struct {
    SelfTestKind kind;
    const char* message;
  } cases[] = {{SelfTestKind::Recall, kMsgRecallNoWords}, {SelfTestKind::Evaluate, kMsgNoFrequencyBooks}};
  for (const auto& c : cases) {
    // The collected messages are cleared on each pass, so each case compares only its own.
    lexor::test::testServices().messages->shown.clear();
    const QString before = QDir::currentPath();
    EXPECT_EQ(LexorTestMain(*qobject_cast<QApplication*>(QCoreApplication::instance()), {}, QString(), c.kind), 0);
    EXPECT_EQ(lexor::test::testServices().messages->texts(), QStringList{u(c.message)});
    // The dictionaries are closed and the current folder is put back, so the second case starts
    // from the same state as the first.
    lexkit::CloseDictionaries();
    QDir::setCurrent(before);
  }
}

}  // namespace
}  // namespace lextest
