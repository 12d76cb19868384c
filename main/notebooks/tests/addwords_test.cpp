// Adding typed words to a notebook: dictionary lookups on Enter, the
// duplicate policy and what is stored.
#include "engine/vcapi/vc_notes.h"
#include "main/notebooks/addwdform.h"
#include "main/shell/cmlexorcommon.h"
#include "notebookfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain::test {
namespace {

class AddWordsTest : public NotebookTest {
 protected:
  // Each test starts from notebook 3 holding apple and pear with degrees 4 and 2, made the
  // engine's current notebook.
  void SetUp() override {
    NotebookTest::SetUp();
    makeNotebook(3, {{"apple", gbk("苹果")}, {"pear", gbk("梨")}}, {4, 2});
    corvex::vcSetCurNoteBook("note3");
  }
};

TEST_F(AddWordsTest, EnterLooksTheMeaningUp) {
  AddWdForm form(3);
  // Defaults: automatic lookup on, and duplicate mode 1, which asks.
  EXPECT_TRUE(form.ckAuto->isChecked());
  EXPECT_TRUE(form.rbRepeat[1]->isChecked());
  struct Case {
    const char* typed;
    bool automatic;
    const char* meaning;
  } cases[] = {
      {"  book ", true, "n.书"},
      {"a lot of", true, "许多"},
      {"qwzzy", true, ""},
      {"book", false, ""},
  };
  // Blanks around a word are dropped before the lookup; an unknown word, or lookup turned off,
  // still replaces "old" with an empty meaning.
  for (const auto& c : cases) {
    form.ckAuto->setChecked(c.automatic);
    form.teMean->setPlainText(QStringLiteral("old"));
    form.teWord->setText(QString::fromUtf8(c.typed));
    form.teWord_Enter();
    EXPECT_EQ(form.teMean->toPlainText(), QString::fromUtf8(c.meaning)) << c.typed;
  }
  // Only blanks: nothing happens, not even to the meaning box.
  form.teMean->setPlainText(QStringLiteral("kept"));
  form.teWord->setText(QStringLiteral("   "));
  form.teWord_Enter();
  EXPECT_EQ(form.teMean->toPlainText(), "kept");
}

TEST_F(AddWordsTest, FirstEnterLooksUpAndTheNextOneAdds) {
  AddWdForm form(3);
  form.show();
  // Both the key press and the release are sent, as a real Return produces them.
  auto press = [](QWidget* w) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &up);
  };
  form.teWord->setText(QStringLiteral("book"));
  // Return in the word box only looks up: the notebook keeps 2 words and pnTotal stays empty until
  // the button gets Return.
  press(form.teWord);
  EXPECT_EQ(form.teMean->toPlainText(), "n.书");
  EXPECT_EQ(words(3).size(), 2u);
  EXPECT_EQ(form.pnTotal->text(), "");
  press(form.btAdd);
  EXPECT_EQ(words(3).size(), 3u);
  EXPECT_EQ(form.pnTotal->text(), "已添加1词");
  // Enter in the meaning box moves on to the button; it adds nothing itself.
  form.teWord->setText(QStringLiteral("qwzzy"));
  press(form.teWord);
  form.teMean->setPlainText(QStringLiteral("生词"));
  press(form.teMean);
  EXPECT_EQ(words(3).size(), 3u);
  EXPECT_EQ(form.teMean->toPlainText(), "生词");
}

TEST_F(AddWordsTest, DuplicatesUnderEachPolicy) {
  struct Case {
    int mode;
    lexor::MsgAnswer answer;  // to the question, when asked
    bool asked;
    bool added;
  } cases[] = {
      {0, lexor::MsgAnswer::No, false, true},
      {1, lexor::MsgAnswer::No, true, false},
      {1, lexor::MsgAnswer::Yes, true, true},
      {2, lexor::MsgAnswer::Yes, false, false},
  };
  // Each case rebuilds the notebook and clears queued answers, so an answer unused by a mode that
  // does not ask cannot reach the next case.
  for (const auto& c : cases) {
    makeNotebook(3, {{"apple", gbk("苹果")}, {"pear", gbk("梨")}}, {4, 2});
    clearMessages();
    lexor::test::testServices().messages->answers.clear();
    AddWdForm form(3);
    // Clicking a mode saves NoteRepeatMode at once.
    form.rbRepeat[c.mode]->click();
    EXPECT_EQ(GetUserSetting(QStringLiteral("NoteRepeatMode"), QString()), QString::number(c.mode));
    answer(c.answer);
    // "Apple" still counts as a duplicate of the stored "apple": mode 0 adds without asking, 1
    // asks and adds only on Yes, 2 refuses silently.
    form.teWord->setText(QStringLiteral("Apple"));
    form.teMean->setPlainText(QStringLiteral("另一个苹果"));
    form.btAdd_Click();
    EXPECT_EQ(messagesShown(), c.asked ? QStringList{"该单词笔记本中原来就有.还要添加吗?"} : QStringList{}) << c.mode;
    EXPECT_EQ(words(3).size(), c.added ? 3u : 2u) << c.mode;
    EXPECT_EQ(form.pnTotal->text(), c.added ? "已添加1词" : "") << c.mode;
    // The boxes are emptied in every case, refused or added.
    EXPECT_TRUE(form.teWord->text().isEmpty() && form.teMean->toPlainText().isEmpty()) << c.mode;
  }
  // The choice holds the next time; a stored value out of range asks.
  EXPECT_TRUE(AddWdForm(3).rbRepeat[2]->isChecked());
  SaveUserSetting(QStringLiteral("NoteRepeatMode"), QStringLiteral("7"));
  EXPECT_TRUE(AddWdForm(3).rbRepeat[1]->isChecked());
}

TEST_F(AddWordsTest, WhatIsStoredForAWord) {
  AddWdForm form(3);
  form.teWord->setText(QStringLiteral("book"));
  form.teMean->clear();
  form.btAdd_Click();  // no meaning: nothing at all
  EXPECT_EQ(form.teWord->text(), "book");
  EXPECT_EQ(words(3).size(), 2u);
  // Only the first line of a multi-line meaning is stored, as meaningOf for "book" shows below.
  form.teMean->setPlainText(QStringLiteral("书本\n第二行"));
  form.btAdd_Click();
  form.teWord->setText(QStringLiteral("zebra"));
  form.teWord_Enter();
  form.btAdd_Click();
  EXPECT_EQ(form.pnTotal->text(), "已添加2词");
  EXPECT_EQ(words(3), (std::vector<std::string>{"apple", "pear", "book", "zebra"}));
  EXPECT_EQ(meaningOf(3, "book"), gbk("书本"));
  EXPECT_EQ(meaningOf(3, "zebra"), gbk("n.斑马"));
  // Added words start at degree 0 while the old ones keep 4 and 2.
  EXPECT_EQ(degrees(3), (std::vector<int>{4, 2, 0, 0}));
  const std::string lib = files(3).lib;
  // The library entry carries the dictionary's phonetic even though the meaning was typed.
  EXPECT_NE(lib.find("book[buk]"), std::string::npos);

  // The library cannot be read: the engine's message, a beep, and the boxes keep their text.
  ASSERT_TRUE(QFile::remove("note3.lib"));
  clearMessages();
  form.teWord->setText(QStringLiteral("apricot"));
  form.teMean->setPlainText(QStringLiteral("杏"));
  form.btAdd_Click();
  EXPECT_EQ(messagesShown(), QStringList{"笔记本词库打不开."});
  EXPECT_EQ(form.teWord->text(), "apricot");
  // The failed add leaves the count at 2.
  EXPECT_EQ(form.pnTotal->text(), "已添加2词");
}

}  // namespace
}  // namespace lexmain::test
