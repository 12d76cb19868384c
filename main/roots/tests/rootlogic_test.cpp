// The root window's rules without a window: word lists with their widening,
// texts, keys, learn-date triggers and the writes of leaving.
#include "rootfixture.h"

#include "engine/roots_writer.h"
#include "engine/vcapi/vcapi.h"
#include "main/roots/rootlogic.h"
#include "platform/codepage.h"
#include "platform/records.h"

#include <QDir>
#include <QFile>

namespace lexmain::test {
namespace {

// Builds a tag buffer as the code under test reads it: kTagHeaderLongs zeroed header longs, then
// one long per word with its priority set to the given degree. For example, {5, 1} gives the
// header followed by two longs carrying priorities 5 and 1.
std::vector<std::int32_t> tagsOf(const std::vector<int>& degrees) {
  std::vector<std::int32_t> tags(corvex::kTagHeaderLongs + degrees.size(), 0);
  for (std::size_t i = 0; i < degrees.size(); ++i) corvex::vcSetPriority(tags[corvex::kTagHeaderLongs + i], degrees[i]);
  return tags;
}

// Uses the same header layout as tagsOf, but stores the temporary values raw, without priority
// encoding.
std::vector<std::int32_t> tmpOf(const std::vector<int>& tmp) {
  std::vector<std::int32_t> out(corvex::kTagHeaderLongs + tmp.size(), 0);
  for (std::size_t i = 0; i < tmp.size(); ++i) out[corvex::kTagHeaderLongs + i] = tmp[i];
  return out;
}

// Only the word span varies between roots; the texts are always "act" and the GBK bytes of "行动",
// and learnDate keeps its default.
RootEntry root(int first, int count) {
  RootEntry e;
  e.text1 = "act";
  e.text2 = lexor::toGbk(QStringLiteral("行动"));
  e.firstWord = first;
  e.wordCount = count;
  return e;
}

TEST(RootWordList, FiltersAndWidensOnce) {
  struct Case {
    const char* name;
    int first, count;
    std::vector<int> degrees, tmp;
    ReviewRanges ranges;
    std::vector<std::int32_t> list;
    ReviewRanges after;
    Widening widened;
  };
  // A value-initialised ReviewRanges; every widening in the cases below is expected to end at this
  // value.
  const ReviewRanges full{};
  // A worked case: in "main range filters", degrees 5,4,0,1,4,3 under main range 4-5 keep words 0,
  // 1 and 4, and the zero temporary values all lie inside 0-5. In "word at 5", word 1 passes the
  // main range but its temporary value 0 is outside 3-5, so only the temporary range widens, to
  // 0-5. Clamping turns first 4, count 10 in a six-word book into words 4 and 5, and first -2,
  // count 4 into words 0 and 1.
  const std::vector<Case> cases = {
      {"whole root in full ranges", 2, 3, {5, 5, 0, 1, 2, 5}, {}, full, {2, 3, 4}, full, Widening::None},
      {"main range filters", 0, 6, {5, 4, 0, 1, 4, 3}, {}, {{4, 5}, {0, 5}}, {0, 1, 4}, {{4, 5}, {0, 5}}, Widening::None},
      {"no word at 4-5 widens both", 0, 4, {0, 1, 2, 3}, {}, {{4, 5}, {0, 5}}, {0, 1, 2, 3}, full, Widening::Both},
      {"word at 5, temporary 0, range 3-5: only the temporary range",
       0, 3, {0, 5, 1}, {0, 0, 0}, {{4, 5}, {3, 5}}, {1}, {{4, 5}, {0, 5}}, Widening::Temporary},
      {"temporary range filters", 0, 3, {2, 2, 2}, {0, 4, 3}, {{0, 5}, {3, 5}}, {1, 2}, {{0, 5}, {3, 5}}, Widening::None},
      {"no selection in the temporary lists opens them", 0, 2, {1, 1}, {}, {{0, 5}, {-1, -1}}, {0, 1}, full,
       Widening::Temporary},
      {"a root without words stays empty after one widening", 3, 0, {1, 1, 1, 1}, {}, {{4, 5}, {0, 5}}, {}, full,
       Widening::Both},
      {"words past the book are clamped", 4, 10, {0, 0, 0, 0, 1, 2}, {}, full, {4, 5}, full, Widening::None},
      {"a negative first word is clamped", -2, 4, {3, 3, 3}, {}, full, {0, 1}, full, Widening::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto tags = tagsOf(c.degrees);
    std::vector<int> t = c.tmp;
    // Missing temporary values are padded with zeros up to the book's size, so a case with an
    // empty tmp means every temporary value is 0.
    t.resize(c.degrees.size(), 0);
    const auto tmp = tmpOf(t);
    const ReviewListResult r =
        buildRootWordList(root(c.first, c.count), static_cast<int>(c.degrees.size()), tags, tmp, c.ranges);
    EXPECT_EQ(r.list, c.list);
    EXPECT_EQ(r.ranges, c.after);
    EXPECT_EQ(r.widened, c.widened);
  }
}

TEST(RootTexts, ListEntriesCaptionsAndStatus) {
  RootEntry act = root(0, 3);
  // An index of 11 is shown as 12. With 4 as the last argument the meaning follows "="; with 5
  // only the English text is shown.
  EXPECT_EQ(rootCaption(11, act, 4), QStringLiteral("  12. act = 行动"));
  EXPECT_EQ(rootCaption(0, act, 5), QStringLiteral("  1. act"));
  // For a root not yet learned, the true form starts with a blank; once learnDate is set it starts
  // with '#'. The false form is always the bare text.
  EXPECT_EQ(rootListEntry(act, true), QStringLiteral(" act"));
  EXPECT_EQ(rootListEntry(act, false), QStringLiteral("act"));
  act.learnDate = RootTest::kToday;
  EXPECT_EQ(rootListEntry(act, true), QStringLiteral("#act"));
  EXPECT_EQ(rootListEntry(act, false), QStringLiteral("act"));
  // Stamped while open the blank stays; stamped twice nothing more is added.
  EXPECT_EQ(stampedListEntry(QStringLiteral(" act")), QStringLiteral("# act"));
  EXPECT_EQ(stampedListEntry(QStringLiteral("# act")), QStringLiteral("# act"));
  EXPECT_EQ(rootCountText(3, 20), QStringLiteral("共 3页 20词"));
  EXPECT_EQ(rootCountText(0, 0), QStringLiteral("共 0页 0词"));
  EXPECT_EQ(rangeText({{4, 5}, {0, 5}}), QStringLiteral("主范围：4-5 临时：0-5"));
  EXPECT_EQ(pageNumberText(0), QStringLiteral("第 1 页"));
  // The expected text for 3 pages and 17 words when the current page index is 1.
  EXPECT_EQ(remainingText(3, 17, 1), QStringLiteral("还有2页10词"));
}

TEST(RootKeys, PagesRollOverToNeighbouringRoots) {
  struct Case {
    const char* name;
    // Windows virtual-key codes: 33 PgUp, 34 PgDn, 35 End, 36 Home, 37 Left, 38 Up, 39 Right, 40
    // Down, 13 Enter; 51 and 54 are the digits 3 and 6.
    int vk;
    RootKeyState s;
    RootKeyAction::Kind kind;
    int value;
    bool consumed;
  };
  // lastRow is the last used row on the page; -1 marks an empty page, on which Right does nothing.
  auto st = [](int page, int max, int row, int last, bool above, bool below, bool recall = false) {
    RootKeyState s;
    s.curPage = page;
    s.maxPage = max;
    s.curRow = row;
    s.lastRow = last;
    s.rootAbove = above;
    s.rootBelow = below;
    s.recall = recall;
    return s;
  };
  const std::vector<Case> cases = {
      {"PgUp on page 0 opens the previous root", 33, st(0, 2, 0, 6, true, true), RootKeyAction::PreviousRoot, 0, true},
      {"PgUp on page 0 of the first root", 33, st(0, 2, 0, 6, false, true), RootKeyAction::Nothing, 0, true},
      {"PgUp on page 2", 33, st(2, 2, 0, 6, true, true), RootKeyAction::ShowPage, 1, true},
      {"PgDn on the last page opens the next root", 34, st(2, 2, 0, 3, true, true), RootKeyAction::NextRoot, 0, true},
      {"PgDn on the last page of the last root", 34, st(2, 2, 0, 3, true, false), RootKeyAction::Nothing, 0, true},
      {"PgDn in recall mode still rolls over", 34, st(0, 0, 0, 3, false, true, true), RootKeyAction::NextRoot, 0, true},
      {"PgDn mid-root", 34, st(0, 2, 0, 6, false, true), RootKeyAction::ShowPage, 1, true},
      {"End", 35, st(0, 4, 0, 6, false, false), RootKeyAction::ShowPage, 4, true},
      {"Home", 36, st(3, 4, 0, 6, false, false), RootKeyAction::ShowPage, 0, true},
      {"Left on row 0 wraps to the last used row", 37, st(0, 0, 0, 2, false, false), RootKeyAction::MoveRow, 2, true},
      {"Left", 37, st(0, 0, 2, 6, false, false), RootKeyAction::MoveRow, 1, true},
      {"Right on the last used row wraps to 0", 39, st(0, 0, 2, 2, false, false), RootKeyAction::MoveRow, 0, true},
      {"Right on a one-word page", 39, st(0, 0, 0, 0, false, false), RootKeyAction::MoveRow, 0, true},
      {"Left in recall mode", 37, st(0, 0, 3, 6, false, false, true), RootKeyAction::Nothing, 0, false},
      {"Right on an empty page", 39, st(0, 0, 0, -1, false, false), RootKeyAction::Nothing, 0, false},
      {"Up", 38, st(0, 0, 3, 6, false, false), RootKeyAction::DegreeUp, 3, true},
      {"Down", 40, st(0, 0, 3, 6, false, false), RootKeyAction::DegreeDown, 3, true},
      {"digit 3", 51, st(0, 0, 2, 6, false, false), RootKeyAction::SetDegree, 3, false},
      {"digit 6 is no degree", 54, st(0, 0, 2, 6, false, false), RootKeyAction::Nothing, 0, false},
      {"Enter speaks and passes on", 13, st(0, 0, 2, 6, false, false), RootKeyAction::Speak, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RootKeyAction a = rootKeyAction(c.vk, c.s);
    EXPECT_EQ(a.kind, c.kind);
    // Only kinds that carry a page, row or degree have their value compared; roll-overs, Nothing
    // and Speak do not.
    if (c.kind != RootKeyAction::Nothing && c.kind != RootKeyAction::PreviousRoot && c.kind != RootKeyAction::NextRoot &&
        c.kind != RootKeyAction::Speak)
      EXPECT_EQ(a.value, c.value);
    // A key that is not consumed passes on: digits, Enter, and Left or Right when they do nothing.
    EXPECT_EQ(a.consumed, c.consumed);
  }
  // Up lowers the number and wraps at 0; Down raises it and wraps at 5.
  EXPECT_EQ(rootDegreeStep(0, true), 5);
  EXPECT_EQ(rootDegreeStep(3, true), 2);
  EXPECT_EQ(rootDegreeStep(5, false), 0);
  EXPECT_EQ(rootDegreeStep(2, false), 3);
}

TEST(RootLearnDate, StampedOnlyByLearningTriggers) {
  const std::vector<std::pair<RootTrigger, bool>> table = {
      {RootTrigger::MenuDegree, true}, {RootTrigger::DigitKey, true},   {RootTrigger::Browse, true},
      {RootTrigger::Spell, true},      {RootTrigger::Listen, true},     {RootTrigger::RecallOn, true},
      {RootTrigger::RecallOff, false}, {RootTrigger::UpDownKey, false}, {RootTrigger::TempDegree, false},
      {RootTrigger::Contrast, false},  {RootTrigger::Tape, false},      {RootTrigger::Cards, false},
      {RootTrigger::Print, false}};
  // The trigger's number is printed so that a failing row can be identified.
  for (const auto& [trigger, stamps] : table) EXPECT_EQ(stampsLearnDate(trigger), stamps) << static_cast<int>(trigger);
  RootEntry r = root(0, 1);
  // stampRoot returns true only when it sets a learn date that was still empty.
  EXPECT_TRUE(stampRoot(r, 38000));
  EXPECT_FALSE(stampRoot(r, 38005));  // the first learn date stays
  EXPECT_EQ(r.learnDate, 38000);
}

TEST(RootClose, StepsOfLeaving) {
  struct Case {
    bool loaded, saved, indexDirty;
    RootCloseSteps steps;
  };
  // In these cases ask is true only when the work was loaded but not saved, and writeIndex only
  // when it was loaded and the index is dirty.
  const std::vector<Case> cases = {
      {false, false, true, {false, false}},  // a failed load writes nothing and asks nothing
      {true, false, false, {true, false}},   {true, true, false, {false, false}},
      {true, false, true, {true, true}},     {true, true, true, {false, true}},
  };
  for (const Case& c : cases) {
    const RootCloseSteps s = rootCloseSteps(c.loaded, c.saved, c.indexDirty);
    EXPECT_EQ(s.ask, c.steps.ask);
    EXPECT_EQ(s.writeIndex, c.steps.writeIndex);
  }
}

TEST_F(RootTest, WriteRootWorkWritesTagsAndEveryRecord) {
  makeBook(6, {0, 1, 2, 3, 4, 5});
  // The fifth value is the learn date, which is read back later at offset 52 of the second record.
  makeRoots({{"act", "行动", 0, 3}, {"port", "拿", 3, 3, 37000}});
  ASSERT_EQ(LoadRootLib(), 2);
  auto& g = globals();
  g.RootRecords[0].learnDate = kToday;
  g.RootRecords[1].spare = 77;  // kept as read
  auto tags = tagsOf({5, 1, 2, 3, 4, 0});
  // The tag file is named after "1b0" and written in the user folder, with a word count of 6.
  const RootSaveResult r = writeRootWork(QStringLiteral("1b0"), 4, tags, 6, g.RootRecords);
  EXPECT_FALSE(r.tagsFailed);
  EXPECT_FALSE(r.rootsFailed);
  const QByteArray lib = fileBytes(rootLibPath());
  // Two records of 56 bytes each.
  ASSERT_EQ(lib.size(), 112);
  const auto first = corvex::makeRootRecord("act", lexor::toGbk(QStringLiteral("行动")), 0, 3, kToday);
  // The first record must match makeRootRecord byte for byte, including the kToday learn date set
  // above.
  EXPECT_EQ(lib.left(56), QByteArray(reinterpret_cast<const char*>(first.data()), 56));
  lexor::RecordReader second(reinterpret_cast<const std::uint8_t*>(lib.constData()) + 56, 56);
  // Offset 48 holds the spare value, which is written back as it was read; offset 52 holds the
  // learn date.
  EXPECT_EQ(second.i32(48).value_or(0), 77);
  EXPECT_EQ(second.i32(52).value_or(0), 37000);
  const QByteArray tagFile = fileBytes(prog->userFolder() + QStringLiteral("/1b0.tag"));
  // A 400-byte header followed by one 4-byte long per word: 400 + 6 × 4 = 424.
  ASSERT_EQ(tagFile.size(), 400 + 6 * 4);
  // Each word's priority is read from the first byte of its long: word 0 has degree 5, and word 5
  // has degree 0.
  EXPECT_EQ(corvex::vcGetPriority(static_cast<unsigned char>(tagFile[400])), 5);
  EXPECT_EQ(corvex::vcGetPriority(static_cast<unsigned char>(tagFile[400 + 5 * 4])), 0);
}

TEST_F(RootTest, WriteRootWorkReportsALibraryItCannotReplace) {
  makeBook(3);
  makeRoots({{"act", "行动", 0, 3}});
  ASSERT_EQ(LoadRootLib(), 1);
  // A folder in the library's place: the library cannot be replaced.
  ASSERT_TRUE(QFile::remove(rootLibPath()));
  ASSERT_TRUE(QDir().mkpath(rootLibPath()));
  const auto tags = tagsOf({4, 4, 4});
  const RootSaveResult r = writeRootWork(QStringLiteral("1b0"), 4, tags, 3, globals().RootRecords);
  // The tags are still written; only the library fails, and the folder stays in its place.
  EXPECT_FALSE(r.tagsFailed);
  EXPECT_TRUE(r.rootsFailed);
  EXPECT_TRUE(QFileInfo(rootLibPath()).isDir());
}

}  // namespace
}  // namespace lexmain::test
