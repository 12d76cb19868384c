#include "pageformfixture.h"

#include "main/shell/cmlexorcommon.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace lexmain::test {
namespace {

class SpellTest : public PageFormTest {
 protected:
  PageForm& openAt(int page, std::vector<int> degrees = {}, int groupFirst = -1, int groupLast = -1) {
    makeBook(100);
    if (degrees.empty()) degrees.assign(100, 0);
    EXPECT_TRUE(prog.writeDegrees("1b0", degrees));
    writePages(pages(15, page));
    globals().GroupFirstPage = groupFirst;
    globals().GroupLastPage = groupLast;
    return open();
  }
  void type(PageForm& f, const QString& text) {
    f.teWord->setText(text);
    key(Qt::Key_Return);
  }
};

TEST_F(SpellTest, StartingHidesWordsAndAsksRowZero) {
  PageForm& f = openAt(3);
  f.Toolbar1_ButtonClick(QStringLiteral("Spell"));
  EXPECT_EQ(f.SpellingOn, -1);
  EXPECT_EQ(f.SpellRow, 0);
  EXPECT_EQ(f.CurWordText, QStringLiteral("word0021"));
  for (int row = 0; row < 7; ++row) EXPECT_EQ(globals().RowWordVisible[row], 0);
  EXPECT_FALSE(f.piSpell->isHidden());
  EXPECT_EQ(f.toolButton(QStringLiteral("Spell"))->text(), QStringLiteral("结束拼写"));
  EXPECT_FALSE(f.toolButton(QStringLiteral("ThinkMean"))->isEnabled());
  EXPECT_EQ(state(3), corvex::PageBeingLearned);  // starting marks the page
  // Arrow keys belong to the answer box now.
  EXPECT_FALSE(f.FormKeyDown(39));
  EXPECT_FALSE(f.FormKeyDown(36));
  EXPECT_EQ(f.CurRow, 0);
  key(Qt::Key_Escape);
  EXPECT_EQ(f.SpellingOn, 0);
  EXPECT_TRUE(f.piSpell->isHidden());
  EXPECT_EQ(f.toolButton(QStringLiteral("Spell"))->text(), QStringLiteral("拼写练习"));
  EXPECT_TRUE(f.toolButton(QStringLiteral("ThinkMean"))->isEnabled());
  for (int row = 0; row < 7; ++row) EXPECT_EQ(globals().RowWordVisible[row], 1);
}

TEST_F(SpellTest, AnswersAreJudged) {
  struct Case {
    const char* name;
    const char* answer;
    bool autoInc;
    int startDegree;
    int degree;      // of the asked word afterwards
    int nextRow;     // asked row after Enter
    bool wrongShown;
  } cases[] = {
      {"right in other case", "WORD0021", false, 2, 2, 1, false},
      {"empty moves on", "", false, 2, 2, 1, false},
      {"wrong, no auto increase", "word", false, 2, 2, 0, true},
      {"wrong, auto increase", "wordx", true, 2, 3, 0, true},
      {"wrong at 5 stays 5", "wordx", true, 5, 5, 0, true},
  };
  for (const auto& c : cases) {
    SaveUserSetting(QStringLiteral("NewWordSpellAutoInc"), c.autoInc ? QStringLiteral("1") : QStringLiteral("0"));
    std::vector<int> degrees(100, 0);
    degrees[21] = c.startDegree;
    PageForm& f = openAt(3, degrees);
    EXPECT_EQ(f.ckAutoInc->isChecked(), c.autoInc);
    f.ToggleSpelling();
    type(f, QString::fromLatin1(c.answer));
    EXPECT_EQ(degree(21), c.degree) << c.name;
    EXPECT_EQ(f.SpellRow, c.nextRow) << c.name;
    EXPECT_EQ(f.SpellWrong == -1, c.wrongShown) << c.name;
    EXPECT_EQ(!f.piContrast->isHidden(), c.wrongShown) << c.name;
    EXPECT_EQ(!f.imgWrong->isHidden(), c.wrongShown) << c.name;
    if (c.wrongShown) {
      // The next Enter clears the comparison and moves on, showing the word.
      key(Qt::Key_Return);
      EXPECT_EQ(f.SpellRow, 1) << c.name;
      EXPECT_EQ(f.SpellWrong, 0) << c.name;
      EXPECT_TRUE(f.teWord->text().isEmpty()) << c.name;
      EXPECT_TRUE(f.piContrast->isHidden()) << c.name;
    }
    EXPECT_EQ(globals().RowWordVisible[0], 1) << c.name;
    EXPECT_EQ(globals().RowWordVisible[1], 0) << c.name;
    EXPECT_EQ(f.CurWordText, QStringLiteral("word0022")) << c.name;
    drop();
  }
}

TEST_F(SpellTest, UpAndDownInTheAnswerBoxChangeTheAskedWordsDegree) {
  PageForm& f = openAt(3);
  f.ToggleSpelling();
  key(Qt::Key_Return);  // ask row 1
  f.teWord_KeyDown(38);
  f.teWord_KeyDown(38);
  f.teWord_KeyDown(40);
  EXPECT_EQ(degree(22), 1);
  EXPECT_EQ(degree(21), 0);
}

TEST_F(SpellTest, LastRowMovesToTheNextPageAndEndsAfterTheLast) {
  PageForm& f = openAt(13);
  f.ToggleSpelling();
  for (int i = 0; i < 7; ++i) key(Qt::Key_Return);
  EXPECT_EQ(globals().CurPage, 14);  // the practice goes on there at row 0
  EXPECT_EQ(f.SpellingOn, -1);
  EXPECT_EQ(f.SpellRow, 0);
  EXPECT_EQ(f.CurWordText, QStringLiteral("word0098"));
  EXPECT_EQ(state(14), corvex::PageBeingLearned);
  type(f, QStringLiteral("word0098"));
  EXPECT_EQ(f.SpellRow, 1);
  type(f, QStringLiteral("word0099"));
  EXPECT_EQ(f.SpellingOn, 0);  // ended on the last page of the range
  EXPECT_EQ(globals().CurPage, 14);
}

TEST_F(SpellTest, GroupEndsTheRangeOfSpelling) {
  PageForm& f = openAt(0, {}, 5, 6);
  EXPECT_EQ(globals().CurPage, 5);
  f.ToggleSpelling();
  for (int i = 0; i < 14; ++i) key(Qt::Key_Return);
  EXPECT_EQ(f.SpellingOn, 0);
  EXPECT_EQ(globals().CurPage, 6);
}

TEST_F(SpellTest, RecallHidesAndRevealsMeanings) {
  PageForm& f = openAt(3);
  f.Toolbar1_ButtonClick(QStringLiteral("ThinkMean"));
  EXPECT_EQ(f.RecallOn, -1);
  EXPECT_EQ(state(3), corvex::PageBeingLearned);
  EXPECT_TRUE(f.piCurWord->isHidden());
  EXPECT_FALSE(f.toolButton(QStringLiteral("Spell"))->isEnabled());
  EXPECT_EQ(f.toolButton(QStringLiteral("ThinkMean"))->text(), QStringLiteral("结束回想"));
  EXPECT_EQ(f.MeaningShown[21], 0);
  key(Qt::Key_Right);  // reveals row 0, then moves to row 1
  EXPECT_EQ(f.MeaningShown[21], -1);
  EXPECT_EQ(f.CurRow, 1);
  f.piMean_MouseDown(2, 1);
  EXPECT_EQ(f.MeaningShown[23], -1);
  f.piMean_MouseDown(2, 1);  // a second left click hides it again
  EXPECT_EQ(f.MeaningShown[23], 0);
  f.piMean_MouseDown(4, 2);  // right click shows a hidden meaning
  EXPECT_EQ(f.MeaningShown[25], -1);
  key(Qt::Key_PageDown);
  key(Qt::Key_PageUp);
  EXPECT_EQ(f.MeaningShown[21], -1);  // kept per word while the mode runs
  EXPECT_EQ(state(4), corvex::PageBeingLearned);
  key(Qt::Key_Escape);
  EXPECT_EQ(f.RecallOn, 0);
  EXPECT_EQ(f.MeaningShown[22], -1);
  EXPECT_FALSE(f.piCurWord->isHidden());
  f.ToggleRecall();
  EXPECT_EQ(f.MeaningShown[21], 0);  // a new start hides them all again
}

}  // namespace
}  // namespace lexmain::test
