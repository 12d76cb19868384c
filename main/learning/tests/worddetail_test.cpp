/*
 * Tests the word detail panel, first through its free helpers (section order, layouts, what a note
 * save does, the bounds of a clicked line), then through WordDetailPanel against the small
 * dictionaries and note database LearnTest builds. Section kinds are plain numbers; the panel
 * keeps a chosen tab from word to word, swaps it to the front when the word has that section, and
 * empties or disables parts in practice modes. The note tests check that the placeholder is never
 * stored, that a pending note is saved under the word it was typed for when the panel moves on,
 * and that a locked note file is reported.
 */
#include "main/learning/usernotes.h"
#include "main/learning/worddetail.h"
#include "main/learning/worddetailpanel.h"
#include "main/shell/lexorglobals.h"
#include "worddetailfixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include "platform/testsupport/testservices.h"
#include <QTextCursor>
#include <QTextEdit>
#include <sqlite3.h>

namespace lexmain::test {
namespace {

// bringSectionToFront swaps the clicked kind with whatever is at the front instead of shifting the
// others: clicking 3 then 2 on {0,1,2,3,5} gives {3,1,2,0,5}, then {2,1,3,0,5}. A kind that is not
// listed, or is already in front, leaves the list unchanged.
TEST(DetailOrder, TabClicksExchangeWithTheFront) {
  struct Case {
    std::vector<int> clicks;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{1}, {1, 0, 2, 3, 5}},
      {{3}, {3, 1, 2, 0, 5}},
      {{3, 2}, {2, 1, 3, 0, 5}},
      {{0}, {0, 1, 2, 3, 5}},
      {{4}, {0, 1, 2, 3, 5}},  // not shown: no change
      {{5, 5}, {5, 1, 2, 3, 0}},
  };
  for (const auto& c : cases) {
    std::vector<int> kinds = {0, 1, 2, 3, 5};
    for (int s : c.clicks) bringSectionToFront(kinds, s);
    EXPECT_EQ(kinds, c.expected);
  }
}

TEST(DetailOrder, WordAndPhraseLayouts) {
  // Even with every count nonzero, only kinds 0, 1, 2, 3 and 5 are listed, and tabs 4 and 6 stay
  // disabled.
  const auto full = wordDetailLayout({1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(full.kinds, (std::vector<int>{0, 1, 2, 3, 5}));
  EXPECT_FALSE(full.tabEnabled[4]);
  EXPECT_FALSE(full.tabEnabled[6]);
  // Only kinds with a nonzero count are listed: here 0 and 2. The count at index 4 adds nothing,
  // because kind 4 is never listed.
  const auto sparse = wordDetailLayout({2, 0, 4, 0, 1, 0, 0});
  EXPECT_EQ(sparse.kinds, (std::vector<int>{0, 2}));
  // A phrase has at most a meaning (kind 0) and examples (kind 2), two enabled tabs and no second
  // list; with no meaning the list is just {2}.
  const auto phrase = phraseDetailLayout(1, 2);
  EXPECT_EQ(phrase.kinds, (std::vector<int>{0, 2}));
  int enabled = 0;
  for (bool on : phrase.tabEnabled) enabled += on;
  EXPECT_EQ(enabled, 2);
  EXPECT_TRUE(phrase.secondKinds.empty());
  EXPECT_EQ(phraseDetailLayout(0, 1).kinds, (std::vector<int>{2}));
}

// The box is judged on its trimmed text, and a box holding only the placeholder counts as empty.
// With no stored note, an empty box does nothing; a blank box over a stored note deletes it; text
// that differs from the loaded note edits it.
TEST(NoteRules, WhatASaveDoes) {
  const QString ph = QString::fromUtf8(kNotePlaceholder);
  struct Case {
    QString box, loaded;
    bool missing;
    NoteAction action;
  };
  const Case cases[] = {
      {ph, "", true, NoteAction::None},
      {"same", "same", false, NoteAction::None},
      {"", "", true, NoteAction::None},
      {"   ", "", true, NoteAction::None},
      {"  " + ph + " ", "", true, NoteAction::None},
      {"new", "", true, NoteAction::Add},
      {"", "old", false, NoteAction::Delete},
      {" \n ", "old", false, NoteAction::Delete},
      {" changed ", "old", false, NoteAction::Edit},
  };
  for (const auto& c : cases) EXPECT_EQ(noteAction(c.box, c.loaded, c.missing), c.action) << c.box.toStdString();
}

// A line's bounds run from the break before it (0 on the first line) to the break after it or the
// end of the text. In "abc\ndef\nghi", position 5 lies in "def" and gives 3 to 7. An empty line or
// empty text gives {0, 0}.
TEST(SampleLines, DoubleClickSelectsTheLine) {
  struct Case {
    QString text;
    int pos;
    std::pair<int, int> bounds;
  };
  const Case cases[] = {
      {"abc\ndef\nghi", 5, {3, 7}},   // middle line with the break before it
      {"abc\ndef", 1, {0, 3}},        // first line
      {"abc\ndef", 6, {3, 7}},        // last line to the end
      {"abc", 0, {0, 3}},
      {"", 0, {0, 0}},
      {"abc\n\ndef", 4, {0, 0}},      // on an empty line: nothing
  };
  for (const auto& c : cases) EXPECT_EQ(sentenceBounds(c.text, c.pos), c.bounds) << c.text.toStdString();
}

class DetailPanelTest : public LearnTest {
 protected:
  void SetUp() override {
    LearnTest::SetUp();
    // apple fills all seven sections. bare leaves the English explanation (index 1), the phrases
    // (3) and the fifth section empty, and has no seventh. The phrase dictionary holds only "by
    // the way". The second line of apple's phrase section puts a meaning after a sentence, which
    // the speech test depends on.
    makeDictionaries({entry("apple", {{"n.苹果"}, {"a fruit"}, {"an apple", "一个苹果"}, {"～ pie", "Apples grow on trees.  【词义】n. 苹果"}, {"apples"},
                                      {"root"}, {"pear"}}),
                      entry("bare", {{"adj.光的"}, {}, {"bare feet", "光脚"}, {}, {}, {"root"}})},
                     {entry("by the way", {{"顺便说一句"}, {}, {"By the way, hi.", "顺便说一句，你好。"}})});
    makeNoteDb();
    OpenUserNoteDb();
    // 0 here means the note file opened and passed the schema check.
    ASSERT_EQ(globals().NotesUnavailable, 0);
  }
  QString main() const { return panel.rtfMainDetail->toPlainText(); }
  WordDetailPanel panel;
};

TEST_F(DetailPanelTest, TabOneComesFirstAndTabsExchange) {
  // Tab 1 is swapped with the front kind 0, and apple's fifth section, "apples", appears in the
  // second pane rather than as a section.
  panel.ShowWordDetail("apple", 1);
  EXPECT_EQ(panel.detailKinds(), (std::vector<int>{1, 0, 2, 3, 5}));
  EXPECT_TRUE(main().startsWith("<<<英释>>>"));
  EXPECT_TRUE(panel.rtfSecondDetail->toPlainText().contains("apples"));
  // Clicking 3 swaps it with the front kind 1, so 1 lands in 3's old place: {3,0,2,1,5}. The list
  // is not re-sorted.
  panel.pnDetail_Click(3);
  EXPECT_EQ(panel.detailKinds(), (std::vector<int>{3, 0, 2, 1, 5}));
  EXPECT_TRUE(main().startsWith("<<<短语>>>"));
  EXPECT_EQ(panel.curDetailTab(), 3);
  // The heading is coloured, the text after it is not.
  QTextCursor c(panel.rtfMainDetail->document());
  // Position 1 lies inside the "<<<短语>>>" heading at the start of the pane.
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(128, 0, 0));
}

TEST_F(DetailPanelTest, MissingTabSectionKeepsAscendingOrder) {
  // The requested tab 1 has no section for bare, so nothing is swapped and the kinds stay in
  // ascending order.
  panel.ShowWordDetail("bare", 1);  // no English explanation
  EXPECT_EQ(panel.detailKinds(), (std::vector<int>{0, 2, 5}));
  EXPECT_FALSE(panel.tabEnabled(1));
  EXPECT_FALSE(panel.tabEnabled(3));
  EXPECT_EQ(panel.rtfSecondDetail->toPlainText(), QString::fromUtf8(kNoForms));
  // The chosen tab survives: the next word with that section shows it first.
  panel.pnDetail_Click(2);
  // Passing the panel's own current tab back in is how the choice carries over to the next word.
  panel.ShowWordDetail("apple", panel.curDetailTab());
  EXPECT_EQ(panel.detailKinds().front(), 2);
}

// The lit tab is the section in front: a word without the chosen section
// shows its sections in order under no lit tab, and the choice holds for the
// next word that has it.
TEST_F(DetailPanelTest, TheLitTabIsTheSectionInFront) {
  struct Step {
    const char* word;
    int click;  // -1: the word is shown with the chosen tab
    int lit;    // -1: none
    const char* front;
  } steps[] = {
      {"apple", 2, 2, "<<<例句>>>"},
      {"bare", -1, 2, "<<<例句>>>"},
      {"apple", 3, 3, "<<<短语>>>"},
      {"bare", -1, -1, "<<<词义>>>"},  // no phrases
      {"apple", -1, 3, "<<<短语>>>"},
      {"by the way", -1, -1, nullptr},  // a phrase: no tab put in front
  };
  for (const Step& s : steps) {
    // Each word is shown with the panel's current tab. A word that lacks that section lights no
    // tab but does not clear the choice, so apple brings phrases back to the front after bare.
    panel.ShowWordDetail(QString::fromUtf8(s.word), panel.curDetailTab());
    if (s.click >= 0) panel.pnDetail_Click(s.click);
    // At most one tab is lit, and only the one the step names.
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(panel.tabLit(i), i == s.lit) << s.word << " tab " << i;
    if (s.front)
      EXPECT_TRUE(main().startsWith(QString::fromUtf8(s.front))) << s.word << ": " << main().left(12).toStdString();
  }
}

TEST_F(DetailPanelTest, PhraseEnablesOnlyMeaningAndExamples) {
  panel.ShowWordDetail("by the way", 1);
  EXPECT_EQ(panel.detailKinds(), (std::vector<int>{0, 2}));
  // Only the meaning and examples tabs are enabled, and the second pane stays empty for a phrase.
  for (int i = 0; i < kDetailTabs; ++i) EXPECT_EQ(panel.tabEnabled(i), i == 0 || i == 2) << i;
  EXPECT_TRUE(panel.rtfSecondDetail->toPlainText().isEmpty());
  EXPECT_TRUE(main().contains("顺便说一句"));
  panel.pnDetail_Click(2);
  EXPECT_TRUE(main().startsWith("<<<例句>>>"));
}

TEST_F(DetailPanelTest, PracticeModesKeepTheAnswerOffThePanel) {
  // Tab 0 is requested, but its section is hidden, so examples are the only section left.
  panel.ShowWordDetail("apple", 0, DetailHide::Meaning);
  EXPECT_EQ(panel.detailKinds(), (std::vector<int>{2}));  // 短语 and 词根 give the meaning too
  EXPECT_FALSE(main().contains("n.苹果"));
  EXPECT_FALSE(main().contains("a fruit"));
  EXPECT_FALSE(panel.tabEnabled(0));
  EXPECT_FALSE(panel.tabEnabled(1));
  // A disabled tab's click leaves both the order and the pane unchanged.
  panel.pnDetail_Click(0);  // a disabled tab brings nothing back
  EXPECT_FALSE(main().contains("n.苹果"));
  panel.ShowWordDetail("by the way", 0, DetailHide::Meaning);
  EXPECT_EQ(panel.detailKinds(), (std::vector<int>{2}));

  // Hiding the word empties both panes and the note box, disables the box and every tab, and
  // leaves the current word text empty.
  panel.ShowWordDetail("apple", 1, DetailHide::Word);
  EXPECT_TRUE(main().isEmpty());
  EXPECT_TRUE(panel.rtfSecondDetail->toPlainText().isEmpty());
  EXPECT_TRUE(panel.teNote->toPlainText().isEmpty());
  EXPECT_FALSE(panel.teNote->isEnabled());
  EXPECT_TRUE(panel.curWordText().isEmpty());
  for (int i = 0; i < kDetailTabs; ++i) EXPECT_FALSE(panel.tabEnabled(i));
  // Shown again in full once the answer is given.
  panel.ShowWordDetail("apple", 1);
  EXPECT_TRUE(main().contains("n.苹果"));
  EXPECT_TRUE(panel.teNote->isEnabled());
}

TEST_F(DetailPanelTest, UnknownWordLeavesBothPanesEmpty) {
  // An unknown word clears the panes and disables the tabs, but unlike a hidden word it leaves the
  // note box enabled.
  panel.ShowWordDetail("zzz", 1);
  EXPECT_TRUE(main().isEmpty());
  EXPECT_TRUE(panel.rtfSecondDetail->toPlainText().isEmpty());
  for (int i = 0; i < kDetailTabs; ++i) EXPECT_FALSE(panel.tabEnabled(i));
  EXPECT_TRUE(panel.teNote->isEnabled());
}

TEST_F(DetailPanelTest, NotesAddedEditedDeletedNeverThePlaceholder) {
  // An empty optional means the word has no stored note.
  const auto note = [](const char* w) { return userNotes().find(w); };
  panel.ShowWordDetail("apple", 1);
  // A word without a note opens with the placeholder in the box.
  EXPECT_EQ(panel.teNote->toPlainText(), QString::fromUtf8(kNotePlaceholder));
  // Leaving the placeholder untouched stores nothing.
  panel.SaveNote();
  EXPECT_FALSE(note("apple"));
  panel.teNote->setPlainText(" first line\nsecond ");
  panel.SaveNote();
  // The note is stored as typed, keeping the surrounding spaces and the line break.
  EXPECT_EQ(note("apple").value_or(""), " first line\nsecond ");
  panel.ShowWordDetail("apple", 1);
  // Loading a word that has a note sets NoteMissing to 0.
  EXPECT_EQ(globals().NoteMissing, 0);
  panel.teNote->setPlainText("edited");
  panel.SaveNote();
  EXPECT_EQ(note("apple").value_or(""), "edited");
  panel.ShowWordDetail("apple", 1);
  // Blank text over a stored note deletes it.
  panel.teNote->setPlainText("   ");
  panel.SaveNote();
  EXPECT_FALSE(note("apple"));
  panel.ShowWordDetail("apple", 1);
  // With the note already gone, a padded placeholder is a no-op save, so nothing is added.
  panel.teNote->setPlainText("  " + QString::fromUtf8(kNotePlaceholder) + "  ");
  panel.SaveNote();
  EXPECT_FALSE(note("apple"));
}

// Typing lands wherever the cursor is; the placeholder around it is no note
// and leaves the box, whether the box had the focus when the word came or not.
TEST_F(DetailPanelTest, PlaceholderIsNeverStoredWhereverTypingLands) {
  const QString ph = QString::fromUtf8(kNotePlaceholder);
  struct Case {
    bool focused;
    QTextCursor::MoveOperation at;
  } cases[] = {{true, QTextCursor::Start}, {true, QTextCursor::End}, {false, QTextCursor::Start}};
  // The panel is shown so that the note box can take the focus.
  panel.show();
  for (const auto& c : cases) {
    // Each case starts with no note for apple, so the placeholder comes back.
    userNotes().remove("apple");
    // Showing bare first makes apple's showing a change of word, whether or not the box was
    // focused beforehand.
    panel.ShowWordDetail("bare", 1);
    if (c.focused) panel.teNote->setFocus();
    panel.ShowWordDetail("apple", 1);
    ASSERT_EQ(panel.teNote->toPlainText(), ph);
    QTextCursor cursor = panel.teNote->textCursor();
    cursor.movePosition(c.at);
    cursor.insertText(QStringLiteral("b-two"));
    // The box shows what was typed, not the placeholder around it.
    EXPECT_EQ(panel.teNote->toPlainText(), "b-two") << c.focused << " " << int(c.at);
    QTextCursor first(panel.teNote->document());
    first.movePosition(QTextCursor::NextCharacter);
    // Position 1 checks the colour of the typed text itself.
    EXPECT_EQ(first.charFormat().foreground().color(), QColor(Qt::black));
    // Moving to another word saves the typed note without SaveNote being called.
    panel.ShowWordDetail("bare", 1);
    EXPECT_EQ(userNotes().find("apple").value_or(""), "b-two") << c.focused << " " << int(c.at);
  }
}

TEST_F(DetailPanelTest, PendingNoteIsSavedOnItsOwnWord) {
  ASSERT_TRUE(userNotes().store("bare", "bare's note"));
  panel.ShowWordDetail("apple", 1);
  panel.teNote->setPlainText("about apple");
  // Another window shows its own word meanwhile, which moves the shared note state.
  WordDetailPanel other;
  // The other panel finds bare's stored note and sets the shared NoteMissing to 0, although this
  // panel's apple had no note.
  other.ShowWordDetail("bare", 1);
  EXPECT_EQ(globals().NoteMissing, 0);
  // Then this window moves on to another word without saving first.
  panel.ShowWordDetail("bare", 1);
  // The pending text goes to apple, the word it was typed for, and bare's note stays as it was.
  EXPECT_EQ(userNotes().find("apple").value_or(""), "about apple");
  EXPECT_EQ(userNotes().find("bare").value_or(""), "bare's note");
}

TEST_F(DetailPanelTest, ReadersDoNotBlockEachOther) {
  ASSERT_TRUE(userNotes().store("apple", "kept"));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(prog->path("usernote.mdb")).constData(), &other), SQLITE_OK);
  // The second connection keeps a read transaction open on the note table while the panel reads.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT * FROM English;", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(userNotes().find("apple").value_or(""), "kept");
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST_F(DetailPanelTest, DoubleClickedLinesAreSpokenWithTheWordInPlace) {
  // Tab 3 puts the phrases first, so "～ pie" is in the main pane.
  panel.ShowWordDetail("apple", 3);  // phrases first: "～ pie"
  const QString text = main();
  struct Case {
    QString line;
    QString spoken;  // empty: nothing
  };
  const Case cases[] = {{"～ pie", "apple pie"},
                        {"a fruit", "a fruit"},
                        // A database sentence is read without the meaning that follows it.
                        {"Apples grow", "Apples grow on trees."}};
  for (const auto& c : cases) {
    // Cleared on each case so that exactly one utterance is expected.
    lexor::test::testServices().speech->spoken.clear();
    QTextCursor cur(panel.rtfMainDetail->document());
    // The +1 puts the cursor inside the line rather than at its first position.
    cur.setPosition(int(text.indexOf(c.line)) + 1);
    panel.rtfMainDetail->setTextCursor(cur);
    // The handler is called directly once the cursor stands where a double-click would leave it.
    panel.timerSelect_Timer();
    EXPECT_EQ(lexor::test::testServices().speech->spoken, QStringList{c.spoken}) << c.line.toStdString();
  }
}

TEST_F(DetailPanelTest, PaneKeysGoToTheWindowAndNeverEdit) {
  panel.ShowWordDetail("apple", 1);
  const QString before = main();
  QList<int> keys;
  // Keys pressed in either pane should reach this handler once each.
  panel.setFormKeyDown([&](QKeyEvent* e) { keys << e->key(); });
  for (QWidget* pane : {static_cast<QWidget*>(panel.rtfMainDetail), static_cast<QWidget*>(panel.rtfSecondDetail)}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(pane, &press);
  }
  EXPECT_EQ(keys, (QList<int>{Qt::Key_X, Qt::Key_X}));
  EXPECT_EQ(main(), before);
}

TEST_F(DetailPanelTest, NoteTheFileCannotTakeIsReported) {
  panel.ShowWordDetail("apple", 1);
  panel.teNote->setPlainText("typed while another program writes");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(prog->path("usernote.mdb")).constData(), &other), SQLITE_OK);
  // BEGIN EXCLUSIVE takes the write lock at once, so the panel's insert meets a locked file until
  // the busy timeout runs out.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  panel.SaveNote();  // waits for the writer, then gives up
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Exactly one message is shown, the not-saved one, and after the lock is released the note is
  // still absent.
  EXPECT_EQ(lexor::test::testServices().messages->texts(), QStringList{kNoteNotSaved});
  EXPECT_FALSE(userNotes().find("apple"));
}

TEST_F(LearnTest, MissingNoteDatabaseDisablesTheNoteBox) {
  // No makeNoteDb here, so usernote.mdb does not exist.
  makeDictionaries({entry("apple", {{"n.苹果"}})});
  OpenUserNoteDb();
  EXPECT_EQ(globals().NotesUnavailable, -1);
  WordDetailPanel panel;
  panel.ShowWordDetail("apple", 1);
  EXPECT_FALSE(panel.teNote->isEnabled());
  // The disabled box shows the broken-notes text instead of the placeholder.
  EXPECT_EQ(panel.teNote->toPlainText(), QString::fromUtf8(kNotesBroken));
}

}  // namespace
}  // namespace lexmain::test
