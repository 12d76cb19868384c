// The card window holds a box open while another program (the test centre's
// result window, the flasher) drags words into it: whatever the window then
// writes, the other program's cards stay. The other program is a forked child
// with its own engine state making the result window's call.
#include "main/cards/cardpiles.h"
#include "main/cards/tests/cardfixture.h"

#include <algorithm>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace lexmain::test {

namespace {

// Runs the result window's drop of the word at `position` into `box` in a
// child process, as the test centre does; true when it saved the card.
bool dragInAnotherProcess(int box, std::int32_t position) {
  const pid_t child = ::fork();
  if (child == 0) {
    corvex::vcSetReviewNoteBookFlag(0);
    const bool ok = corvex::vcOpenBookLib("1b0") >= 0 && corvex::vcDragIntoCardBox(box, position) == 0;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class CardPilesTwoPrograms : public CardFixture {
 protected:
  static DragItem thick() { return {DragKind::ThickCard, 0}; }
  static DragItem thin(int p) { return {DragKind::ThinCard, p}; }
};

TEST_F(CardPilesTwoPrograms, CardsAnotherProgramAddsToTheOpenBoxStay) {
  const auto positions = prog.makeBook("1b0", corvex::fixtures::numberedWords(40));
  struct Case {
    const char* what;
    std::function<CardOutcome(CardPiles&)> act;  // what the window does after the other program's drop
  } cases[] = {
      {"closing the box", [](CardPiles& p) { return p.close(); }},
      {"dragging the main card to box 6", [](CardPiles& p) { return p.dropOnBox(thick(), 5); }},
      {"dragging temporary pile 1 to the trash",
       [](CardPiles& p) {
         p.dropOnTmpCard(thick(), 1);
         return p.dropOnBox(thin(1), kCardTrash);
       }},
  };
  constexpr int kTrials = 3;
  int word = 0;
  for (const auto& c : cases) {
    int lost = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
      put(0, {}, 0);
      put(5, {}, 0);
      put(kCardTrash, {}, 0);
      ASSERT_TRUE(dragInAnotherProcess(0, positions[static_cast<std::size_t>(word++)]));
      ASSERT_TRUE(dragInAnotherProcess(0, positions[static_cast<std::size_t>(word++)]));
      CardPiles piles;
      ASSERT_TRUE(piles.open(0).ok);
      ASSERT_EQ(corvex::vcOpenCardLib(), 0);  // as the card window holds it
      const Ids opened = piles.pile(0).cards;

      ASSERT_TRUE(dragInAnotherProcess(0, positions[static_cast<std::size_t>(word++)])) << c.what;
      const std::int32_t theirs = read(0).cards.back();
      ASSERT_EQ(std::count(opened.begin(), opened.end(), theirs), 0);

      ASSERT_TRUE(c.act(piles).ok) << c.what;
      if (piles.boxIsOpen()) {
        EXPECT_EQ(std::count(piles.pile(0).cards.begin(), piles.pile(0).cards.end(), theirs), 1)
            << c.what << ": the window shows the other program's card";
        std::string word;
        EXPECT_GT(corvex::vcGetCardEnglishWord(theirs, word), 0) << c.what << ": and its word";
        ASSERT_TRUE(piles.close().ok);
      }
      const Ids box0 = read(0).cards;
      if (std::count(box0.begin(), box0.end(), theirs) != 1) ++lost;
      // Every card is in exactly one box: the window's own moves happened.
      Ids all = concat({box0, read(5).cards, read(kCardTrash).cards});
      std::sort(all.begin(), all.end());
      Ids expected = concat({opened, {theirs}});
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(all, expected) << c.what;
      if (word + 3 > static_cast<int>(positions.size())) word = 0;
    }
    EXPECT_EQ(lost, 0) << c.what << ": the other program's card lost in " << lost << " of " << kTrials;
  }
}

// The cards another program made while the box was open are read whole
// when the box opens again: their records are in the library it replaced.
TEST_F(CardPilesTwoPrograms, CardsAddedWhileTheBoxWasOpenShowTheirWordsWhenItOpensAgain) {
  const auto positions = prog.makeBook("1b0", corvex::fixtures::numberedWords(12));
  ASSERT_TRUE(dragInAnotherProcess(0, positions[0]));
  CardPiles piles;
  ASSERT_EQ(corvex::vcOpenCardLib(), 0);  // as the card window holds it
  ASSERT_TRUE(piles.open(0).ok);
  for (std::size_t i = 1; i <= 6; ++i) ASSERT_TRUE(dragInAnotherProcess(0, positions[i]));
  ASSERT_TRUE(piles.close().ok);
  ASSERT_TRUE(piles.open(0).ok);
  ASSERT_EQ(piles.pile(0).count(), 7);
  int blank = 0;
  for (std::int32_t card : piles.pile(0).cards) {
    std::string word;
    if (corvex::vcGetCardEnglishWord(card, word) <= 0) ++blank;
  }
  EXPECT_EQ(blank, 0) << blank << " of 7 cards without their word";
  ASSERT_TRUE(piles.close().ok);
}

TEST_F(CardPilesTwoPrograms, ABoxMovedOntoAnotherKeepsCardsAddedToEither) {
  const auto positions = prog.makeBook("1b0", corvex::fixtures::numberedWords(4));
  ASSERT_TRUE(dragInAnotherProcess(2, positions[0]));
  ASSERT_TRUE(dragInAnotherProcess(3, positions[1]));
  CardPiles piles;
  // The other program drops into the source box between the window's reading
  // of it and its emptying: the card stays in the source.
  std::int32_t theirs = -1;
  piles.emptyBox = [&](int box, std::span<const std::int32_t> cards) {
    EXPECT_TRUE(dragInAnotherProcess(box, positions[2]));
    theirs = read(box).cards.back();
    return corvex::vcWriteOpenedCardFile(box, cards, {}, 0);
  };
  const Ids moved = read(2).cards;
  ASSERT_TRUE(piles.dropOnBox({DragKind::Box, 2}, 3).ok);
  EXPECT_EQ(read(2).cards, Ids{theirs});
  EXPECT_EQ(read(3).cards.size(), 2u);
  EXPECT_EQ(read(3).cards.back(), moved.front());
}

}  // namespace

}  // namespace lexmain::test
