/*
 * Tests the card boxes and the card library through the vc card calls. The boxes are the files
 * card0 to card8, card8 being the trash box. Each box is a 40-byte header followed by 32-bit card
 * ids. card.lib is '$'-separated text, and a card's id is the byte offset of its record in that
 * text. Boxes are created, counted, read (a read closes the box), written and appended. The
 * library is searched, compacted by the trash dump and grown by making cards from an open book.
 * The AtomicFile failure hooks show that a failed write leaves every old file in place. put, get,
 * has and snapshot come from CollectionsTest.
 */
#include "engine/cards.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_cards.h"
#include "collections_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <functional>

namespace corvex {
namespace {

using testing::CollectionsTest;
using testing::le32;

// Builds a card box file: a 40-byte header of ten longs with pos in the second, then the card ids.
std::string box(std::int32_t pos, std::vector<std::int32_t> ids) {
  return le32({0, pos, 0, 0, 0, 0, 0, 0, 0, 0}) + le32(ids);
}

class CardsTest : public CollectionsTest {};

// Creating the card files overwrites every box from card0 to the trash box with an empty 40-byte
// header, old contents included, and makes card.lib a lone '$'. vcCreateACardFile empties just one
// box.
TEST_F(CardsTest, NewUserGetsEmptyBoxesAndLibrary) {
  put("card3", "old cards");
  ASSERT_EQ(vcCreateCardFile(), 0);
  for (int b = 0; b <= kTrashBox; ++b) EXPECT_EQ(get(QStringLiteral("card%1").arg(b)), std::string(40, '\0'));
  EXPECT_EQ(get("card.lib"), "$");
  put("card5", box(3, {1, 2}));
  ASSERT_EQ(vcCreateACardFile(5), 0);
  EXPECT_EQ(get("card5"), std::string(40, '\0'));
}

// The card count is the bytes after the header divided by four, with a stray byte ignored. A box
// shorter than its header gives -2 and a missing one -1.
TEST_F(CardsTest, BoxCounts) {
  struct Case { const char* what; std::string bytes; bool present; int count; } cases[] = {
      {"new box", std::string(40, '\0'), true, 0},
      {"one card", box(0, {21}), true, 1},
      {"two cards and a stray byte", box(0, {1, 9}) + "x", true, 2},
      {"shorter than its header", std::string(36, '\0'), true, -2},
      {"missing", "", false, -1},
  };
  for (const auto& c : cases) {
    QFile::remove("card2");
    if (c.present) put("card2", c.bytes);
    EXPECT_EQ(vcOpenAndGetCardNum(2), c.count) << c.what;
    std::vector<std::int32_t> ids;
    std::int32_t pos = -7;
    // Only a box with cards stays open for reading.
    EXPECT_EQ(vcReadCardFile(ids, pos), c.count > 0 ? 0 : -2) << c.what;
  }
}

// Writing sets the box's position field and ids. Appending adds ids after them and keeps the
// position, so the read returns all five ids and position 2 before closing the box.
TEST_F(CardsTest, WriteReadAndAppend) {
  ASSERT_EQ(vcCreateCardFile(), 0);
  const std::vector<std::int32_t> ids{21, 1, 300};
  ASSERT_EQ(vcWriteCardFile(ids, 4, 2), 0);
  EXPECT_EQ(get("card4"), box(2, ids));
  const std::vector<std::int32_t> more{45, 46};
  ASSERT_EQ(vcAppendCardFile(4, more), 0);
  ASSERT_EQ(vcOpenAndGetCardNum(4), 5);
  std::vector<std::int32_t> got;
  std::int32_t pos = 0;
  ASSERT_EQ(vcReadCardFile(got, pos), 0);
  EXPECT_EQ(got, (std::vector<std::int32_t>{21, 1, 300, 45, 46}));
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(vcReadCardFile(got, pos), -2) << "the box was closed by the read";

  // Appending no ids returns 0 even for a missing box, but appending ids to one returns -3 and
  // creates no box.
  QFile::remove("card6");
  EXPECT_EQ(vcAppendCardFile(6, {}), 0) << "nothing to add, even without a box";
  EXPECT_EQ(vcAppendCardFile(6, more), -3);
  EXPECT_FALSE(has("card6"));
}

// For each failure point the old box survives both a rewrite and an append. 44 bytes stops the
// two-id rewrite after its header and first id, 41 stops the append partway, and the other pass
// fails the commit instead.
TEST_F(CardsTest, BoxRewritesKeepTheOldBoxOnFailure) {
  const std::string old = box(1, {1, 2, 3});
  for (bool failCommit : {false, true}) {
    put("card1", old);
    lexor::AtomicFile::setFailAfterBytesForTesting(failCommit ? -1 : 44);
    lexor::AtomicFile::setFailCommitForTesting(failCommit);
    EXPECT_EQ(vcWriteCardFile(std::vector<std::int32_t>{7, 8}, 1, 0), -3);
    EXPECT_EQ(get("card1"), old);
    lexor::AtomicFile::setFailAfterBytesForTesting(failCommit ? -1 : 41);
    EXPECT_EQ(vcAppendCardFile(1, std::vector<std::int32_t>{7, 8}), -3);
    EXPECT_EQ(get("card1"), old);
  }
}

// A card record is the first book record of the source: the leading '$' is dropped, the record
// ends at the next '$' or the end, and '$' is appended. A dragged card keeps the comment after *
// or ~. A batch card stops at the * or at a ~ that does not directly follow ']'. Both cut the text
// at 997 bytes, 'w[p]' plus 993 letters, and stay within kCardRecordMax.
TEST_F(CardsTest, CardRecordsFromBookRecords) {
  const std::string longMeaning(1200, 'm');
  struct Case { const char* what; std::string source; std::string drag; std::string batch; } cases[] = {
      {"comment after *", "$apple[ap]fruit*an apple a day$pear[p]", "apple[ap]fruit*an apple a day$",
       "apple[ap]fruit$"},
      {"comment after ~", "$apple[ap]fruit~sample~more$x", "apple[ap]fruit~sample~more$", "apple[ap]fruit$"},
      {"~ right after ] is kept", "$apple[ap]~fruit~sample$x", "apple[ap]~fruit~sample$", "apple[ap]~fruit$"},
      {"last record without $", "$apple[ap]fruit", "apple[ap]fruit$", "apple[ap]fruit$"},
      {"long record cut at 997 bytes", "$w[p]" + longMeaning + "$",
       "w[p]" + longMeaning.substr(0, 993) + "$", "w[p]" + longMeaning.substr(0, 993) + "$"},
      {"997 bytes kept whole", "$w[p]" + longMeaning.substr(0, 993) + "$z",
       "w[p]" + longMeaning.substr(0, 993) + "$", "w[p]" + longMeaning.substr(0, 993) + "$"},
  };
  for (const auto& c : cases) {
    const std::string src = c.source.substr(0, kCardSourceRead);
    EXPECT_EQ(dragCardRecord(src), c.drag) << c.what;
    EXPECT_EQ(batchCardRecord(src), c.batch) << c.what;
    EXPECT_LE(dragCardRecord(src).size(), kCardRecordMax) << c.what;
  }
}

// The first find reads the whole library, and later finds go on in that copy. After the file is
// overwritten with 'x', the next matches are still the offsets of 'two' and 'three' in the old
// text.
TEST_F(CardsTest, SearchReadsTheLibraryOnceAndNeverAnOutsizedOne) {
  const std::string lib = std::string("$") + "apple[a]one$" + "apple[a]two$" + "apple[a]three$";
  put("card.lib", lib);
  ASSERT_EQ(vcOpenCardLib(), 0);
  ASSERT_EQ(vcFindWordInCardLib("apple"), 1);
  {
    // Changed under the open handle: the steps of this search go on in what it read.
    QFile f(QStringLiteral("card.lib"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(static_cast<qsizetype>(lib.size()), 'x'));
  }
  EXPECT_EQ(vcFindNextWordInCardLib("apple"), static_cast<std::int32_t>(lib.find("apple[a]two")));
  EXPECT_EQ(vcFindNextWordInCardLib("apple"), static_cast<std::int32_t>(lib.find("apple[a]three")));
  vcCloseCardLib();

  // A 2 GB sparse library: refused as a whole, never read into memory.
  {
    // A library this size is refused as a whole: each of the 20 finds and the next-match search
    // return -1, all within 2 seconds.
    QFile f(QStringLiteral("card.lib"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("$apple[a]one$"));
    ASSERT_TRUE(f.resize(qint64{2} << 30));
  }
  ASSERT_EQ(vcOpenCardLib(), 0);
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(vcFindWordInCardLib("apple"), -1);
  EXPECT_EQ(vcFindNextWordInCardLib("apple"), -1);
  EXPECT_LT(clock.elapsed(), 2000);
  vcCloseCardLib();
}

// A find returns the library offset of the matching record. It searches the text of each record
// that has a '[', meaning included, with letter case as given, and passes over the record without
// brackets. Finds return -1 with no library open, and past the last match the next-match search
// keeps returning -1.
TEST_F(CardsTest, SearchFindsRecordsWithPronunciation) {
  // Byte 0xFF inside a record is text, not the end of the library.
  const std::string lib = std::string("$") + "odd[\xFF]one$" + "no brackets apple$" + "apple[a]fruit$" +
                          "pine[p]apple tree$" + "pear[p]fruit$";
  put("card.lib", lib);
  EXPECT_EQ(vcFindWordInCardLib("apple"), -1) << "card library not open";
  ASSERT_EQ(vcOpenCardLib(), 0);
  const std::int32_t appleId = static_cast<std::int32_t>(lib.find("apple[a]"));
  const std::int32_t pineId = static_cast<std::int32_t>(lib.find("pine"));
  EXPECT_EQ(vcFindWordInCardLib("apple"), appleId);
  EXPECT_EQ(vcFindNextWordInCardLib("apple"), pineId);
  EXPECT_EQ(vcFindNextWordInCardLib("apple"), -1);
  EXPECT_EQ(vcFindNextWordInCardLib("apple"), -1) << "past the end stays there";
  EXPECT_EQ(vcFindWordInCardLib("Apple"), -1) << "the search minds letter case";
  EXPECT_EQ(vcFindWordInCardLib("one"), 1);
  EXPECT_EQ(vcFindWordInCardLib("fruit"), appleId);
  EXPECT_EQ(vcFindNextWordInCardLib("fruit"), static_cast<std::int32_t>(lib.find("pear")));
  vcCloseCardLib();
  EXPECT_EQ(vcFindNextWordInCardLib("apple"), -1);
}

// The dump keeps only cards named in boxes 0 to 7, in box order and in stored order within a box,
// and writes them as a new library. Each box is rewritten with the new offsets: ccc at 1, a at 13
// after the 12 bytes of 'ccc[3]three$', and dddd at 21. Ids that point at no record vanish, the
// trash is emptied, and the open handle reads the new file.
TEST_F(CardsTest, TrashDumpRenumbersBoxByBox) {
  ASSERT_EQ(vcCreateCardFile(), 0);
  const std::string lib = "$a[1]one$" "bb[2]two$" "ccc[3]three$" "dddd[4]four$";
  const auto at = [&](const char* w) { return static_cast<std::int32_t>(lib.find(w)); };
  const std::int32_t a = at("a["), b = at("bb"), c = at("ccc"), d = at("dddd");
  put("card.lib", lib);
  put("card0", box(1, {c, a}));
  put("card5", box(0, {d}));
  put("card8", box(0, {b}));  // only in the trash: dropped
  put("card7", box(4, {999, 0}));  // ids that point nowhere: no cards
  ASSERT_EQ(vcOpenCardLib(), 0);
  ASSERT_EQ(vcDumpCardTrash(), 0);
  EXPECT_EQ(get("card.lib"), "$ccc[3]three$a[1]one$dddd[4]four$");
  EXPECT_EQ(get("card0"), box(1, {1, 13}));
  EXPECT_EQ(get("card5"), box(0, {21}));
  EXPECT_EQ(get("card7"), box(4, {}));
  EXPECT_EQ(get("card8"), box(0, {})) << "the trash is emptied with the library";
  EXPECT_TRUE(cardLibIsOpen());
  EXPECT_EQ(readCardLib(21, 4), "dddd") << "the read handle sees the new library";

  // With cards only in the trash, the library is left as a lone '$'.
  ASSERT_EQ(vcCreateCardFile(), 0);
  put("card8", box(0, {1}));
  ASSERT_EQ(vcDumpCardTrash(), 0);
  EXPECT_EQ(get("card.lib"), "$") << "no cards in boxes 0 to 7";
}

// A failure at any point of the dump, in a box, in the library or at the renames, leaves every
// file as it was and the library open. A missing box or one shorter than its header stops the dump
// with -1, and card.lib stays as it was.
TEST_F(CardsTest, TrashDumpFailureLeavesEveryFile) {
  ASSERT_EQ(vcCreateCardFile(), 0);
  put("card.lib", "$a[1]one$bb[2]two$");
  put("card0", box(0, {10}));
  put("card3", box(0, {1}));
  put("card8", box(0, {1}));
  ASSERT_EQ(vcOpenCardLib(), 0);
  const auto before = snapshot();
  struct Case { const char* what; std::int64_t failAfter; bool failCommit; } cases[] = {
      {"first box", 0, false}, {"fourth box", 40 * 3 + 4 + 10, false}, {"library", 40 * 8 + 5, false},
      {"renames", -1, true}};
  for (const auto& cs : cases) {
    lexor::AtomicFile::setFailAfterBytesForTesting(cs.failAfter);
    lexor::AtomicFile::setFailCommitForTesting(cs.failCommit);
    EXPECT_EQ(vcDumpCardTrash(), -3) << cs.what;
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    lexor::AtomicFile::setFailCommitForTesting(false);
    EXPECT_EQ(snapshot(), before) << cs.what;
    EXPECT_TRUE(cardLibIsOpen()) << cs.what;
  }
  QFile::remove("card6");
  EXPECT_EQ(vcDumpCardTrash(), -1) << "a box is missing";
  put("card6", std::string(12, '\0'));
  EXPECT_EQ(vcDumpCardTrash(), -1) << "a box is damaged";
  EXPECT_EQ(get("card.lib"), "$a[1]one$bb[2]two$");
}

// makeBook returns each word's record offset in the book, used as the source of a card. A dragged
// card joins the book's comment to the meaning with '~', and the first card goes at offset 1 after
// the library's leading '$'. Batch cards stop after the meaning, so the second is 15 bytes after
// the first, the length of 'apple[ap]fruit$'.
TEST_F(CardsTest, CardsMadeFromTheOpenBook) {
  const auto pos = fixtures::makeBook(m_root.filePath("bdclib"), "cet4",
                                      {{"apple", "ap", "fruit", "an apple a day*keeps"},
                                       {"Pear", "p", "~tree", ""},
                                       {"plum", "pl", "blue", ""}});
  ASSERT_EQ(pos.size(), 3u);
  ASSERT_GT(vcOpenBookLib("cet4"), 0);
  ASSERT_EQ(vcCreateCardFile(), 0);
  EXPECT_EQ(vcDragIntoCardBox(2, pos[0]), 0);
  const std::string first = "apple[ap]fruit~an apple a day*keeps$";
  EXPECT_EQ(get("card.lib"), "$" + first) << "a dragged card keeps its comment";
  EXPECT_EQ(get("card2"), box(0, {1})) << "the first card's id is 1";
  const std::vector<std::int32_t> batch{pos[0], pos[1]};
  EXPECT_EQ(vcBatMakeCards(kTrashBox, batch), 0);
  const std::int32_t second = 1 + static_cast<std::int32_t>(first.size());
  EXPECT_EQ(get("card.lib"), "$" + first + "apple[ap]fruit$" + "Pear[p]~tree$") << "batch cards stop after the meaning";
  EXPECT_EQ(get("card8"), box(0, {second, second + 15}));

  // A card after a record of 20 bytes ('$' included) gets id 21.
  put("card.lib", "$" + std::string("abcdefgh[x]ijklmnop$"));
  EXPECT_EQ(vcDragIntoCardBox(0, pos[2]), 0);
  EXPECT_EQ(get("card0"), box(0, {21}));

  // Box 3 names the plum card at 21 and the abcdefgh record at 1. The word check ignores letter
  // case and opens the library only for the check, closing it after.
  put("card3", box(0, {21, 1}));
  struct Case { std::string word; int inBox; } cases[] = {{"plum", 1}, {"PLUM", 1}, {"abcdefgh", 1}, {"pear", 0}};
  for (const auto& c : cases) EXPECT_EQ(vcIfWordInCardBox(3, c.word), c.inBox) << c.word;
  EXPECT_FALSE(cardLibIsOpen()) << "closed again when the test opened it";
  EXPECT_EQ(vcIfWordInCardBox(6, "plum"), 0) << "an empty box";
  std::vector<std::string> words;
  // The card list holds each card's word in box order and leaves the library open if it was open
  // before.
  EXPECT_EQ(vcFillCardList(words, 3), 0);
  EXPECT_EQ(words, (std::vector<std::string>{"plum", "abcdefgh"}));
  ASSERT_EQ(vcOpenCardLib(), 0);
  EXPECT_EQ(vcFillCardList(words, 3), 0);
  EXPECT_TRUE(cardLibIsOpen()) << "left open when it was open";
  // A card dragged while the library is open is visible to the open handle: 'Pear[p]~tree$' is the
  // last 13 bytes.
  EXPECT_EQ(vcDragIntoCardBox(3, pos[1]), 0);
  EXPECT_EQ(readCardLib(static_cast<std::int32_t>(get("card.lib").size()) - 13, 4), "Pear")
      << "the read handle sees cards made while it is open";
  // With card5 gone, the list gives -1 and a drag into that box gives -3.
  QFile::remove("card5");
  EXPECT_EQ(vcFillCardList(words, 5), -1);
  EXPECT_EQ(vcDragIntoCardBox(5, pos[0]), -3) << "missing box";

  // Failing a write or the commit makes both batch and drag return -3 and leaves every file
  // unchanged.
  const auto before = snapshot();
  for (int failCommit : {0, 1}) {
    lexor::AtomicFile::setFailAfterBytesForTesting(failCommit ? -1 : 3);
    lexor::AtomicFile::setFailCommitForTesting(failCommit == 1);
    EXPECT_EQ(vcBatMakeCards(1, batch), -3);
    EXPECT_EQ(vcDragIntoCardBox(1, pos[0]), -3);
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    lexor::AtomicFile::setFailCommitForTesting(false);
    EXPECT_EQ(snapshot(), before);
  }
  // Making a card needs an open book library; after the close a drag returns -3.
  vcCloseBookLib();
  EXPECT_EQ(vcDragIntoCardBox(1, pos[0]), -3) << "no book library open";
}

}  // namespace
}  // namespace corvex
