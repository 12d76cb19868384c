// The key table, the save decisions and the deletion dialog's arithmetic.
#include "main/review/reviewkeys.h"
#include "main/review/reviewsave.h"

#include <gtest/gtest.h>

namespace lexmain::test {
namespace {

using A = ReviewKeyAction;

// Tests the review form's pure decision functions. `reviewKeyAction` turns a virtual key and a
// `ReviewKeyState` into an action kind, a value, a consumed flag and a meaning toggle.
// `nextDetailTab` and `stepDegree` are the helpers behind Space and the degree keys. `saveAction`
// and `closePlan` decide what a save and the closing write out, and `countMarked` and
// `deletePageCount` supply their numbers. `page` fills the page and row fields the navigation keys
// read.
ReviewKeyState page(int cur, int max, int row, int last) {
  ReviewKeyState s;
  s.curPage = cur;
  s.maxPage = max;
  s.curRow = row;
  s.lastRow = last;
  return s;
}

TEST(ReviewKeys, TableAtItsBounds) {
  struct Case {
    const char* name;
    int vk;
    ReviewKeyState state;
    A::Kind kind;
    int value;
    bool consumed;
  };
  // Only `canMark` separates a user notebook from a book, and that changes what Delete does.
  ReviewKeyState notebook = page(0, 2, 3, 6);
  notebook.canMark = true;
  // Page keys are consumed even when they change nothing. Left and Right wrap between row 0 and
  // `lastRow`, and a `lastRow` of -1 marks an empty page. Digit keys give degrees 0 to 5 only.
  // Delete, the digits, Enter and Escape are passed on.
  const Case cases[] = {
      {"PageUp on page 0", 33, page(0, 2, 0, 6), A::Nothing, 0, true},
      {"PageUp", 33, page(2, 2, 0, 0), A::ShowPage, 1, true},
      {"PageDown on the last page", 34, page(2, 2, 0, 0), A::Nothing, 0, true},
      {"PageDown", 34, page(0, 2, 0, 6), A::ShowPage, 1, true},
      {"End", 35, page(0, 2, 0, 6), A::ShowPage, 2, true},
      {"Home", 36, page(2, 2, 0, 0), A::ShowPage, 0, true},
      {"Left on row 0 goes to the last row", 37, page(0, 0, 0, 4), A::MoveRow, 4, true},
      {"Left", 37, page(0, 0, 3, 4), A::MoveRow, 2, true},
      {"Right on the last row goes to row 0", 39, page(0, 0, 4, 4), A::MoveRow, 0, true},
      {"Right on an empty page", 39, page(0, 0, 0, -1), A::Nothing, 0, true},
      {"Up", 38, page(0, 0, 2, 6), A::Raise, 2, true},
      {"Down", 40, page(0, 0, 5, 6), A::Lower, 5, true},
      {"Delete in a book", 46, page(0, 0, 1, 6), A::Nothing, 0, false},
      {"Delete in a user notebook", 46, notebook, A::Mark, 0, false},
      {"digit 0", 48, page(0, 0, 1, 6), A::SetDegree, 0, false},
      {"digit 5", 53, page(0, 0, 1, 6), A::SetDegree, 5, false},
      {"digit 6 is no degree", 54, page(0, 0, 1, 6), A::Nothing, 0, false},
      {"Enter speaks", 13, page(0, 0, 2, 6), A::Speak, 2, false},
      {"Escape does nothing", 27, page(0, 0, 2, 6), A::Nothing, 0, false},
  };
  for (const auto& c : cases) {
    const A a = reviewKeyAction(c.vk, c.state);
    EXPECT_EQ(a.kind, c.kind) << c.name;
    // The value of a `Nothing` action is left unchecked.
    if (a.kind != A::Nothing) EXPECT_EQ(a.value, c.value) << c.name;
    EXPECT_EQ(a.consumed, c.consumed) << c.name;
    // Outside recall mode no key toggles the meaning.
    EXPECT_FALSE(a.toggleMeaning) << c.name;
  }
  ReviewKeyState recall = page(0, 0, 2, 6);
  recall.recall = true;
  // In recall mode Left and Right also toggle the meaning, while Up does not.
  EXPECT_TRUE(reviewKeyAction(37, recall).toggleMeaning);
  EXPECT_TRUE(reviewKeyAction(39, recall).toggleMeaning);
  EXPECT_FALSE(reviewKeyAction(38, recall).toggleMeaning);
}

TEST(ReviewKeys, SpaceStepsThroughTheUsableTabs) {
  auto usable = [](std::initializer_list<int> tabs) {
    std::array<bool, 9> u{};
    for (int t : tabs) u[static_cast<std::size_t>(t)] = true;
    return u;
  };
  // The search starts after the current tab, wraps to 0 and only considers tabs 0 to 5. From 8
  // with only tab 3 usable, it returns 3. When no other usable tab exists it returns -1; the
  // current tab is never returned.
  EXPECT_EQ(nextDetailTab(1, usable({0, 1, 2, 3})), 2);
  EXPECT_EQ(nextDetailTab(3, usable({0, 1, 2, 3})), 0);  // wraps to the start
  EXPECT_EQ(nextDetailTab(5, usable({0, 5})), 0);
  EXPECT_EQ(nextDetailTab(1, usable({1})), -1);
  EXPECT_EQ(nextDetailTab(1, usable({6, 8})), -1);  // only tabs 0-5 count
  EXPECT_EQ(nextDetailTab(8, usable({3})), 3);
  ReviewKeyState s = page(0, 0, 0, 6);
  s.detailKind = 0;
  s.tabUsable = usable({0, 2});
  // Space yields a `DetailTab` action toward the next usable tab, here 2, and leaves the key
  // unconsumed.
  const A a = reviewKeyAction(32, s);
  EXPECT_EQ(a.kind, A::DetailTab);
  EXPECT_EQ(a.value, 2);
  EXPECT_FALSE(a.consumed);
}

TEST(ReviewKeys, DegreeStepsHoldAtTheEnds) {
  // Degrees are clamped to 0..5, so a step past either end is held.
  EXPECT_EQ(stepDegree(5, true), 5);
  EXPECT_EQ(stepDegree(0, false), 0);
  EXPECT_EQ(stepDegree(2, true), 3);
  EXPECT_EQ(stepDegree(2, false), 1);
  // The comparison is of whole ordered lists, so both the order and the set of disabled keys
  // matter.
  EXPECT_EQ(recallDisabledKeys(), (QStringList{"Contrast", "Spell", "Browse", "ReSort", "Cloze", "Listen", "Others",
                                               "Range", "ModifyWord"}));
}

TEST(ReviewSave, WhatTheSaveAndTheClosingWrite) {
  const ReviewKind book{false, false};
  const ReviewKind notebook{true, false};
  const ReviewKind wrong{true, true};
  // Of these cases, only the notebook kind with the flag true rebuilds; the wrong-words kind
  // writes tags even with the flag set.
  EXPECT_EQ(saveAction(book, false), SaveAction::WriteTags);
  EXPECT_EQ(saveAction(book, true), SaveAction::WriteTags);
  EXPECT_EQ(saveAction(notebook, false), SaveAction::WriteTags);
  EXPECT_EQ(saveAction(notebook, true), SaveAction::RebuildNotebook);
  EXPECT_EQ(saveAction(wrong, true), SaveAction::WriteTags);

  struct Case {
    const char* name;
    ReviewKind kind;
    SaveOutcome outcome;
    bool dirty;
    bool writeIndex;
    int count;  // of 10, 3 marked
  };
  const Case cases[] = {
      {"book, tags written, index changed", book, SaveOutcome::TagsWritten, true, true, 10},
      {"book closed with No, index changed", book, SaveOutcome::NotSaved, true, true, 10},
      {"book, index unchanged", book, SaveOutcome::TagsWritten, false, false, 10},
      {"notebook rebuilt: the count drops, the old index is never written", notebook, SaveOutcome::Rebuilt, true,
       false, 7},
      {"notebook rebuild failed: count kept, changed index written", notebook, SaveOutcome::RebuildFailed, true, true,
       10},
      {"notebook closed with No after marking", notebook, SaveOutcome::NotSaved, true, true, 10},
      {"notebook closed with No, index unchanged", notebook, SaveOutcome::NotSaved, false, false, 10},
      {"wrong words", wrong, SaveOutcome::TagsWritten, true, true, 10},
  };
  for (const auto& c : cases) {
    // With 10 words and 3 marked, only a successful rebuild lowers the count, to 10-3=7, and skips
    // the index, since it no longer matches. In every other case the count stays 10 and the index
    // is written exactly when it is dirty.
    const ClosePlan p = closePlan(c.kind, c.outcome, c.dirty, 10, 3);
    EXPECT_EQ(p.writeIndex, c.writeIndex) << c.name;
    EXPECT_EQ(p.notebookCount, c.count) << c.name;
  }
  const std::vector<std::int32_t> flags{1, 0, 1, 1, 0, 1};
  // Nonzero flags are counted among the first n entries, with n capped at the vector size: 3 gives
  // 1+0+1=2, and 99 counts all six, giving 4.
  EXPECT_EQ(countMarked(flags, 6), 4);
  EXPECT_EQ(countMarked(flags, 3), 2);
  EXPECT_EQ(countMarked(flags, 99), 4);
}

TEST(DeleteFormArithmetic, HalvesGoToTheEvenNumber) {
  struct Case {
    const char* text;
    int count;
    bool valid;  // with 3 pages left
  };
  // Halves round to the even neighbour (2.5 to 2, 3.5 to 4, 0.5 to 0), while 2.51 rounds up to 3.
  // A leading space and trailing text are tolerated. Text with no number and a number too large
  // both give 0, and -1 is kept but fails the 1-to-3 check.
  const Case cases[] = {{"3", 3, true},    {"4", 4, false},   {"0", 0, false},  {"2.5", 2, true},
                        {"3.5", 4, false}, {"1.5", 2, true},  {"0.5", 0, false}, {"2.51", 3, true},
                        {" 2页", 2, true}, {"abc", 0, false}, {"", 0, false},    {"-1", -1, false},
                        {"99999999999999", 0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(deletePageCount(QString::fromUtf8(c.text)), c.count) << c.text;
    EXPECT_EQ(deletePageCountValid(deletePageCount(QString::fromUtf8(c.text)), 3), c.valid) << c.text;
  }
  // The message carries the upper bound it was given.
  EXPECT_EQ(deletePageCountMessage(3), QStringLiteral("页数应为从 1 到 3"));
}

}  // namespace
}  // namespace lexmain::test
