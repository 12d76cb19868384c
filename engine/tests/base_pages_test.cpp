// Page tags: the page file, its fields, the searches and the closing change.
#include "base_helpers.h"
#include "engine/booklib.h"

#include "platform/files.h"
#include "platform/testsupport/testservices.h"

#include <QFile>

using namespace corvex;
using lexor::test::readBytes;
using lexor::test::writeBytes;

namespace {

class Pages : public test::FreshEngine {};

// Builds a page record for the tables below; fields not set here keep PageTag's defaults. learnDay
// 0xFFFF is the value vcGetPageLearnDate reads as -1, as the PageFields test shows.
PageTag page(std::int16_t state, std::uint16_t bookmark = BookmarkNotSet, std::uint16_t learnDay = 0xFFFF) {
  PageTag p;
  p.state = state;
  p.bookmark = bookmark;
  p.learnDay = learnDay;
  return p;
}

// Serialises records in the 24-byte layout the reader expects, in vector order, so a test can put
// any page file on disk; the last element plays the trailing record.
std::string pageBytes(const std::vector<PageTag>& v) { return booklib::pageTagBytes(v); }

// A page file made from the index holds one 24-byte record per page and then the trailing record,
// so its size is 24 × (pages + 1). 14 words give 2 pages and 72 bytes, 15 give 3 pages and 96, and
// an empty book still gets the 24-byte trailing record. The counts fit seven words to a page,
// rounded up.
TEST_F(Pages, NewFileHasOneRecordPerPageAndTheTrailingRecord) {
  fixtures::ProgramFolder prog;
  struct Case {
    const char* book;
    int words, pages;
    std::size_t bytes;
  } cases[] = {{"b14", 14, 2, 72}, {"b15", 15, 3, 96}, {"b0", 0, 0, 24}, {"b1", 1, 1, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.book);
    prog.makeBook(c.book, fixtures::numberedWords(c.words));
    ASSERT_EQ(vcGetBookPageNumAndOpenPageFile(c.book), c.pages);
    const std::string bytes = readBytes(QString::fromLatin1(c.book) + QStringLiteral(".pag"));
    ASSERT_EQ(bytes.size(), c.bytes);
    // A new page: no reviews, not learned, no bookmark, state 1.
    const std::string fresh("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xff\xff\x06\0\x01\0\0\0\0\0", 24);
    for (int p = 0; p < c.pages; ++p) EXPECT_EQ(bytes.substr(24 * p, 24), fresh) << p;
    // The trailing record sits at offset 24 × pages and differs from a new page record in one
    // field, which is zero here.
    EXPECT_EQ(bytes.substr(24 * c.pages, 24), std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xff\xff\x06\0\0\0\0\0\0\0", 24));
    // The array has room for every page and the trailing record. The read closes the page file, so
    // the second read finds nothing open and returns -2.
    std::vector<PageTag> pages(static_cast<std::size_t>(c.pages + 1));
    EXPECT_EQ(vcReadPageTagThenCloseIt(pages), 0);
    EXPECT_EQ(vcReadPageTagThenCloseIt(pages), -2);
    // A book whose pages are all new counts as not learned.
    EXPECT_EQ(vcIfBookLearned(c.book), 0);
  }
  // A book with no index gives -1 and no page file is made for it; asking whether it is learned
  // gives 0 rather than an error.
  EXPECT_EQ(vcGetBookPageNumAndOpenPageFile("nobook"), -1);
  EXPECT_FALSE(QFile::exists(QStringLiteral("nobook.pag")));
  EXPECT_EQ(vcIfBookLearned("nobook"), 0);
}

// Opening an existing page file reconciles it with the index's page count, 3 for 15 words. Missing
// pages are appended as default PageTags and counted by added(), and extra ones are dropped and
// counted by surplus(). The file's trailing record stays last in the loaded array.
TEST_F(Pages, LoadMatchesTheIndexPageCount) {
  fixtures::ProgramFolder prog;
  prog.makeBook("1b0", fixtures::numberedWords(15));  // 3 pages
  PageTag trailer = page(1);                          // stop page 1
  PageTag a = page(PageLearned, BookmarkSet, 1000), b = page(PageBeingLearned, BookmarkNotSet, 1001);
  // The trailing record's state names a stop page. stopFar names page 7, past the three pages, and
  // loads back as page(-1).
  PageTag c = page(PageLearned), d = page(PageLearned), stopFar = page(7);
  struct Case {
    const char* name;
    std::vector<PageTag> file;
    std::vector<PageTag> loaded;  // pages then the trailing record
    int added, surplus;
  } cases[] = {
      {"exact", {a, b, c, trailer}, {a, b, c, trailer}, 0, 0},
      {"pages missing become new pages", {a, trailer}, {a, PageTag{}, PageTag{}, trailer}, 2, 0},
      {"surplus pages dropped", {a, b, c, d, d, trailer}, {a, b, c, trailer}, 0, 2},
      {"a stop page past the end is dropped", {a, b, c, stopFar}, {a, b, c, page(-1)}, 0, 0},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    writeBytes(QStringLiteral("1b0.pag"), pageBytes(cs.file));
    // Each case writes its own file first, so the open sees that case's bytes. The page count
    // returned comes from the index, not from the file.
    ASSERT_EQ(vcGetBookPageNumAndOpenPageFile("1b0"), 3);
    EXPECT_EQ(lastPageReconcile().added(), cs.added);
    EXPECT_EQ(lastPageReconcile().surplus(), cs.surplus);
    std::vector<PageTag> pages(4);
    ASSERT_EQ(vcReadPageTagThenCloseIt(pages), 0);
    EXPECT_EQ(pages, cs.loaded);
  }
  // A file that is empty, shorter than one record or not a whole number of 24-byte records is
  // refused with -2, distinct from the -1 of a missing book.
  struct Bad {
    const char* name;
    std::string bytes;
  } bad[] = {{"empty", ""}, {"torn record", pageBytes({a, trailer}) + "xyz"}, {"less than one record", "abc"}};
  for (const auto& c : bad) {
    writeBytes(QStringLiteral("1b0.pag"), c.bytes);
    EXPECT_EQ(vcGetBookPageNumAndOpenPageFile("1b0"), -2) << c.name;
  }
}

// The read puts the trailing record in the array's last slot. With room for 2 it gives the first
// page and the trailer; with room for 6 it gives the three pages, two default PageTags, then the
// trailer. The file is reopened between reads because each read closes it.
TEST_F(Pages, ReadPutsTheTrailingRecordLast) {
  fixtures::ProgramFolder prog;
  prog.makeBook("1b0", fixtures::numberedWords(15));
  const PageTag a = page(PageLearned), trailer = page(2);
  writeBytes(QStringLiteral("1b0.pag"), pageBytes({a, a, a, trailer}));
  ASSERT_EQ(vcGetBookPageNumAndOpenPageFile("1b0"), 3);
  std::vector<PageTag> small(2);
  EXPECT_EQ(vcReadPageTagThenCloseIt(small), 0);
  EXPECT_EQ(small, (std::vector<PageTag>{a, trailer}));
  ASSERT_EQ(vcGetBookPageNumAndOpenPageFile("1b0"), 3);
  std::vector<PageTag> big(6);
  EXPECT_EQ(vcReadPageTagThenCloseIt(big), 0);
  EXPECT_EQ(big, (std::vector<PageTag>{a, a, a, PageTag{}, PageTag{}, trailer}));
}

// writePages stores exactly the three given records, 72 bytes. vcWritePageTagFile returns -3 when
// the AtomicFile hook fails the write after 0, 30 or 71 bytes, or fails the commit. Each time the
// file keeps its old bytes. The hooks are reset right after each call so the next write is not
// failed.
TEST_F(Pages, WriteAndFailedWrite) {
  fixtures::ProgramFolder prog;
  std::vector<PageTag> v{page(PageLearned, BookmarkSet, 1200), page(PageBeingLearned), page(0)};
  ASSERT_TRUE(prog.writePages("1b0", v));
  const std::string before = readBytes(QStringLiteral("1b0.pag"));
  ASSERT_EQ(before.size(), 72u);
  // The stored file holds a learned page and reads as learned.
  EXPECT_EQ(vcIfBookLearned("1b0"), 1);
  v[1].state = PageLearned;
  for (std::int64_t failAfter : {0, 30, 71}) {
    lexor::AtomicFile::setFailAfterBytesForTesting(failAfter);
    EXPECT_EQ(vcWritePageTagFile("1b0", v), -3);
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    EXPECT_EQ(readBytes(QStringLiteral("1b0.pag")), before) << failAfter;
  }
  lexor::AtomicFile::setFailCommitForTesting(true);
  EXPECT_EQ(vcWritePageTagFile("1b0", v), -3);
  lexor::AtomicFile::setFailCommitForTesting(false);
  EXPECT_EQ(readBytes(QStringLiteral("1b0.pag")), before);
  // With the hooks cleared the write succeeds, and the 72 bytes decode back to v, including the
  // state changed at v[1].
  EXPECT_EQ(vcWritePageTagFile("1b0", v), 0);
  EXPECT_EQ(booklib::pageTagsFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(
                                                     readBytes(QStringLiteral("1b0.pag")).data()),
                                                 72)),
            v);
}

// learnDay 0xFFFF reads as -1 and -1 is stored as 0xFFFF, while 0xFFFE reads as 65534, so only
// 0xFFFF means no date. Setting keeps the low 16 bits: 0x12345 is stored as 0x2345. The status is
// the state field as stored, -1 included.
TEST(PageFields, LearnDateAndState) {
  PageTag p;
  EXPECT_EQ(vcGetPageLearnDate(p), -1);
  p.learnDay = 0xFFFE;
  EXPECT_EQ(vcGetPageLearnDate(p), 65534);
  vcSetPageLearnDate(p, 38000);
  EXPECT_EQ(vcGetPageLearnDate(p), 38000);
  vcSetPageLearnDate(p, -1);
  EXPECT_EQ(p.learnDay, 0xFFFF);
  vcSetPageLearnDate(p, 0x12345);
  EXPECT_EQ(p.learnDay, 0x2345);
  p.state = PageBeingLearned;
  EXPECT_EQ(vcGetPageStatus(p), 3);
  p.state = -1;
  EXPECT_EQ(vcGetPageStatus(p), -1);
}

// vcGetNextPage searches from the page after from, within count pages held to the array.
// vcGetLastPage searches backwards from the page before from, and a from past the end starts at
// the last page. Both give -1 when nothing matches. Here kinds 1 to 3 match a page whose state
// equals the kind. Kind 4 matches pages 1, 2 and 4 but neither state-2 page. Kind 5 matches a
// bookmarked page. Kind 6 matches an unbookmarked page going backwards and nothing going forwards.
TEST(PageSearch, EveryKind) {
  // page:        0            1                 2                     3            4
  const std::vector<PageTag> pages{page(2), page(3), page(1, BookmarkSet), page(2, BookmarkSet), page(1)};
  struct Case {
    bool next;
    int kind, from, count, result;
  } cases[] = {
      {true, 4, 0, 5, 1},   {true, 4, 1, 5, 2},   {true, 4, 2, 5, 4},  {true, 4, 4, 5, -1},
      {true, 1, -1, 5, 2},  {true, 2, -1, 5, 0},  {true, 2, 0, 5, 3},  {true, 3, 0, 5, 1},
      {true, 5, 0, 5, 2},   {true, 5, 2, 5, 3},   {true, 5, 3, 5, -1}, {true, 6, -1, 5, -1},  // state 6 never
      {true, 4, 2, 4, -1},  // count limits the search
      {true, 2, -1, 99, 0}, {true, 1, 3, 99, 4},  // a count past the array stops at its end
      {false, 4, 5, 0, 4},  {false, 4, 4, 0, 2},  {false, 4, 2, 0, 1}, {false, 4, 1, 0, -1},
      {false, 2, 5, 0, 3},  {false, 5, 5, 0, 3},  {false, 5, 3, 0, 2}, {false, 5, 2, 0, -1},
      {false, 6, 5, 0, 4},  {false, 6, 4, 0, 1},  {false, 6, 1, 0, 0}, {false, 1, 0, 0, -1},
      {false, 2, 99, 0, 3}, {false, 3, -4, 0, -1},
  };
  for (const auto& c : cases) {
    int r = c.next ? vcGetNextPage(c.kind, c.from, c.count, pages) : vcGetLastPage(c.kind, c.from, pages);
    EXPECT_EQ(r, c.result) << (c.next ? "next" : "last") << " kind " << c.kind << " from " << c.from;
  }
}

// Only the first count pages change, and of them only state 3 becomes 2. Count 3 leaves page 3 in
// state 3 until count 100 reaches the whole array. The -1 call has no check after it; it only has
// to return.
TEST(PageSearch, TurnNewToOld) {
  std::vector<PageTag> pages{page(3), page(1), page(3), page(3), page(2)};
  vcTurnNewToOld(pages, 3);
  std::vector<std::int16_t> states;
  for (const auto& p : pages) states.push_back(p.state);
  EXPECT_EQ(states, (std::vector<std::int16_t>{2, 1, 2, 3, 2}));
  vcTurnNewToOld(pages, 100);
  EXPECT_EQ(pages[3].state, 2);
  vcTurnNewToOld(pages, -1);
}

}  // namespace
