// Word tags: creation, reading with the index's count, rewriting, bit fields.
#include "base_helpers.h"

#include "platform/files.h"
#include "platform/records.h"
#include "platform/testsupport/testservices.h"

#include <QFile>

using namespace corvex;
using lexor::test::readBytes;
using lexor::test::writeBytes;

namespace {

class Tags : public test::FreshEngine {};

// Packs 32-bit values through RecordWriter, giving the byte form of a tag file.
std::string longs(std::vector<std::int32_t> v) {
  lexor::RecordWriter out;
  for (auto x : v) out.i32(x);
  return std::string(reinterpret_cast<const char*>(out.data().data()), out.size());
}

// Puts kTagHeaderLongs header values, all headerFill, before the tags; the cases here fit a header
// of 100 longs, 400 bytes.
std::vector<std::int32_t> headerAnd(std::vector<std::int32_t> tags, std::int32_t headerFill = 0) {
  std::vector<std::int32_t> all(kTagHeaderLongs, headerFill);
  all.insert(all.end(), tags.begin(), tags.end());
  return all;
}

// A missing tag file is made from the index: 20 words give 100 header longs plus 20 tags, 480 zero
// bytes. Reading fills all 120 slots with 0 and closes the file, so the second read returns -2.
TEST_F(Tags, MissingFileIsCreatedFromTheIndex) {
  fixtures::ProgramFolder prog;
  prog.makeBook("1b0", fixtures::numberedWords(20));
  EXPECT_EQ(vcOpenBookTagAndReturnNum("1b0"), 20);
  EXPECT_EQ(readBytes(QStringLiteral("1b0.tag")), std::string(480, '\0'));
  std::vector<std::int32_t> tags(120, 9);
  EXPECT_EQ(vcReadWordTagThenCloseTag(tags), 0);
  EXPECT_EQ(tags, std::vector<std::int32_t>(120, 0));
  EXPECT_EQ(vcReadWordTagThenCloseTag(tags), -2);  // closed by the read

  // A book with no index gives -1 and no tag file is made.
  EXPECT_EQ(vcOpenBookTagAndReturnNum("nobook"), -1);
  EXPECT_FALSE(QFile::exists(QStringLiteral("nobook.tag")));
  // A notebook's tags are made by its caller.
  vcSetReviewNoteBookFlag(1);
  // With the notebook flag set, a missing tag file gives 0 and is not created, and nothing is left
  // open to read.
  EXPECT_EQ(vcOpenBookTagAndReturnNum("note1"), 0);
  EXPECT_FALSE(QFile::exists(QStringLiteral("note1.tag")));
  EXPECT_EQ(vcReadWordTagThenCloseTag(tags), -2);
}

// Opening reconciles the tag count with the index's 5 words. Missing tags are added as 0, extra
// ones are dropped, a torn last tag of 2 bytes is ignored and header values (7 here) are kept.
// added() and surplus() report the last open, and the result is always the index's count.
TEST_F(Tags, LoadMatchesTheIndexCount) {
  fixtures::ProgramFolder prog;
  prog.makeBook("1b0", fixtures::numberedWords(5));
  struct Case {
    const char* name;
    std::string file;  // the tag file on disk
    int result;
    std::vector<std::int32_t> tags;  // after the header
    int added, surplus;
  } cases[] = {
      {"exact", longs(headerAnd({1, 2, 3, 4, 5}, 7)), 5, {1, 2, 3, 4, 5}, 0, 0},
      {"short file: new words get new tags", longs(headerAnd({1, 2, 3}, 7)), 5, {1, 2, 3, 0, 0}, 2, 0},
      {"long file: surplus dropped", longs(headerAnd({1, 2, 3, 4, 5, 6, 7}, 7)), 5, {1, 2, 3, 4, 5}, 0, 2},
      {"torn last tag ignored", longs(headerAnd({1, 2, 3}, 7)) + "\x01\x02", 5, {1, 2, 3, 0, 0}, 2, 0},
      {"header only", longs(headerAnd({}, 7)), 5, {0, 0, 0, 0, 0}, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(QStringLiteral("1b0.tag"), c.file);
    ASSERT_EQ(vcOpenBookTagAndReturnNum("1b0"), c.result);
    EXPECT_EQ(lastTagReconcile().added(), c.added);
    EXPECT_EQ(lastTagReconcile().surplus(), c.surplus);
    // The array has room for exactly the header and the tags; the -1 fill shows any slot the read
    // leaves untouched.
    std::vector<std::int32_t> tags(static_cast<std::size_t>(kTagHeaderLongs + c.result), -1);
    ASSERT_EQ(vcReadWordTagThenCloseTag(tags), 0);
    EXPECT_EQ(tags, headerAnd(c.tags, 7));
  }
  // Shorter than its header: unreadable.
  writeBytes(QStringLiteral("1b0.tag"), std::string(399, '\0'));
  // A 399-byte file cannot hold the 400-byte header, so both opening and counting from the tag
  // file return -2.
  EXPECT_EQ(vcOpenBookTagAndReturnNum("1b0"), -2);
  EXPECT_EQ(vcGetBookWordNumFromTagFile("1b0"), -2);
}

// The notebook's index lives in the user folder. Its tag file from writeDegrees holds two tags, so
// with four words two zero tags are added after 5 and 4.
TEST_F(Tags, NotebookTagsMatchTheNotebookIndex) {
  fixtures::ProgramFolder prog;
  fixtures::makeBook(prog.userFolder(), "note3", fixtures::numberedWords(4));
  ASSERT_TRUE(prog.writeDegrees("note3", {5, 4}));
  vcSetReviewNoteBookFlag(1);
  ASSERT_EQ(vcOpenBookTagAndReturnNum("note3"), 4);
  EXPECT_EQ(lastTagReconcile().added(), 2);
  std::vector<std::int32_t> tags(104, -1);
  ASSERT_EQ(vcReadWordTagThenCloseTag(tags), 0);
  EXPECT_EQ(std::vector<std::int32_t>(tags.begin() + 100, tags.end()), (std::vector<std::int32_t>{5, 4, 0, 0}));
}

// The read copies only as many longs as the array holds: 102 slots take the header and the first
// two tags. 110 slots take all five tags, and the slots past the book get new tags, 0.
TEST_F(Tags, ReadFillsOnlyTheArrayItIsGiven) {
  fixtures::ProgramFolder prog;
  prog.makeBook("1b0", fixtures::numberedWords(5));
  writeBytes(QStringLiteral("1b0.tag"), longs(headerAnd({1, 2, 3, 4, 5})));
  ASSERT_EQ(vcOpenBookTagAndReturnNum("1b0"), 5);
  std::vector<std::int32_t> small(102, -1);
  EXPECT_EQ(vcReadWordTagThenCloseTag(small), 0);
  EXPECT_EQ(small[101], 2);
  ASSERT_EQ(vcOpenBookTagAndReturnNum("1b0"), 5);
  std::vector<std::int32_t> big(110, -1);
  EXPECT_EQ(vcReadWordTagThenCloseTag(big), 0);
  EXPECT_EQ(big[104], 5);
  EXPECT_EQ(big[105], 0);  // room past the book: new tags
}

// The write takes its word count from the argument, not from the open index of 2b0 (30 words): 20
// gives 100 + 20 longs, 480 bytes. An array shorter than header plus count (119 < 120) or a
// negative count is refused with -3, and the file is left as it was.
TEST_F(Tags, WriteUsesTheCountItIsGiven) {
  fixtures::ProgramFolder prog;
  prog.makeBook("1b0", fixtures::numberedWords(20));
  prog.makeBook("2b0", fixtures::numberedWords(30));
  ASSERT_EQ(vcOpenBookIdxAndReturnNum("2b0"), 30);  // another book's index is open
  std::vector<std::int32_t> tags(200, 3);
  EXPECT_EQ(vcWriteWordTagFile("1b0", tags, 20), 0);
  EXPECT_EQ(readBytes(QStringLiteral("1b0.tag")).size(), 480u);
  EXPECT_EQ(vcGetBookWordNumFromTagFile("1b0"), 20);
  EXPECT_EQ(vcWriteWordTagFile("1b0", std::span(tags).first(119), 20), -3);  // array too short
  EXPECT_EQ(vcWriteWordTagFile("1b0", tags, -1), -3);
  EXPECT_EQ(readBytes(QStringLiteral("1b0.tag")).size(), 480u);

  // Counting from the tag file gives -1 for a missing file and for an empty one, while the
  // 399-byte file above gives -2.
  EXPECT_EQ(vcGetBookWordNumFromTagFile("missing"), -1);
  writeBytes(QStringLiteral("empty.tag"), "");
  EXPECT_EQ(vcGetBookWordNumFromTagFile("empty"), -1);
}

// Seven tags make a 428-byte file. Failing after 0, 200 or 427 bytes, or at the rename, each
// returns -3 with the old file unchanged. The hooks are cleared after each case; with them cleared
// the same write succeeds and changes the file.
TEST_F(Tags, FailedRewriteKeepsTheOldFile) {
  fixtures::ProgramFolder prog;
  ASSERT_TRUE(prog.writeDegrees("1b0", {1, 2, 3, 4, 5, 0, 1}));
  const std::string before = readBytes(QStringLiteral("1b0.tag"));
  const std::vector<std::int32_t> tags(107, 4);
  struct Case {
    const char* name;
    std::int64_t failAfter;
    bool failCommit;
  } cases[] = {{"nothing written", 0, false}, {"midway", 200, false}, {"at the last byte", 427, false},
               {"at the rename", -1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lexor::AtomicFile::setFailAfterBytesForTesting(c.failAfter);
    lexor::AtomicFile::setFailCommitForTesting(c.failCommit);
    EXPECT_EQ(vcWriteWordTagFile("1b0", tags, 7), -3);
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    lexor::AtomicFile::setFailCommitForTesting(false);
    EXPECT_EQ(readBytes(QStringLiteral("1b0.tag")), before);
  }
  EXPECT_EQ(vcWriteWordTagFile("1b0", tags, 7), 0);
  EXPECT_NE(readBytes(QStringLiteral("1b0.tag")), before);
}

// The degree comes from the low three bits and is held to 5, so 6 and 7 read as 5. In 0x0ABC00F1
// the position, 15, comes from the four bits above the degree bits. The number 0xABC comes from
// bits 16 to 27, and the type from the top four bits: 0 there, 15 in 0xF0000000.
TEST(TagBits, DegreeAndFields) {
  struct Case {
    std::uint32_t tag;
    int degree, position, no, type;
  } cases[] = {
      {3, 3, 0, 0, 0},
      {7, 5, 0, 0, 0},
      {6, 5, 0, 0, 0},
      {0xFF000002u, 2, 0, 0xF00, 15},
      {0x0ABC00F1u, 1, 15, 0xABC, 0},
      {0xF0000000u, 0, 0, 0, 15},
  };
  for (const auto& c : cases) {
    const auto t = static_cast<std::int32_t>(c.tag);
    EXPECT_EQ(vcGetPriority(t), c.degree) << std::hex << c.tag;
    EXPECT_EQ(vcGetTagQtWordPosition(t), c.position);
    EXPECT_EQ(vcGetTagQtNo(t), c.no);
    EXPECT_EQ(vcGetTagType(t), c.type);
  }
  struct Set {
    std::uint32_t tag;
    int degree;
    std::uint32_t after;
  } sets[] = {
      {0xFFFFFFFBu, 4, 0xFFFFFFFCu},  // every bit from bit 3 up kept
      {0x12345673u, 0, 0x12345670u},
      {0xFF000000u, 5, 0xFF000005u},
      {0x00000008u, 9, 0x0000000Du},  // taken into 0 to 5
      {0xAB000000u, -1, 0xAB000000u},
  };
  // Setting the degree replaces only the low three bits and keeps every higher bit. A degree above
  // 5 is stored as 5 and -1 as 0, so 0x08 with 9 becomes 0x0D.
  for (const auto& c : sets) {
    auto t = static_cast<std::int32_t>(c.tag);
    vcSetPriority(t, c.degree);
    EXPECT_EQ(static_cast<std::uint32_t>(t), c.after) << std::hex << c.tag << " " << c.degree;
  }
  EXPECT_EQ(InitialWordTag(), 0);
}

}  // namespace
