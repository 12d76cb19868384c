#include "pageformfixture.h"

#include "common/dictwriter.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/meaningscroll.h"
#include "main/learning/tests/meaningwhole.h"
#include "main/learning/spellcomparison.h"
#include "main/learning/worddetailpanel.h"
#include "main/shell/cmlexorcommon.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/speech.h"

#include <QAction>
#include <functional>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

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
  // A word dictionary that knows words 21 to 27 (page 3): meaning, English
  // explanation and a plural form that all name the word.
  void makeDictionary() {
    std::vector<ktcomm::DictEntry> words;
    for (int i = 21; i <= 27; ++i) {
      const std::string w = "word00" + std::to_string(i);
      ktcomm::DictEntry e;
      e.headword = w;
      e.sections[0].push_back(lexor::toGbk(QStringLiteral("n.词义") + QString::fromStdString(w)));
      e.sections[1].push_back("the meaning of " + w);
      e.sections[4].push_back(w + "s");
      words.push_back(std::move(e));
    }
    std::vector<ktcomm::DictEntry> phrases(1);
    phrases[0].headword = "by the way";
    phrases[0].sections[0].push_back("x");
    const QString d = prog.path(QStringLiteral("dictlib"));
    QString error;
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, words, d + "/mivoec.idx", d + "/mivoec.lib", &error));
    ASSERT_TRUE(
        ktcomm::writeDictionary(ktcomm::DictKind::Phrase, phrases, d + "/mivoexp.idx", d + "/mivoexp.lib", &error));
    auto& g = globals();
    ktcomm::vcInitDictObject(g.WordDict, lexor::toGbk(d + "/mivoec.idx"), lexor::toGbk(d + "/mivoec.lib"));
    ktcomm::vcInitExpDictObject(g.PhraseDict, lexor::toGbk(d + "/mivoexp.idx"), lexor::toGbk(d + "/mivoexp.lib"));
    ASSERT_EQ(ktcomm::vcCmOpenDict(g.WordDict), 0);
    ASSERT_EQ(ktcomm::vcCmOpenExpDict(g.PhraseDict), 0);
  }
  // Everything the panel shows, note box and both panes.
  static QString panelText(const PageForm& f) {
    return f.detail->teNote->toPlainText() + f.detail->rtfMainDetail->toPlainText() +
           f.detail->rtfSecondDetail->toPlainText();
  }
  // True when the picture shows nothing but its background above the row's
  // underline (y 22).
  static bool blank(QWidget* w) {
    const QImage img = w->grab().toImage();
    for (int y = 0; y < std::min(img.height(), 22); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != img.pixel(0, 0)) return false;
    return true;
  }
};

TEST_F(SpellTest, SpellingShowsNothingOfTheAskedWordUntilItIsAnswered) {
  makeDictionary();
  PageForm& f = openAt(3);
  ASSERT_TRUE(panelText(f).contains("word0021"));
  ASSERT_FALSE(blank(f.piCurWord));
  ASSERT_FALSE(blank(f.piCurPron));
  f.ToggleSpelling();
  EXPECT_EQ(f.SpellRow, 0);
  EXPECT_EQ(f.CurRow, 0);
  EXPECT_FALSE(panelText(f).contains("word0021"));
  EXPECT_TRUE(f.detail->rtfMainDetail->toPlainText().isEmpty());
  EXPECT_TRUE(blank(f.piCurWord));
  EXPECT_TRUE(blank(f.piCurPron));
  for (int row = 0; row < 7; ++row) EXPECT_TRUE(blank(f.Picture1[row])) << row;
  // Judged: the answered word is back in its row, the strip and the panel.
  type(f, QStringLiteral("word0021"));
  EXPECT_EQ(f.SpellRow, 1);
  EXPECT_TRUE(panelText(f).contains("n.词义word0021"));
  EXPECT_FALSE(blank(f.piCurWord));
  EXPECT_FALSE(blank(f.piCurPron));
  EXPECT_FALSE(blank(f.Picture1[0]));
  EXPECT_TRUE(blank(f.Picture1[1]));  // the row asked now
  // A new page during the practice hides everything again.
  key(Qt::Key_PageDown);
  EXPECT_EQ(f.CurRow, 0);
  EXPECT_TRUE(blank(f.piCurWord));
  EXPECT_FALSE(panelText(f).contains("word0028"));
  key(Qt::Key_Escape);
  EXPECT_FALSE(blank(f.piCurWord));
  EXPECT_FALSE(blank(f.Picture1[1]));
}

TEST_F(SpellTest, ALongMeaningIsShownWholeInThePanel) {
  // 48 characters after the part of speech: the longest meaning a record holds.
  QString meaning = QStringLiteral("n.");
  for (int i = 0; i < 12; ++i) meaning += QStringLiteral("垃圾废物");
  auto words = corvex::fixtures::numberedWords(100);
  words[0].meaning = lexor::toGbk(meaning);
  positions = prog.makeBook("1b0", words);
  ASSERT_TRUE(prog.writeDegrees("1b0", std::vector<int>(100, 0)));
  writePages(pages(15, 0));
  PageForm& f = open();
  f.ToggleSpelling();
  ASSERT_EQ(f.SpellRow, 0);
  const QRect box = f.piTestMean->rect();
  // Wrapped in the panel's font or a smaller one, it fits the picture.
  const QFont font = SpellingMeaningFont(meaning, f.piTestMean->font(), box, 1);
  EXPECT_LE(QFontMetrics(font).boundingRect(box, Qt::TextWordWrap, meaning).height(), box.height());
  // Drawn on more than one line, nothing in the picture's last column.
  const QImage img = f.piTestMean->grab().toImage();
  const QRgb back = img.pixel(0, 0);
  int lowestInk = -1;
  bool rightEdge = false;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != back) {
        lowestInk = y;
        rightEdge = rightEdge || x == img.width() - 1;
      }
  EXPECT_GT(lowestInk, 30) << "one line only";
  EXPECT_FALSE(rightEdge) << "cut at the edge";
}

// The longest meanings of the school books' words (a, ill, round, set: the
// record shows 85 bytes and more of them; abandon's is wider than one line),
// in the shapes they have: part-of-speech marks, brackets, separators.
// Each is read whole in the spelling panel: no line cut at the picture's
// bottom or right edge, and what lies below the place can be scrolled to.
TEST_F(SpellTest, TheLongestMeaningsAreReadWholeInTheSpellingPanel) {
  for (const char* text : test::kLongestMeanings) {
    std::string meaning = corvex::fixtures::gbk(text);
    auto words = corvex::fixtures::numberedWords(100);
    words[0].meaning = meaning;
    words[0].word = "a";  // a short headword leaves the meaning the most room in the record
    words[0].pron = "ei";
    positions = prog.makeBook("1b0", words);
    ASSERT_TRUE(prog.writeDegrees("1b0", std::vector<int>(100, 0)));
    writePages(pages(15, 0));
    PageForm& f = open();
    f.ToggleSpelling();
    ASSERT_EQ(f.SpellRow, 0);
    test::expectReadWhole(f.piTestMean, text);
    drop();
  }
}

// The detail tab chosen stays chosen while the learner moves through the
// words: by a click on a word, the arrow keys or a new page.
TEST_F(SpellTest, TheChosenDetailTabStaysForTheNextWords) {
  makeDictionary();
  PageForm& f = openAt(3);
  ASSERT_TRUE(f.detail->rtfMainDetail->toPlainText().startsWith("<<<英释>>>"));
  f.detail->pnDetail_Click(0);
  ASSERT_TRUE(f.detail->rtfMainDetail->toPlainText().startsWith("<<<词义>>>"));
  struct Move {
    const char* how;
    std::function<void()> go;
    const char* word;
  } moves[] = {
      {"a click on row 2", [&] { f.piWord_MouseDown(2, 1); }, "word0023"},
      {"the right arrow", [&] { key(Qt::Key_Right); }, "word0024"},
      {"the page back and forth", [&] { key(Qt::Key_PageUp); key(Qt::Key_PageDown); }, "word0021"},
  };
  for (const Move& m : moves) {
    m.go();
    EXPECT_EQ(f.detail->curWordText(), QString::fromLatin1(m.word)) << m.how;
    EXPECT_TRUE(f.detail->rtfMainDetail->toPlainText().startsWith("<<<词义>>>")) << m.how;
    EXPECT_TRUE(f.detail->tabLit(0)) << m.how;
    EXPECT_FALSE(f.detail->tabLit(1)) << m.how;
  }
}

TEST_F(SpellTest, EnterWhileTheRightAnswerSoundsIsIgnored) {
  lexor::Pcm tone;
  tone.data.assign(200, 128);
  ASSERT_TRUE(QDir(prog.root()).mkpath(QStringLiteral("sound")));
  ASSERT_TRUE(lexor::saveFile(prog.path(QStringLiteral("sound/right.wav")), lexor::pcmWavBytes(tone)));
  auto& sound = *lexor::test::testServices().sound;
  ASSERT_EQ(corvex::vcIfAudioReady(), 1);
  PageForm& f = openAt(3);
  f.ToggleSpelling();
  int rowDuringSound = -1;
  sound.holdPlaying = true;
  sound.whileWaiting = [&] {
    key(Qt::Key_Return);  // a quick second Enter, box already judged
    rowDuringSound = f.SpellRow;
  };
  type(f, QStringLiteral("word0021"));
  sound.whileWaiting = nullptr;
  sound.holdPlaying = false;
  EXPECT_EQ(sound.played.size(), 1u);
  EXPECT_EQ(rowDuringSound, 0);
  EXPECT_EQ(f.SpellRow, 1) << "two Enters within the sound advance one row";
  EXPECT_EQ(globals().RowWordVisible[1], 0);
}

TEST_F(SpellTest, RecallKeepsHiddenMeaningsOffThePanel) {
  makeDictionary();
  PageForm& f = openAt(3);
  f.ToggleRecall();
  EXPECT_FALSE(f.detail->rtfMainDetail->toPlainText().contains("词义word0021"));
  EXPECT_FALSE(f.detail->rtfMainDetail->toPlainText().contains("meaning of"));
  f.piMean_MouseDown(0, 1);  // revealed by a click: the panel shows it too
  EXPECT_TRUE(f.detail->rtfMainDetail->toPlainText().contains("n.词义word0021"));
  key(Qt::Key_Right);  // hides row 0 again, moves to the hidden row 1
  EXPECT_EQ(f.CurRow, 1);
  EXPECT_FALSE(f.detail->rtfMainDetail->toPlainText().contains("词义word0022"));
  f.piMean_MouseDown(1, 2);  // a right click reveals
  EXPECT_TRUE(f.detail->rtfMainDetail->toPlainText().contains("the meaning of word0022"));
  key(Qt::Key_Right);
  EXPECT_FALSE(f.detail->rtfMainDetail->toPlainText().contains("word0023"));
  f.ToggleRecall();  // the end of the mode shows everything
  EXPECT_TRUE(f.detail->rtfMainDetail->toPlainText().contains("n.词义word0023"));
}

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
