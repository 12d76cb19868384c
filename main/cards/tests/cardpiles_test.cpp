/*
 * Tests CardPiles, which keeps an opened box's cards as a main pile (pile 0) plus three temporary
 * piles (1 to 3) and writes them back to the box file on close. The fixture's put, read, ids and
 * box helpers write and read box files, with ids(n) giving 1000 upward. Each test puts box files,
 * opens a box, moves cards with leafTo and the drop calls, then checks the piles, their " i / n"
 * counters, the globals and the files. A box must be open before cards move between piles. Cases
 * that reuse one CardPiles close it at their end so the next open starts clean.
 */
#include "main/cards/cardpiles.h"
#include "main/cards/tests/cardfixture.h"
#include "platform/files.h"

namespace lexmain::test {

namespace {

class CardPilesTest : public CardFixture {
 protected:
  // Opens box 0 holding `main` cards and moves the first cards of the main
  // pile to the temporary piles: `tmp[k]` cards to pile k + 1.
  void openWith(int main, std::array<int, 3> tmp = {0, 0, 0}, std::int32_t saved = 0) {
    put(0, ids(main), saved);
    ASSERT_TRUE(piles.open(0).ok);
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < tmp[k]; ++i) {
        // Going back to the main pile's first card before each move makes the moves take cards in
        // pile order, so openWith(10, {2, 1, 2}) gives pile 1 cards 1000 and 1001, pile 2 card
        // 1002, and pile 3 cards 1003 and 1004.
        piles.leafTo(0, 0);
        piles.dropOnTmpCard(thick(), k + 1);
      }
    piles.leafTo(0, 0);
  }
  // A thick card is the main pile's current card, a thin card is the current card of temporary
  // pile p, and a box item is box b itself.
  static DragItem thick() { return {DragKind::ThickCard, 0}; }
  static DragItem thin(int p) { return {DragKind::ThinCard, p}; }
  static DragItem boxItem(int b) { return {DragKind::Box, b}; }

  // Shared by the cases of a test, so each case closes the box before the next case opens one.
  CardPiles piles;
};

TEST_F(CardPilesTest, OpeningRestoresTheSavedPosition) {
  // Out-of-range saved positions fall back to the first card: 120 with 120 cards, 5000 and -1 all
  // give index 0. The counter is one-based, so saved position 2 shows " 3 / 120".
  struct Case { int count; std::int32_t saved; int index; const char* counter; } cases[] = {
      {120, 2, 2, " 3 / 120"},  {120, 119, 119, " 120 / 120"}, {120, 120, 0, " 1 / 120"},
      {120, 5000, 0, " 1 / 120"}, {120, -1, 0, " 1 / 120"},    {1, 0, 0, " 1 / 1"},
  };
  for (const auto& c : cases) {
    put(3, ids(c.count), c.saved);
    const CardOutcome out = piles.open(3);
    ASSERT_TRUE(out.ok) << c.saved;
    EXPECT_EQ(piles.pile(0).index, c.index) << c.saved;
    EXPECT_EQ(piles.pile(0).counter, QString::fromUtf8(c.counter)) << c.saved;
    EXPECT_EQ(piles.pile(0).side, 0);
    // Opening fills only the main pile; temporary piles always start empty.
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(piles.pile(p).empty());
    EXPECT_EQ(globals().OpenCardBox, 3);
    EXPECT_EQ(globals().MainPileCount, c.count);
    EXPECT_EQ(globals().CurBookTitle, QStringLiteral("card3"));
    ASSERT_TRUE(piles.close().ok);
  }
}

TEST_F(CardPilesTest, BoxesThatCannotBeOpened) {
  // Box 5 has no file, box 6 holds twelve zero bytes, and box 4 is left as the fixture made it, so
  // the three failures each give their own message.
  QFile::remove(QStringLiteral("card5"));
  QFile bad(QStringLiteral("card6"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(QByteArray(12, '\0'));
  bad.close();
  struct Case { int box; const char* message; } cases[] = {
      {5, kMsgBoxMissing}, {4, kMsgBoxEmpty}, {6, kMsgBoxRead}};
  for (const auto& c : cases) {
    const CardOutcome out = piles.open(c.box);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, QString::fromUtf8(c.message));
    EXPECT_EQ(out.icon, lexor::MsgIcon::Warning);
    EXPECT_FALSE(piles.boxIsOpen());
    EXPECT_EQ(globals().OpenCardBox, -1);
    // The book title is set to the box's name even when opening fails.
    EXPECT_EQ(globals().CurBookTitle, QStringLiteral("card%1").arg(c.box));
  }
}

TEST_F(CardPilesTest, TakingCardsFollowsTheRemovalRules) {
  // Main pile of `count`, current card `at`, moved to pile 1: what the main pile shows next.
  struct Case { int count; int at; int index; const char* counter; Ids left; } cases[] = {
      {5, 1, 1, " 2 / 4", {1000, 1002, 1003, 1004}},  // the next card slides into place
      {5, 4, 0, " 1 / 4", {1000, 1001, 1002, 1003}},  // the last card: back to the first
      {1, 0, -1, "0", {}},                            // the only card: the pile is empty
  };
  for (const auto& c : cases) {
    put(0, ids(c.count), c.at);
    ASSERT_TRUE(piles.open(0).ok);
    // Dropping the main card on itself turns it. The pile 1 drop that follows expects side 0
    // again, so taking a card resets the turn.
    piles.dropOnMainCard(thick());  // turned; leaving returns it to the word side
    piles.dropOnTmpCard(thick(), 1);
    EXPECT_EQ(piles.pile(0).index, c.index) << c.at;
    EXPECT_EQ(piles.pile(0).counter, QString::fromUtf8(c.counter)) << c.at;
    EXPECT_EQ(piles.pile(0).cards, c.left) << c.at;
    EXPECT_EQ(piles.pile(0).side, 0);
    EXPECT_EQ(globals().MainPileCount, c.count - 1);
    // Only the current card moves, so pile 1 receives card 1000 + at.
    EXPECT_EQ(piles.pile(1).cards, Ids{1000 + c.at});
    ASSERT_TRUE(piles.close().ok);
  }
}

TEST_F(CardPilesTest, DropsBetweenPiles) {
  // Start: main 1000..1005 at its first card, pile 1 {1001}, pile 2 {1002, 1003}
  // (current 1003) showing its explanation side, pile 3 empty.
  struct Case {
    const char* what;
    DragItem item;
    enum { Main, Tmp, Name } target;
    int pile;
    std::array<Ids, 4> cards;
    std::array<int, 4> sides;
    std::array<const char*, 4> counters;
  } cases[] = {
      {"click on the main card", thick(), Case::Main, 0,
       {Ids{1000, 1004, 1005}, {1001}, {1002, 1003}, {}}, {1, 0, 1, 0}, {" 1 / 3", " 1 / 1", " 2 / 2", "0"}},
      {"click on a temporary card", thin(2), Case::Tmp, 2,
       {Ids{1000, 1004, 1005}, {1001}, {1002, 1003}, {}}, {0, 0, 0, 0}, {" 1 / 3", " 1 / 1", " 2 / 2", "0"}},
      {"main card onto pile 2 keeps its side", thick(), Case::Tmp, 2,
       {Ids{1004, 1005}, {1001}, {1002, 1003, 1000}, {}}, {0, 0, 1, 0}, {" 1 / 2", " 1 / 1", " 3 / 3", "0"}},
      {"pile 1 onto pile 2", thin(1), Case::Tmp, 2,
       {Ids{1000, 1004, 1005}, {}, {1002, 1003, 1001}, {}}, {0, 0, 1, 0}, {" 1 / 3", "0", " 3 / 3", "0"}},
      {"main card onto the name of empty pile 3", thick(), Case::Name, 3,
       {Ids{1004, 1005}, {1001}, {1002, 1003}, {1000}}, {0, 0, 1, 0}, {" 1 / 2", " 1 / 1", " 2 / 2", " 1 / 1"}},
      {"pile 2 onto the name of empty pile 3", thin(2), Case::Name, 3,
       {Ids{1000, 1004, 1005}, {1001}, {1002}, {1003}}, {0, 0, 0, 0}, {" 1 / 3", " 1 / 1", " 1 / 1", " 1 / 1"}},
      {"onto the name of a pile with cards", thick(), Case::Name, 1,
       {Ids{1000, 1004, 1005}, {1001}, {1002, 1003}, {}}, {0, 0, 1, 0}, {" 1 / 3", " 1 / 1", " 2 / 2", "0"}},
      {"a temporary card onto the main card", thin(1), Case::Main, 0,
       {Ids{1000, 1004, 1005}, {1001}, {1002, 1003}, {}}, {0, 0, 1, 0}, {" 1 / 3", " 1 / 1", " 2 / 2", "0"}},
      {"a box onto a temporary pile", boxItem(2), Case::Tmp, 1,
       {Ids{1000, 1004, 1005}, {1001}, {1002, 1003}, {}}, {0, 0, 1, 0}, {" 1 / 3", " 1 / 1", " 2 / 2", "0"}},
  };
  // Builds the start state named above. After 1001 leaves, index 1 holds 1002 and then 1003, so
  // the two drops onto pile 2 take those two cards.
  for (const auto& c : cases) {
    put(0, ids(6));
    ASSERT_TRUE(piles.open(0).ok);
    piles.leafTo(0, 1);
    piles.dropOnTmpCard(thick(), 1);
    piles.dropOnTmpCard(thick(), 2);
    piles.dropOnTmpCard(thick(), 2);
    piles.leafTo(0, 0);
    // Dropping a pile's own card onto it counts as a click, which turns that pile to its
    // explanation side.
    piles.dropOnTmpCard(thin(2), 2);  // pile 2 turned to its explanation side
    ASSERT_EQ(piles.pile(2).side, 1);

    // Drops onto a pile's name only act on an empty pile. A card landing on a pile becomes its
    // current card (" 3 / 3"), and the receiving pile keeps its side. The pile a card leaves goes
    // back to side 0, as pile 2 does after giving 1003 to pile 3.
    if (c.target == Case::Main) piles.dropOnMainCard(c.item);
    else if (c.target == Case::Tmp) piles.dropOnTmpCard(c.item, c.pile);
    else piles.dropOnTmpName(c.item, c.pile);
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(piles.pile(p).cards, c.cards[p]) << c.what << ", pile " << p;
      EXPECT_EQ(piles.pile(p).side, c.sides[p]) << c.what << ", pile " << p;
      EXPECT_EQ(piles.pile(p).counter, QString::fromUtf8(c.counters[p])) << c.what << ", pile " << p;
    }
    ASSERT_TRUE(piles.close().ok);
  }
}

TEST_F(CardPilesTest, TemporaryPilesGrowTwoSlotsAtATime) {
  openWith(10);
  std::vector<int> capacities;
  for (int i = 0; i < 7; ++i) {
    piles.dropOnTmpCard(thick(), 3);
    capacities.push_back(piles.pile(3).capacity);
  }
  // Capacity is the card count rounded up to an even number: 3 cards give 4, and 7 give 8.
  EXPECT_EQ(capacities, (std::vector<int>{2, 2, 4, 4, 6, 6, 8}));
  EXPECT_EQ(piles.pile(3).counter, QStringLiteral(" 7 / 7"));
}

TEST_F(CardPilesTest, ClosingWritesMainPileThenTemporaryPiles) {
  // Main 1000..1009; pile 1 gets 1000, 1001; pile 2 1002; pile 3 1003, 1004.
  openWith(10, {2, 1, 2});
  // The saved position written on close is the main pile's index, here 3.
  piles.leafTo(0, 3);
  ASSERT_TRUE(piles.close().ok);
  // The file lists the main pile's cards first, then piles 1, 2 and 3 in turn.
  EXPECT_EQ(read(0), box(concat({ids(5, 1005), ids(2, 1000), ids(1, 1002), ids(2, 1003)}), 3));
  EXPECT_FALSE(piles.boxIsOpen());
  EXPECT_EQ(globals().OpenCardBox, -1);
  EXPECT_EQ(globals().MainPileCount, 0);

  openWith(3, {1, 0, 2});  // the main pile emptied: saved position 0
  ASSERT_TRUE(piles.close().ok);
  EXPECT_EQ(read(0), box({1000, 1001, 1002}, 0));

  openWith(2);
  // Both main cards go to box 7, leaving every pile empty before the close.
  piles.dropOnBox(thick(), 7);
  piles.dropOnBox(thick(), 7);
  ASSERT_TRUE(piles.close().ok);
  EXPECT_EQ(read(0), box({}, 0)) << "all piles empty: the header alone";
}

TEST_F(CardPilesTest, FailedCloseKeepsTheBoxOpenAndItsFile) {
  openWith(6, {1, 1, 0});
  piles.leafTo(0, 2);
  // The atomic write is made to fail part way through. Resetting to -1 right after keeps later
  // writes in this test working.
  lexor::AtomicFile::setFailAfterBytesForTesting(45);
  const CardOutcome out = piles.close();
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.message, QString::fromUtf8(kMsgCloseWrite));
  // The failed close leaves the file with its old contents and default position, and leaves the
  // piles and OpenCardBox as they were, so the close can be retried.
  EXPECT_EQ(read(0), box(ids(6))) << "the old file is intact";
  EXPECT_TRUE(piles.boxIsOpen());
  EXPECT_EQ(piles.pile(0).count(), 4);
  EXPECT_EQ(globals().OpenCardBox, 0);
  ASSERT_TRUE(piles.close().ok) << "closing again writes everything";
  // Retrying gives main 1002..1005 followed by piles 1 and 2, at saved position 2.
  EXPECT_EQ(read(0), box({1002, 1003, 1004, 1005, 1000, 1001}, 2));
}

TEST_F(CardPilesTest, CardsIntoBoxes) {
  put(4, {7});
  openWith(6, {3, 0, 0});  // pile 1: 1000, 1001, 1002; main 1003..1005
  // Pile 1's current card is moved to 1001 to show that the whole pile still moves, not just its
  // current card.
  piles.leafTo(1, 1);
  CardOutcome out = piles.dropOnBox(thin(1), 4);
  EXPECT_TRUE(out.beep);
  // boxLabels lists the boxes whose labels need redrawing. A drop onto the trash leaves that list
  // empty.
  EXPECT_EQ(out.boxLabels, std::vector<int>{4});
  EXPECT_EQ(read(4), box({7, 1000, 1001, 1002})) << "in pile order, whichever card was current";
  EXPECT_TRUE(piles.pile(1).empty());
  EXPECT_EQ(piles.pile(1).counter, QStringLiteral("0"));
  EXPECT_EQ(piles.pile(1).index, -1);

  piles.leafTo(0, 1);
  // A thick card moves only the main pile's current card, 1004. Index 1 then holds 1005, which is
  // why the close saves position 1.
  out = piles.dropOnBox(thick(), kCardTrash);
  EXPECT_TRUE(out.boxLabels.empty()) << "the trash label keeps its name";
  EXPECT_EQ(read(kCardTrash), box({1004}));
  EXPECT_EQ(piles.pile(0).cards, (Ids{1003, 1005}));

  out = piles.dropOnBox(thick(), 0);
  EXPECT_FALSE(out.beep) << "the open box takes nothing";
  EXPECT_FALSE(piles.acceptsOnBox(thick(), 0));
  EXPECT_EQ(piles.pile(0).count(), 2);

  // With box 2's file gone the add fails, and the card stays in the main pile.
  QFile::remove(QStringLiteral("card2"));
  out = piles.dropOnBox(thick(), 2);
  EXPECT_EQ(out.message, QString::fromUtf8(kMsgCardAddFailed));
  EXPECT_EQ(piles.pile(0).count(), 2) << "the card stays where it was";
  ASSERT_TRUE(piles.close().ok);
  EXPECT_EQ(read(0), box({1003, 1005}, 1));
}

TEST_F(CardPilesTest, BoxOntoBox) {
  put(3, {31, 32, 33});
  put(6, {61});
  // Moving box onto box needs no open box. The source's cards are appended after the target's
  // cards, and the source is left as an empty box with only a header.
  CardOutcome out = piles.dropOnBox(boxItem(3), 6);
  EXPECT_TRUE(out.ok);
  EXPECT_TRUE(out.beep);
  EXPECT_EQ(out.boxLabels, (std::vector<int>{3, 6}));
  EXPECT_EQ(read(6), box({61, 31, 32, 33}));
  EXPECT_EQ(read(3), box({})) << "a bare header";

  out = piles.dropOnBox(boxItem(3), 6);
  // Box 3 is now empty. The message names boxes one-based, so box 3 appears as 4, and it comes
  // with an information icon rather than a warning.
  EXPECT_EQ(out.message, QStringLiteral("卡片盒 4没卡片."));
  EXPECT_EQ(out.icon, lexor::MsgIcon::Information);

  put(2, {21, 22});
  out = piles.dropOnBox(boxItem(2), kCardTrash);
  EXPECT_EQ(out.boxLabels, std::vector<int>{2}) << "only the source's label changes";
  EXPECT_EQ(read(kCardTrash), box({21, 22}));

  QFile::remove(QStringLiteral("card1"));
  // When the source box cannot be read, the target's file stays as it was.
  out = piles.dropOnBox(boxItem(1), 6);
  EXPECT_EQ(out.message, QString::fromUtf8(kMsgSourceBoxOpen));
  EXPECT_EQ(read(6), box({61, 31, 32, 33}));

  put(5, {51}, 0);
  // Dropping a box onto itself acts as a click: it asks to browse a box that has cards and returns
  // -1 for an empty one.
  out = piles.dropOnBox(boxItem(5), 5);
  EXPECT_EQ(out.browseBox, 5) << "a click on a box with cards browses it";
  EXPECT_EQ(piles.dropOnBox(boxItem(3), 3).browseBox, -1) << "an empty box is not browsed";
}

TEST_F(CardPilesTest, BoxOntoBoxThatFailsLeavesNoCardTwice) {
  put(3, {31, 32}, 1);
  put(6, {61}, 4);
  // This failure falls on the target's write, so neither box changes and both keep their saved
  // positions (1 and 4).
  lexor::AtomicFile::setFailAfterBytesForTesting(50);
  CardOutcome out = piles.dropOnBox(boxItem(3), 6);
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(out.message, QString::fromUtf8(kMsgTargetBoxWrite));
  EXPECT_EQ(read(6), box({61}, 4));
  EXPECT_EQ(read(3), box({31, 32}, 1));

  // emptyBox is the hook that empties the source after the target has been written. A negative
  // result makes the move undo its write to the target. The hook stays in place for the rest of
  // this test.
  piles.emptyBox = [](int, std::span<const std::int32_t>) { return -3; };
  out = piles.dropOnBox(boxItem(3), 6);
  EXPECT_EQ(out.message, QString::fromUtf8(kMsgSourceBoxWrite));
  EXPECT_EQ(read(6), box({61}, 4)) << "the target is put back";
  EXPECT_EQ(read(3), box({31, 32}, 1));
}

TEST_F(CardPilesTest, BoxIconsWhileDragging) {
  put(0, ids(3));
  // Highlighting and accepting differ for a box over itself: the drop is accepted as a click but
  // not highlighted.
  EXPECT_TRUE(piles.highlightsBox(boxItem(0), 4));
  EXPECT_TRUE(piles.acceptsOnBox(boxItem(0), 0)) << "a click on a box";
  EXPECT_FALSE(piles.highlightsBox(boxItem(0), 0)) << "a box over itself stays dark";
  EXPECT_FALSE(piles.acceptsOnBox(thick(), 4)) << "no card without an open box";
  ASSERT_TRUE(piles.open(0).ok);
  EXPECT_TRUE(piles.highlightsBox(thick(), kCardTrash));
  EXPECT_FALSE(piles.highlightsBox(thick(), 0)) << "the open box";
  // While a box is open, boxes cannot be dragged, empty piles cannot be dropped, and a default
  // DragItem is refused.
  EXPECT_FALSE(piles.acceptsOnBox(boxItem(1), 4)) << "no box moves while one is open";
  EXPECT_FALSE(piles.acceptsOnBox(thin(2), 4)) << "an empty pile";
  EXPECT_FALSE(piles.acceptsOnBox(DragItem{}, 4));
}

TEST_F(CardPilesTest, DoubleClicksOnBoxes) {
  put(2, {1});
  EXPECT_TRUE(piles.doubleClickBox(kCardTrash).askEmptyTrash);
  EXPECT_EQ(piles.doubleClickBox(2).browseBox, 2);
  EXPECT_EQ(piles.doubleClickBox(3).browseBox, -1);
  put(0, ids(2));
  ASSERT_TRUE(piles.open(0).ok);
  // Emptying the trash is refused from a double-click while a box is open, yet emptyTrash called
  // directly still succeeds.
  const CardOutcome out = piles.doubleClickBox(kCardTrash);
  EXPECT_FALSE(out.askEmptyTrash);
  EXPECT_EQ(out.message, QString::fromUtf8(kMsgTrashWhileOpen));
  EXPECT_EQ(piles.doubleClickBox(0).browseBox, -1) << "the open box";
  EXPECT_TRUE(piles.emptyTrash().message.isEmpty());
  EXPECT_EQ(read(kCardTrash), box({}));
}

TEST_F(CardPilesTest, EmptyingTheTrashKeepsEveryOtherCard) {
  // The counts are per box with the trash last, and words are numbered across boxes in order, so
  // box 2 holds word0002..0004 after box 0's two words.
  makeCards({2, 0, 3, 0, 0, 1, 0, 2, 2});
  std::array<std::vector<std::string>, 8> before;
  for (int b = 0; b < 8; ++b) before[b] = words(b);
  ASSERT_EQ(words(kCardTrash).size(), 2u);
  EXPECT_TRUE(piles.emptyTrash().ok);
  // Deleting the trash's cards must leave every other box's words readable.
  for (int b = 0; b < 8; ++b) EXPECT_EQ(words(b), before[b]) << "box " << b;
  EXPECT_EQ(read(kCardTrash), box({}));
  EXPECT_EQ(words(2), (std::vector<std::string>{"word0002", "word0003", "word0004"}));

  // The trash now holds the same card ids as box 7. With box 4's file gone, emptying must fail and
  // change nothing.
  put(kCardTrash, read(7).cards);
  QFile::remove(QStringLiteral("card4"));
  const CardOutcome out = piles.emptyTrash();
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.message, QString::fromUtf8(kMsgTrashNotEmptied));
  EXPECT_EQ(read(kCardTrash).cards.size(), 2u) << "the trash keeps its cards";
  EXPECT_EQ(words(kCardTrash), words(7));
}

TEST_F(CardPilesTest, SearchFindsCardsOfTheMainPileOnly) {
  makeCards({0, 0, 0, 5, 0, 0, 4});
  ASSERT_TRUE(piles.open(3).ok);
  struct Case { const char* text; int position; } cases[] = {
      {"word0002", 2}, {"n.4", 4}, {"word", 0}, {"word0007", -1}, {"WORD0002", -1}, {"nothing", -1}};
  // Search covers only the main pile of the open box and returns the first match. A prefix matches
  // ("word" gives 0), case matters, and box 6's words are not found.
  for (const auto& c : cases) EXPECT_EQ(piles.search(c.text), c.position) << c.text;
  piles.leafTo(0, 0);
  piles.dropOnTmpCard(thick(), 1);
  // Once word0000 has moved to pile 1, it cannot be found, and the remaining cards shift down one
  // position.
  EXPECT_EQ(piles.search("word0000"), -1) << "moved to a temporary pile";
  EXPECT_EQ(piles.search("word0001"), 0);
}

}  // namespace

}  // namespace lexmain::test
