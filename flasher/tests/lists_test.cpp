/*
 * Tests WordLists: group bounds, lists built by due page or by range, passes under the degree
 * threshold, degree range changes and the range tip on books held in memory; then, on books
 * written to a program folder, reading book data, the hand-over file, the first list, changing
 * book, and choosing date or group ranges through FakeChooser.
 */
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "flasher/tests/fakechooser.h"
#include "flasher/texts.h"
#include "flasher/wordlists.h"
#include "platform/testsupport/testservices.h"
#include "suitekit/tests/shortbooks.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>

namespace tidelex {
namespace {

// A book of `degrees.size()` words held in memory: word w at library
// position 1000 + w.
void setBook(WordLists& l, const std::vector<int>& degrees) {
  // Tags for word w sit at index 100 + w and positions are 1000 + w, so passes can turn CurWordPos
  // back into a word number.
  l.WordTags.assign(100 + degrees.size() + 1, 0);
  l.BookIndex.clear();
  for (std::size_t w = 0; w < degrees.size(); ++w) {
    l.WordTags[100 + w] = degrees[w];
    l.BookIndex.push_back(1000 + static_cast<int>(w));
  }
  l.BookWordCount = static_cast<int>(degrees.size());
}



// Compares only the list in use, ListCount entries long.
std::vector<int> listOf(const WordLists& l) { return {l.FlashList.begin(), l.FlashList.begin() + l.ListCount}; }

// At 35 words a group, 100 words split into 0-34, 35-69 and 70-99, the rest of 30 standing as a
// group of its own; 80 words leave a rest of 10 (70-79) that joins 35-69, so a start of 35 gives
// 35-79; a start of 140, past the end, falls back to the first group.
TEST(GroupFixing, TheTableOfCases) {
  struct Case {
    int words, perGroup, start;
    GroupRange want;
  } cases[] = {
      {30, 35, 0, {0, 29}},    {30, 35, 70, {0, 29}},   // smaller than one group
      {100, 35, 70, {70, 99}}, {100, 35, 140, {0, 34}},  // rest 30 is a group of its own
      {100, 35, 0, {0, 34}},   {80, 35, 35, {35, 79}},   // rest 10 joins the group before
      {80, 35, 0, {0, 34}},    {100, 35, 80, {80, 99}},  // off a boundary: never past the book
  };
  for (const Case& c : cases)
    EXPECT_EQ(fixGroup(c.words, c.perGroup, c.start), c.want) << c.words << "/" << c.perGroup << " from " << c.start;
}

// Pages hold seven words, so page 1 is words 7-13 and page 3 is 21-27; page 14 would be 98-104 and
// is cut to 98 and 99. LoopInTurn 0 shuffles the same 14 words. On page 0 the degrees w % 6 run
// 0..5 then 0, so the range 2..3 keeps words 2 and 3.
TEST(DateList, PagesInBookOrderOrShuffledAndCutAtTheBookEnd) {
  WordLists l;
  std::vector<int> degrees(100);
  for (int w = 0; w < 100; ++w) degrees[w] = w % 6;
  setBook(l, degrees);
  l.DuePages = {1, 3};
  l.DuePageCount = 2;
  ASSERT_EQ(l.BuildListByDate(0, 5), 14);
  EXPECT_EQ(listOf(l), (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 21, 22, 23, 24, 25, 26, 27}));
  EXPECT_EQ(l.ListCursor, -1);
  l.LoopInTurn = 0;
  l.BuildListByDate(0, 5);
  auto shuffled = listOf(l);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 21, 22, 23, 24, 25, 26, 27}));
  // Page 14 of a 100-word book: only 98 and 99.
  l.LoopInTurn = -1;
  l.DuePages = {14};
  l.DuePageCount = 1;
  EXPECT_EQ(l.BuildListByDate(0, 5), 2);
  EXPECT_EQ(listOf(l), (std::vector<int>{98, 99}));
  // The degree range filters; the threshold starts at its lower bound.
  l.DuePages = {0};
  EXPECT_EQ(l.BuildListByDate(2, 3), 2);
  EXPECT_EQ(listOf(l), (std::vector<int>{2, 3}));
  EXPECT_EQ(l.DegreeThreshold, 2);
}

TEST(GroupList, KeepsEveryMatchingWordOfALongRange) {
  WordLists l;
  setBook(l, std::vector<int>(300, 1));
  l.StartWordNo = 10;
  l.EndWordNo = 259;
  l.BuildListByRange(0);
  ASSERT_EQ(l.ListCount, 250);
  EXPECT_EQ(l.FlashList[0], 10);
  EXPECT_EQ(l.FlashList[249], 259);
}

// Runs whole passes and gives the words shown (as word numbers) in each.
std::vector<std::vector<int>> passes(WordLists& l, int count) {
  // out starts with one empty pass; each PassEnded opens another until count + 1 exist, and that
  // last, unfinished one is dropped. NoneLeft results add nothing.
  std::vector<std::vector<int>> out(1);
  while (static_cast<int>(out.size()) <= count) {
    const AdvanceResult r = l.Advance();
    if (r.kind == AdvanceKind::PassEnded) {
      out.emplace_back();
    } else if (r.kind == AdvanceKind::Shown) {
      out.back().push_back(l.CurWordPos - 1000);
    }
  }
  out.pop_back();
  return out;
}

// Degrees {2, 3, 4, 2, 4} with the loop on: threshold 2 keeps all five, 3 keeps words 1, 2 and 4,
// 4 keeps 2 and 4, and then the threshold goes back to 2.
TEST(Traversal, DegreeLoopRaisesTheThresholdPassAfterPass) {
  WordLists l;
  setBook(l, {2, 3, 4, 2, 4});
  l.DegreeMin = 2;
  l.DegreeMax = 4;
  l.DegreeLoop = -1;
  l.StartWordNo = 0;
  l.EndWordNo = 4;
  l.BuildListByRange(2);
  const auto got = passes(l, 6);
  const std::vector<std::vector<int>> want = {{0, 1, 2, 3, 4}, {1, 2, 4}, {2, 4}, {0, 1, 2, 3, 4}, {1, 2, 4}, {2, 4}};
  EXPECT_EQ(got, want);
  // Without the loop every pass starts again at the lower bound.
  l.DegreeLoop = 0;
  l.BuildListByRange(2);
  EXPECT_EQ(passes(l, 2), (std::vector<std::vector<int>>{{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}}));
}

TEST(Traversal, RemainingCountStepBackAndJump) {
  WordLists l;
  setBook(l, {0, 0, 0, 0, 0});
  l.EndWordNo = 4;
  l.BuildListByRange(0);
  // remaining counts the current word: 5 on the first of five, 4 on the second.
  AdvanceResult r = l.Advance();
  EXPECT_EQ(r.remaining, 5);
  EXPECT_EQ(l.ListCursor, 0);
  EXPECT_FALSE(l.StepBack());  // the first word of a pass: nothing happens
  EXPECT_EQ(l.ListCursor, 0);
  l.Advance();
  l.Advance();
  EXPECT_EQ(l.ListCursor, 2);
  ASSERT_TRUE(l.StepBack());
  r = l.Advance();
  EXPECT_EQ(l.ListCursor, 1);
  EXPECT_EQ(r.remaining, 4);
  l.JumpTo(4);
  l.Advance();
  EXPECT_EQ(l.ListCursor, 4);
  // Past the last entry: one change finds nothing, the next ends the pass.
  EXPECT_EQ(l.Advance().kind, AdvanceKind::NoneLeft);
  EXPECT_EQ(l.Advance().kind, AdvanceKind::PassEnded);
}

// The list runs past 32767, the largest signed 16-bit value, and the cursor still reaches 39998.
TEST(Traversal, ListsLongerThan32767EntriesAreWalkedToTheEnd) {
  WordLists l;
  setBook(l, std::vector<int>(40000, 0));
  l.EndWordNo = 39999;
  l.BuildListByRange(0);
  l.JumpTo(39998);
  l.Advance();
  EXPECT_EQ(l.CurWordPos, 1000 + 39998);
  EXPECT_EQ(l.ListCursor, 39998);
}

// A minimum above the maximum is refused with kDegreeOrder and nothing changes; 3..5 on an
// all-zero book is kept as the new bounds but empties the list; 0..5 builds it again and shows
// word 0 at once.
TEST(DegreeRange, RefusalsAndTheEmptyRange) {
  lexor::test::TestServices& t = lexor::test::testServices();
  WordLists l;
  setBook(l, std::vector<int>(35, 0));
  l.ListByGroup = 1;
  l.EndWordNo = 34;
  l.BuildListByRange(0);
  EXPECT_EQ(l.ChangeDegreeRange(4, 2), ListChange::Unchanged);
  EXPECT_EQ(t.messages->texts(), QStringList{texts::kDegreeOrder});
  EXPECT_EQ(l.DegreeMin, 0);
  EXPECT_EQ(l.ListCount, 35);
  EXPECT_EQ(l.ChangeDegreeRange(3, 5), ListChange::Unchanged);
  EXPECT_EQ(t.messages->texts().last(), texts::kDegreeNoWords);
  EXPECT_EQ(l.ListCount, 0);
  EXPECT_EQ(l.DegreeMin, 3);  // the bounds keep the new values
  EXPECT_EQ(l.ChangeDegreeRange(0, 5), ListChange::Changed);
  EXPECT_EQ(l.ListCursor, 0);
  EXPECT_EQ(l.CurWordPos, 1000);
}

TEST(RangeTip, ByteForByte) {
  WordLists l;
  setBook(l, std::vector<int>(100, 0));
  l.UserDir = QStringLiteral("Li.ile");
  l.CurBookTitle = QStringLiteral("CET4");
  l.ListByGroup = 1;
  l.EndWordNo = 34;
  l.BuildListByRange(0);
  // The user folder shows up to its dot ("Li.ile" as "Li"), the middle part names the group range,
  // and the current word is 1 before any Advance.
  EXPECT_EQ(l.RangeTip(), QStringLiteral("用户：Li, CET4,  第1组到第1组, 陌生程度 0-5, 共35词,当前是第1词"));
  l.ListByGroup = 0;
  l.DegreeMin = 1;
  l.Advance();
  // With ListByGroup off the middle part becomes the review-by-date text, and one Advance moves
  // the number to 2.
  EXPECT_EQ(l.RangeTip(), QStringLiteral("用户：Li, CET4,  按日期复习, 陌生程度 1-5, 共35词,当前是第2词"));
}

class BookOnDisk : public ::testing::Test {
 protected:
  // Writes two books, 1b0 with 100 words at degree 1 and 2b0 with 80 words at degree 2, then opens
  // 1b0's library and reads its data; TearDown closes the library.
  void SetUp() override {
    ASSERT_FALSE(prog.makeBook("1b0", corvex::fixtures::numberedWords(100)).empty());
    std::vector<int> degrees(100, 1);
    ASSERT_TRUE(prog.writeDegrees("1b0", degrees));
    ASSERT_FALSE(prog.makeBook("2b0", corvex::fixtures::numberedWords(80)).empty());
    ASSERT_TRUE(prog.writeDegrees("2b0", std::vector<int>(80, 2)));
    l.CurBookFile = QStringLiteral("1b0");
    ASSERT_GE(corvex::vcOpenBookLib("1b0"), 0);
    ASSERT_EQ(l.ReadBookData(), 0);
  }
  void TearDown() override { corvex::vcCloseBookLib(); }
  corvex::fixtures::ProgramFolder prog;
  WordLists l;
  FakeChooser chooser;
};

TEST(ShortBooks, OnlyWordsWithBothATagAndAnIndexEntryAreFlashed) {
  for (const auto& c : lexkit::test::shortBookCases()) {
    SCOPED_TRACE(c.what);
    corvex::fixtures::ProgramFolder prog;
    lexkit::test::makeShortBook(prog, c);
    WordLists l;
    l.CurBookFile = QStringLiteral("1b0");
    ASSERT_EQ(l.ReadBookData(), 0);
    EXPECT_EQ(l.BookWordCount, c.played);
  }
}

// The 100-word book has no word 250 or -1, so only 3 and 5 are listed; a hand-over list turns
// grouping off and never asks for due pages.
TEST_F(BookOnDisk, HandedOverNumbersOutsideTheBookAreSkipped) {
  const std::int32_t words[] = {3, 250, -1, 5};
  ASSERT_EQ(corvex::vcWriteWordsFromLexorToTidlx(words), 0);
  l.HandOverCount = 6;  // two more than the file holds
  ASSERT_TRUE(l.BuildFirstList(0, chooser));
  EXPECT_EQ(listOf(l), (std::vector<int>{3, 5}));
  EXPECT_EQ(l.ListByGroup, 0);
  EXPECT_TRUE(chooser.dateCalls.empty());
}

TEST_F(BookOnDisk, AMissingHandOverFileIsReported) {
  l.HandOverCount = 4;
  ASSERT_TRUE(l.BuildFirstList(0, chooser));
  EXPECT_EQ(l.ListCount, 0);
  // A missing file still returns true, with an empty list and a single message.
  EXPECT_EQ(lexor::test::testServices().messages->texts(), QStringList{texts::kHandOverMissing});
}

// The eight bytes hold two 32-bit numbers, 3 and 5, as the expected lists show; a count of 1 keeps
// only 3. Whatever the count, reading nothing gives kHandOverMissing and sets HandOverCount back
// to 0.
TEST_F(BookOnDisk, TheHandOverFileNotTheCountSizesTheList) {
  // The command line's count only caps what the file holds.
  struct Case {
    const char* what;
    int count;
    std::string file;  // "fifo": a FIFO; empty with missing: no file
    bool missing;
    std::vector<int> list;
  } cases[] = {
      {"2,000,000,000 words claimed, two held", 2000000000, std::string("\3\0\0\0\5\0\0\0", 8), false, {3, 5}},
      {"500,000,000 words claimed, two held", 500000000, std::string("\3\0\0\0\5\0\0\0", 8), false, {3, 5}},
      {"fewer claimed than held", 1, std::string("\3\0\0\0\5\0\0\0", 8), false, {3}},
      {"empty file", 4, "", false, {}},
      {"three bytes", 4, "\3\0\0", false, {}},
      {"a FIFO", 4, "fifo", false, {}},
      {"missing", 4, "", true, {}},
  };
  for (const Case& c : cases) {
    // Fresh services for each round, so the message check sees only this case's messages.
    lexor::test::installTestServices();
    // mkfifo fails on a path that exists, and each case must start with no file.
    QFile::remove(QStringLiteral("tdtask.dat"));
    if (c.file == "fifo")
      ASSERT_EQ(::mkfifo("tdtask.dat", 0600), 0);
    else if (!c.missing)
      ASSERT_TRUE(lexor::test::writeBytes(QStringLiteral("tdtask.dat"), c.file));
    l.HandOverCount = c.count;
    ASSERT_TRUE(l.BuildFirstList(0, chooser)) << c.what;
    EXPECT_EQ(listOf(l), c.list) << c.what;
    const bool nothing = c.list.empty();
    EXPECT_EQ(lexor::test::testServices().messages->texts(),
              nothing ? QStringList{texts::kHandOverMissing} : QStringList{})
        << c.what;
    // Nothing handed over: the learner's own commands work.
    EXPECT_EQ(l.HandOverCount > 0, !nothing) << c.what;
  }
  QFile::remove(QStringLiteral("tdtask.dat"));
}

// Start-up mode 0 asks for due pages with useDefault -1, and page 2 is words 14-20. Mode 1
// rebuilds the saved group 70-104, cut to 70-99: 30 words. Page 40 starts at word 280, past the
// book, so BuildFirstList returns false.
TEST_F(BookOnDisk, FirstListByDueDateOrByTheSavedGroup) {
  l.WordsPerGroup = 35;
  l.StartWordNo = 70;
  l.EndWordNo = 104;
  chooser.pages = {2};
  ASSERT_TRUE(l.BuildFirstList(0, chooser));
  EXPECT_EQ(chooser.dateCalls, std::vector<int>{-1});
  EXPECT_EQ(listOf(l), (std::vector<int>{14, 15, 16, 17, 18, 19, 20}));
  // Start-up mode 1: the saved group, its end held within the book.
  ASSERT_TRUE(l.BuildFirstList(1, chooser));
  EXPECT_EQ(l.ListByGroup, 1);
  EXPECT_EQ(l.EndWordNo, 99);
  EXPECT_EQ(l.ListCount, 30);
  // Due pages whose words are all beyond the book: the window stays idle.
  chooser.pages = {40};
  EXPECT_FALSE(l.BuildFirstList(0, chooser));
}

// Page 40 holds nothing in the 80-word book, so the list falls back to 2b0's saved group from 35,
// which runs to 79 once the rest of 10 joins it: 45 words. 1b0's start, 70, is saved for its next
// time.
TEST_F(BookOnDisk, BookChangeFallsBackToTheGroupWhenTheDueListIsEmpty) {
  l.WordsPerGroup = 35;
  chooser.newBook = QStringLiteral("2b0");
  chooser.newTitle = QStringLiteral("Book two");
  chooser.pages = {40};  // due, but past the end of the 80-word book
  lexor::settings().set(texts::kApp, texts::kSection, QStringLiteral("2b0StartWordNo"), QStringLiteral("35"));
  l.StartWordNo = 70;  // where the learner was in 1b0
  EXPECT_EQ(l.ChangeBook(chooser, false), ListChange::Changed);
  EXPECT_EQ(lexor::settings().get(texts::kApp, texts::kSection, QStringLiteral("1b0StartWordNo")), QStringLiteral("70"))
      << "the earlier book's group is kept for its next time";
  EXPECT_EQ(l.CurBookFile, QStringLiteral("2b0"));
  EXPECT_EQ(l.ListByGroup, 1);
  EXPECT_EQ(l.StartWordNo, 35);
  EXPECT_EQ(l.EndWordNo, 79);
  EXPECT_EQ(l.ListCount, 45);
  EXPECT_EQ(l.NotebookMode, 0);
  // A cancelled choice changes nothing.
  chooser.newBook.clear();
  EXPECT_EQ(l.ChangeBook(chooser, false), ListChange::Unchanged);
  EXPECT_EQ(l.ListCount, 45);
}

TEST_F(BookOnDisk, BookWhoseLibraryWillNotOpenEndsTheProgram) {
  chooser.newBook = QStringLiteral("9b9");
  EXPECT_EQ(l.ChangeBook(chooser, false), ListChange::EndProgram);
  EXPECT_EQ(lexor::test::testServices().messages->texts(), QStringList{texts::kLibOpenError});
}

// With pages left empty the chooser cancels and the due list of 14 words stays; only
// kNoDateForNotebook is shown afterwards, so the cancel itself showed no message.
TEST_F(BookOnDisk, DateRangeIsRefusedForANotebookAndACancelKeepsTheList) {
  l.DuePages = {0, 1};
  l.DuePageCount = 2;
  l.BuildListByDate(0, 5);
  EXPECT_EQ(l.ChooseDateRange(chooser), ListChange::Unchanged);  // cancelled
  EXPECT_EQ(l.DuePages, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(l.ListCount, 14);
  l.NotebookMode = -1;
  EXPECT_EQ(l.ChooseDateRange(chooser), ListChange::Unchanged);
  EXPECT_EQ(lexor::test::testServices().messages->texts(), QStringList{texts::kNoDateForNotebook});
  // A chosen group shows its first word at once.
  chooser.groupFirst = 10;
  chooser.groupLast = 19;
  EXPECT_EQ(l.ChooseGroupRange(chooser), ListChange::Changed);
  EXPECT_EQ(l.ListCount, 10);
  EXPECT_EQ(l.ListCursor, 0);
  // Group 10-19 gives 10 entries, and the first one is shown at once from BookIndex[10].
  EXPECT_EQ(l.CurWordPos, l.BookIndex[10]);
}

}  // namespace
}  // namespace tidelex
