// Page tags: the page file, the fields of a page tag, the searches.
#include "engine/booklib.h"
#include "engine/collections_files.h"
#include "engine/state.h"
#include "engine/userfile.h"
#include "engine/vcapi/vc_base.h"

#include "platform/files.h"
#include "platform/records.h"

#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <limits>

namespace corvex {

namespace booklib {

// Writes each page tag in file order: its review days as 16-bit values, then learnDay, bookmark,
// state (signed), reviews and spare. The bytes come back as a string so they can be handed to the
// file savers through asBytes.
std::string pageTagBytes(std::span<const PageTag> pages) {
  lexor::RecordWriter out(pages.size() * kPageTagBytes);
  for (const PageTag& p : pages) {
    for (std::uint16_t d : p.reviewDays) out.u16(d);
    out.u16(p.learnDay).u16(p.bookmark).i16(p.state).u16(p.reviews).u16(p.spare);
  }
  const lexor::Bytes& b = out.data();
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// A page tag is twelve 16-bit fields in file order, so the records are read
// as one array of them.
static_assert(sizeof(PageTag) == kPageTagBytes && std::is_trivially_copyable_v<PageTag> &&
              std::is_standard_layout_v<PageTag>);
// The seven review days fill bytes 0 to 13, so these offsets match the writer's order exactly.
// This is what lets pageTagsFromBytes read the records straight into the structs.
static_assert(offsetof(PageTag, learnDay) == 14 && offsetof(PageTag, bookmark) == 16 &&
              offsetof(PageTag, state) == 18 && offsetof(PageTag, reviews) == 20 && offsetof(PageTag, spare) == 22);

// Only whole records are read; a trailing partial record is ignored. For example, 50 bytes give
// two tags (48 bytes), and the last 2 bytes are never read.
std::vector<PageTag> pageTagsFromBytes(std::span<const std::uint8_t> data) {
  lexor::RecordReader in(data);
  std::vector<PageTag> pages(data.size() / kPageTagBytes);
  const std::span<std::uint16_t> fields(reinterpret_cast<std::uint16_t*>(pages.data()),
                                        pages.size() * (kPageTagBytes / 2));
  in.u16s(0, fields);
  return pages;
}

// The record kept after the pages. Its state holds the stop page's number, and 0 here names page
// 0.
PageTag newTrailingRecord() {
  PageTag t;
  t.state = 0;
  return t;
}

// A negative word count counts as zero, so the file always holds at least the trailing record.
std::vector<PageTag> newPageFile(int words) {
  std::vector<PageTag> pages(static_cast<std::size_t>(pagesForWords(std::max(words, 0))));
  pages.push_back(newTrailingRecord());
  return pages;
}

}  // namespace booklib

namespace {

// A view of the string's bytes, not a copy. It is valid only while s lives; each caller passes a
// temporary that lasts until the end of the call.
std::span<const std::uint8_t> asBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Kind 4 matches pages not yet learned or being learned, and kind 5 matches bookmarked pages. Kind
// 6 matches unbookmarked pages on a downward search, but on an upward search it compares the state
// with 6. Any other kind is compared with the state directly.
bool matches(int kind, const PageTag& p, bool downwards) {
  switch (kind) {
    case 4: return p.state == PageNotLearned || p.state == PageBeingLearned;
    case 5: return p.bookmark == BookmarkSet;
    case 6:
      if (downwards) return p.bookmark == BookmarkNotSet;
      [[fallthrough]];
    default: return p.state == kind;
  }
}

}  // namespace

// Returns -1 when the file cannot be opened, created or matched to an index. It returns -2 when
// the read fails or the size is not a whole number of tags, and -2 also applies to an empty file.
int vcGetBookPageNumAndOpenPageFile(std::string_view book) {
  BaseState& s = engine().base;
  vcClosePageTagFile();
  s.m_pageReconcile = {};
  // Read straight into the kept pages, then matched to the book; made new
  // only when the open (after finishing what a crash left) finds none.
  std::uint64_t bytes = 0;
  booklib::FoundFile found;
  lexor::ReadError e =
      booklib::readWholeFile(booklib::writtenUserFilePath(book, ".pag"), kMaxRecordFileBytes, s.m_pages, bytes, &found);
  if (found.missing) {
    const int words = booklib::indexWordCount(booklib::writtenShippedIndexPath(book));
    if (words < 0) return -1;
    if (!saveMissingUserFile(found.path, asBytes(booklib::pageTagBytes(booklib::newPageFile(words))))) return -1;
    e = booklib::readWholeFile(found.path, kMaxRecordFileBytes, s.m_pages, bytes);
  }
  if (e == lexor::ReadError::CannotOpen) return -1;
  if (e != lexor::ReadError::None || bytes < kPageTagBytes || bytes % kPageTagBytes != 0) {
    s.m_pages.clear();
    return -2;
  }

  // The trailer is set aside while the pages are fitted to the book, then put back last.
  const PageTag trailer = s.m_pages.back();
  s.m_pages.pop_back();
  const int filePages = static_cast<int>(s.m_pages.size());
  // A review notebook is counted by its written index; any other book is counted by its shipped
  // index.
  const int words = booklib::indexWordCount(s.m_reviewNoteBookFlag ? booklib::writtenIndexPath(book)
                                                                  : booklib::writtenShippedIndexPath(book));
  if (words == -2) {  // an index too large to be a book's
    s.m_pages.clear();
    return -1;
  }
  // When the index cannot be counted (any negative result but -2), the file's page count stands.
  // Otherwise the pages are fitted to the book: for a file of 10 pages, a book of 12 gets two
  // default tags, and a book of 8 loses its last two.
  const int bookPages = words >= 0 ? pagesForWords(words) : -1;
  // Both counts are kept for lastPageReconcile.
  s.m_pageReconcile = {filePages, bookPages};
  const int count = bookPages >= 0 ? bookPages : filePages;
  s.m_pages.resize(static_cast<std::size_t>(count), PageTag{});  // new pages where the file had none
  s.m_pages.push_back(trailer);
  // A stop page that no longer exists means "no stop page".
  if (s.m_pages.back().state >= count) s.m_pages.back().state = -1;
  s.m_pageOpen = true;
  return count;
}

// The caller's last slot always receives the trailer, and the earlier slots get as many pages as
// fit, with default tags after them. For example, five slots and six held pages give four pages
// plus the trailer. The file closes even when pages is empty.
int vcReadPageTagThenCloseIt(std::span<PageTag> pages) {
  BaseState& s = engine().base;
  if (!s.m_pageOpen) return -2;
  if (!pages.empty()) {
    const std::size_t room = pages.size() - 1;
    const std::size_t have = s.m_pages.size() - 1;
    const std::size_t n = std::min(room, have);
    std::copy_n(s.m_pages.begin(), n, pages.begin());
    std::fill(pages.begin() + static_cast<std::ptrdiff_t>(n), pages.end() - 1, PageTag{});
    pages.back() = s.m_pages.back();
  }
  vcClosePageTagFile();
  return 0;
}

void vcClosePageTagFile() {
  BaseState& s = engine().base;
  s.m_pageOpen = false;
  s.m_pages.clear();
}

LoadReconcile lastPageReconcile() { return engine().base.m_pageReconcile; }

namespace {
// The folder of a book's tags and pages: the current one for a plain book id
// (no look for the file: a book is opened often), else as the opens find it.
QString userFolderOf(std::string_view book) {
  // A written path in the current folder is used as it is. Any other is replaced by the folder
  // userFilePath gives.
  const QString written = QFileInfo(booklib::writtenUserFilePath(book, ".tag")).path();
  return written == QLatin1String(".") ? written : QFileInfo(booklib::userFilePath(book, ".tag")).path();
}
}  // namespace

// A shared lock on the book's user folder, held for this object's lifetime.
BookFilesReadLock::BookFilesReadLock(std::string_view book)
    : m_lock(std::make_unique<lexor::FolderLock>(userFolderOf(book), 5000, lexor::FolderLock::Mode::Shared)) {}
BookFilesReadLock::~BookFilesReadLock() = default;
bool BookFilesReadLock::locked() const { return m_lock->locked(); }

int vcWritePageTagFile(std::string_view book, std::span<const PageTag> records) {
  return saveUserFile(booklib::userFilePath(book, ".pag"), asBytes(booklib::pageTagBytes(records))) ? 0 : -3;
}

// Replaces the file at pathOf(book + ".pag"), not at the user-file path the other writers use.
int vcWriteNewPageFile(std::string_view book, int words) {
  if (words < 0) return -3;
  const std::string bytes = booklib::pageTagBytes(booklib::newPageFile(words));
  return coll::replaceFile(coll::pathOf(std::string(book) + ".pag"), lexor::Bytes(bytes.begin(), bytes.end())) ? 0 : -3;
}

// Only the header and wordCount tag values are written, and any further values in tags are
// ignored.
int vcWriteWordTagAndPageFiles(std::string_view book, std::span<const std::int32_t> tags, int wordCount,
                               std::span<const PageTag> records) {
  if (wordCount < 0 || tags.size() < static_cast<std::size_t>(kTagHeaderLongs) + static_cast<std::size_t>(wordCount))
    return -3;
  // The learned words and the learned pages change together or not at all.
  coll::ReplaceSet set;
  set.add(booklib::userFilePath(book, ".tag"), coll::i32Bytes(tags.first(static_cast<std::size_t>(kTagHeaderLongs + wordCount))));
  const std::string pages = booklib::pageTagBytes(records);
  set.add(booklib::userFilePath(book, ".pag"), lexor::Bytes(pages.begin(), pages.end()));
  return set.commit() ? 0 : -3;
}

// A missing or unreadable page file counts as not learned.
int vcIfBookLearned(std::string_view book) {
  lexor::ReadResult r = lexor::readFile(booklib::userFilePath(book, ".pag"), kMaxRecordFileBytes);
  if (!r) return 0;
  for (const PageTag& p : booklib::pageTagsFromBytes(r.data))
    if (p.learnDay != 0xFFFF) return 1;
  return 0;
}

void vcReadPage(int, std::span<PageTag>) {}

// 0xFFFF means no learn date. The setter keeps the low 16 bits, so setting -1 stores 0xFFFF and
// reads back as -1.
int vcGetPageLearnDate(const PageTag& page) { return page.learnDay == 0xFFFF ? -1 : page.learnDay; }
void vcSetPageLearnDate(PageTag& page, int day) { page.learnDay = static_cast<std::uint16_t>(day & 0xFFFF); }
int vcGetPageStatus(const PageTag& page) { return page.state; }
void vcSetPageStatus(int, int, int) {}
void vcWritePageDate(int, int, int) {}
void vcGetPageReviewedTimes(const PageTag&) {}
void vcTestRecord(const PageTag&) {}

// Searches pages from+1 up to min(count, pages.size()) - 1, so a from of -1 starts at page 0.
int vcGetNextPage(int kind, int from, int count, std::span<const PageTag> pages) {
  const std::int64_t end = std::min<std::int64_t>(count, static_cast<std::int64_t>(pages.size()));
  for (std::int64_t p = std::max<std::int64_t>(static_cast<std::int64_t>(from) + 1, 0); p < end; ++p)
    if (matches(kind, pages[static_cast<std::size_t>(p)], false)) return static_cast<int>(p);
  return -1;
}

// Searches downwards from from - 1, with from capped at pages.size(); a from of 0 or less finds
// nothing.
int vcGetLastPage(int kind, int from, std::span<const PageTag> pages) {
  for (std::int64_t p = std::min<std::int64_t>(from, static_cast<std::int64_t>(pages.size())) - 1; p >= 0; --p)
    if (matches(kind, pages[static_cast<std::size_t>(p)], true)) return static_cast<int>(p);
  return -1;
}

// Only the first count pages (negative counts as zero) are turned from being learned to learned.
void vcTurnNewToOld(std::span<PageTag> pages, int count) {
  const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), pages.size());
  for (std::size_t p = 0; p < end; ++p)
    if (pages[p].state == PageBeingLearned) pages[p].state = PageLearned;
}

}  // namespace corvex
