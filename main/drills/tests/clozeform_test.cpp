// The cloze drill over a small word dictionary: sentences found and not
// found, the inflected form, the wrong words, and F2.
#include "drillfixture.h"
#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "main/drills/clozeform.h"
#include "platform/codepage.h"
#include "platform/testsupport/screentext.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace lexmain::test {
namespace {

using State = ClozeForm::State;

// ClozeTest builds a two-entry word dictionary and a three-word book (apple, zebra, quiet). Zebra
// has no dictionary entry, and quiet's only example holds no form of the word, so the three words
// cover a sentence with an inflected answer, no entry at all, and a sentence that cannot be used.
class ClozeTest : public DrillTest {
 protected:
  // The dictionary files must be written and opened into globals().WordDict before makeBook, and
  // each ASSERT stops the test if writing or opening fails. The range then runs in book order:
  // apple, zebra, quiet.
  void SetUp() override {
    DrillTest::SetUp();
    std::vector<ktcomm::DictEntry> entries(2);
    entries[0].headword = "apple";
    entries[0].sections[ktcomm::SectionMeaning] = {gbk("n.苹果")};
    entries[0].sections[ktcomm::SectionExamples] = {"Two apples are on the table.", gbk("桌上有两个苹果。")};
    entries[1].headword = "quiet";
    entries[1].sections[ktcomm::SectionMeaning] = {gbk("a.安静的")};
    entries[1].sections[ktcomm::SectionExamples] = {"Be still now.", gbk("现在别动。")};  // no form of the word
    const QString idx = prog.path(QStringLiteral("dictlib/mivoec.idx"));
    const QString lib = prog.path(QStringLiteral("dictlib/mivoec.lib"));
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, idx, lib));
    ktcomm::vcInitDictObject(globals().WordDict, lexor::toGbk(idx), lexor::toGbk(lib));
    ASSERT_EQ(ktcomm::vcCmOpenDict(globals().WordDict), 0);
    makeBook({{"apple", "'aepl", gbk("n.苹果"), {}},
              {"zebra", "'zi:br@", gbk("n.斑马"), {}},
              {"quiet", "'kwai@t", gbk("a.安静的"), {}}});
  }
  // The dictionary is closed before the base TearDown, while globals() still holds it; the base
  // then resets the globals and the engine.
  void TearDown() override {
    ktcomm::vcCmCloseDict(globals().WordDict);
    DrillTest::TearDown();
  }
};

// drillCloze is first checked on its own for each word, then a ClozeForm is run through all three
// words in range order.
TEST_F(ClozeTest, SentenceFoundOrNotAndTheAnswerAsked) {
  struct Case {
    const char* word;
    bool sentence;
    const char* answer;
  } cases[] = {{"apple", true, "apples"}, {"zebra", false, "zebra"}, {"quiet", false, "quiet"}};
  for (const Case& c : cases) {
    // found starts true so the check proves drillCloze sets it to false.
    bool found = true;
    const corvex::ClozeSentence cloze = drillCloze(globals().WordDict, c.word, &found);
    EXPECT_EQ(found, c.sentence) << c.word;
    EXPECT_EQ(cloze.answer, c.answer) << c.word;
    EXPECT_EQ(cloze.sentenceLength > 0, c.sentence) << c.word;
    if (c.sentence) {
      // The blank is six underscores, as many as the letters of "apples".
      EXPECT_EQ(cloze.sentence, "Two ______ are on the table.");
    }
  }
  ClozeForm form;
  ASSERT_EQ(form.currentWord(), "apple");
  EXPECT_TRUE(form.hasSentence());
  // With a sentence the meaning picture is hidden and the example's Chinese translation is shown
  // as the hint.
  EXPECT_TRUE(form.piMean->isHidden());
  EXPECT_EQ(form.lbCSentence->text(), QStringLiteral("桌上有两个苹果。"));
  type(form.teWord, QStringLiteral("APPLES"));  // letter case ignored
  // A right answer enters Pausing; finishPause ends the pause so the next word is asked.
  EXPECT_EQ(form.state(), State::Pausing);
  form.finishPause();
  // No sentence: the meaning is the question and the word the answer.
  ASSERT_EQ(form.currentWord(), "zebra");
  EXPECT_FALSE(form.hasSentence());
  EXPECT_FALSE(form.piMean->isHidden());
  EXPECT_TRUE(form.lbCSentence->text().isEmpty());
  type(form.teWord, QStringLiteral("zebra"));
  form.finishPause();
  // A sentence without the word counts as none, so the word can be answered.
  ASSERT_EQ(form.currentWord(), "quiet");
  EXPECT_FALSE(form.hasSentence());
  type(form.teWord, QStringLiteral("quiet"));
  form.finishPause();
  // All three words right in pass 1 gives 100, and note12 stays empty.
  EXPECT_TRUE(form.finishedAllRight());
  EXPECT_EQ(globals().ExerciseScore, 100);
  EXPECT_TRUE(wrongWords().empty());
}

// Where "apples" is asked, the base form in any letter case is judged wrong (AwaitNext, right form
// shown) but is not written to note12; any other text, the empty one included, is noted.
TEST_F(ClozeTest, TheBaseFormWhereAnotherFormIsNeededIsWrongButNotNoted) {
  struct Case {
    const char* typed;
    std::vector<std::string> noted;
  } cases[] = {{"apple", {}}, {"Apple", {}}, {"pear", {"apple"}}, {"", {"apple"}}};
  for (const Case& c : cases) {
    // note12 is deleted before each case so wrongWords() shows only that case's notes.
    corvex::vcSetCurNoteBook("note12");
    ASSERT_EQ(corvex::vcDeleteNoteBook(), 0);
    ClozeForm form;
    ASSERT_EQ(form.currentWord(), "apple");
    type(form.teWord, QString::fromLatin1(c.typed));
    EXPECT_EQ(form.state(), State::AwaitNext) << c.typed;
    EXPECT_FALSE(form.lbRight->isHidden());
    EXPECT_EQ(form.lbRight->text(), QStringLiteral("apples"));
    EXPECT_EQ(wrongWords(), c.noted) << c.typed;
    key(form.teWord, Qt::Key_Return);  // moves on; the word comes back in pass 2
    EXPECT_EQ(form.currentWord(), "zebra");
  }
}

// AutoSentenceSound is stored as "0" before the form opens, so the box starts unchecked and
// showing the form speaks nothing.
TEST_F(ClozeTest, F2SpeaksTheSentenceOrTheWordAndAutoSoundIsStored) {
  lexor::settings().set(QStringLiteral("lexor2003"), QStringLiteral("tester.ile"), QStringLiteral("AutoSentenceSound"),
                        QStringLiteral("0"));
  ClozeForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.ckSoundSentence->isChecked());
  EXPECT_TRUE(spoken().isEmpty());  // not spoken by itself
  form.repaint();
  key(form.teWord, Qt::Key_F2);
  EXPECT_EQ(spoken(), QStringList{QStringLiteral("Two apples are on the table.")});
  type(form.teWord, QStringLiteral("apples"));
  key(form.teWord, Qt::Key_F2);  // ignored during the pause
  EXPECT_EQ(spoken().size(), 1);
  form.finishPause();
  key(form.teWord, Qt::Key_F2);  // no sentence: the word
  EXPECT_EQ(spoken().last(), QStringLiteral("zebra"));
  // After the box is clicked and the drill is left with Escape, the stored setting reads "-1".
  form.ckSoundSentence->click();
  key(form.teWord, Qt::Key_Escape);
  EXPECT_FALSE(form.finishedAllRight());
  EXPECT_EQ(lexor::settings().get(QStringLiteral("lexor2003"), QStringLiteral("tester.ile"),
                                  QStringLiteral("AutoSentenceSound")),
            QStringLiteral("-1"));
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

// A word whose only samples are placeholder lines (phrases): the blank is as
// long as the word, and the phrase's translation is the hint on its own line,
// not part of the sentence.
class ClozePhraseTest : public DrillTest {
 protected:
  // The only entry, "give", has phrase samples and no example sentences; "～" marks the place of
  // the word.
  void SetUp() override {
    DrillTest::SetUp();
    std::vector<ktcomm::DictEntry> entries(1);
    entries[0].headword = "give";
    entries[0].sections[ktcomm::SectionMeaning] = {gbk("v.给")};
    entries[0].sections[ktcomm::SectionPhrases] = {gbk("～ up  放弃"), gbk("～ in  屈服")};
    const QString idx = prog.path(QStringLiteral("dictlib/mivoec.idx"));
    const QString lib = prog.path(QStringLiteral("dictlib/mivoec.lib"));
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, idx, lib));
    ktcomm::vcInitDictObject(globals().WordDict, lexor::toGbk(idx), lexor::toGbk(lib));
    ASSERT_EQ(ktcomm::vcCmOpenDict(globals().WordDict), 0);
    makeBook({{"give", "giv", gbk("v.给"), {}}});
  }
  void TearDown() override {
    ktcomm::vcCmCloseDict(globals().WordDict);
    DrillTest::TearDown();
  }
};

// Either phrase may be chosen, so both are accepted. The "～" becomes four underscores, the length
// of "give", and the hint must be the translation of the phrase chosen.
TEST_F(ClozePhraseTest, ThePhraseBlankIsAsLongAsTheWordAndItsMeaningStandsAlone) {
  ClozeForm form;
  ASSERT_EQ(form.currentWord(), "give");
  ASSERT_TRUE(form.hasSentence());
  // paintedText gives the strings painted into the sentence picture, in order; the first is the
  // sentence.
  const QStringList painted = lexor::test::paintedText(*form.piESentence);
  ASSERT_FALSE(painted.isEmpty());
  const QString sentence = painted.first();  // the sentence, before the box's hint label
  EXPECT_TRUE(sentence == QStringLiteral("____ up") || sentence == QStringLiteral("____ in")) << sentence.toStdString();
  EXPECT_EQ(form.lbCSentence->text(), sentence.endsWith(QStringLiteral("up")) ? QStringLiteral("放弃") : QStringLiteral("屈服"));
  type(form.teWord, QStringLiteral("give"));
  EXPECT_EQ(form.state(), ClozeForm::State::Pausing);
}

}  // namespace
}  // namespace lexmain::test
