#pragma once
// Page tags <book>.pag, learn dates, the review schedule and date files.
//
// A page is seven consecutive words of the index. <book>.pag holds one 24-byte
// record per page and one trailing record whose state field keeps the page
// where the user stopped. Day numbers count days from 30 December 1899.
#include "engine/vcapi/vc_base_tags.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace lexor {
class FolderLock;
}

namespace corvex {

// One page tag, twelve 16-bit values on disk (little-endian).
struct PageTag {
  std::array<std::uint16_t, 7> reviewDays{};  // days of the reviews done; the first `reviews` count
  std::uint16_t learnDay = 0xFFFF;            // day of first learning, 0xFFFF none
  std::uint16_t bookmark = 6;                 // 5 set, 6 not set
  std::int16_t state = 1;                     // 1 not learned, 3 being learned, 2 learned
  std::uint16_t reviews = 0;                  // reviews done, 0 to 7
  std::uint16_t spare = 0;
  bool operator==(const PageTag&) const = default;
};
inline constexpr std::size_t kPageTagBytes = 24;
inline constexpr int kWordsPerPage = 7;
enum PageState : std::int16_t { PageNotLearned = 1, PageLearned = 2, PageBeingLearned = 3 };
enum PageBookmark : std::uint16_t { BookmarkSet = 5, BookmarkNotSet = 6 };

// Days after first learning at which reviews 1 to 7 fall due.
using ReviewIntervals = std::array<std::int32_t, 7>;
inline constexpr ReviewIntervals kDefaultWordIntervals{0, 1, 4, 10, 30, 60, 100};
inline constexpr ReviewIntervals kDefaultRootIntervals{0, 1, 3, 10, 30, 70, 120};

// Pages of a book of so many words (a last short page counts).
inline int pagesForWords(int words) { return words / kWordsPerPage + (words % kWordsPerPage ? 1 : 0); }

// ---- page-tag file ----------------------------------------------------------
// Opens <book>.pag (the name as given), creating it from ..\bdclib\<book> when
// missing. The number of pages, matched to the book's index when that can be
// read; -1 when it cannot be created or opened; -2 when it cannot be read or
// is not made of whole 24-byte records.
int vcGetBookPageNumAndOpenPageFile(std::string_view book);
// Copies the open records into pages and closes the file: pages + 1 records
// (the trailing one last) fill an array of that size. Records the array has
// room for beyond the file's are new pages; the trailing record always lands
// in the array's last element. 0; -2 when no page file is open.
int vcReadPageTagThenCloseIt(std::span<PageTag> pages);
void vcClosePageTagFile();
// The reconciliation of the last vcGetBookPageNumAndOpenPageFile (page counts).
LoadReconcile lastPageReconcile();
// Holds the lock of the folder of the book's tags and pages (the user folder)
// shared while it lives: the tags and pages opened meanwhile are of one save,
// never the tags of one and the pages of the next (another program's save
// waits for it, as it waits for a save). Opening makes a missing file; nothing
// else can be saved into the folder inside it (refused, -3). Without the lock
// (none to be had within 5 s) the files are still read, as without it.
class BookFilesReadLock {
 public:
  explicit BookFilesReadLock(std::string_view book);
  ~BookFilesReadLock();
  BookFilesReadLock(const BookFilesReadLock&) = delete;
  BookFilesReadLock& operator=(const BookFilesReadLock&) = delete;
  bool locked() const;

 private:
  std::unique_ptr<lexor::FolderLock> m_lock;
};

// Replaces <book>.pag by these records (pages + 1, the trailing one last)
// through the save helper. 0; -3 when it cannot be written (the old file stays).
int vcWritePageTagFile(std::string_view book, std::span<const PageTag> records);
// Replaces <book>.pag (path rule) by the page file a book of `words` words gets
// when it has none (what opening it would make). 0; -3 (the old file stays).
int vcWriteNewPageFile(std::string_view book, int words);
// The tag file (as vcWriteWordTagFile) and the page file (as vcWritePageTagFile)
// replaced as one transaction: 0, or -3 with both old files kept.
int vcWriteWordTagAndPageFiles(std::string_view book, std::span<const std::int32_t> tags, int wordCount,
                               std::span<const PageTag> records);
// 1 when some record of <book>.pag has a learn day; 0 when none or no file.
int vcIfBookLearned(std::string_view book);

// Kept for old callers; has no effect.
void vcReadPage(int page, std::span<PageTag> records);

// ---- fields of one page tag ---------------------------------------------------
int vcGetPageLearnDate(const PageTag& page);     // -1 when not learned
void vcSetPageLearnDate(PageTag& page, int day);  // low 16 bits; -1 marks not learned
int vcGetPageStatus(const PageTag& page);
// Kept for old callers; these have no effect.
void vcSetPageStatus(int a, int b, int c);
void vcWritePageDate(int a, int b, int c);
void vcGetPageReviewedTimes(const PageTag& page);
void vcTestRecord(const PageTag& page);

// ---- searches (page numbers from 0) -----------------------------------------
// Kinds: 4 a page not fully learned (state 1 or 3), 5 a bookmarked page,
// 6 (vcGetLastPage only) a page without bookmark, any other the page state.
// The first page p with from < p < count that matches; -1 when none.
int vcGetNextPage(int kind, int from, int count, std::span<const PageTag> pages);
// The last page p with 0 <= p < from that matches; -1 when none.
int vcGetLastPage(int kind, int from, std::span<const PageTag> pages);
// Every page p < count being learned becomes learned.
void vcTurnNewToOld(std::span<PageTag> pages, int count);

// ---- review schedule ----------------------------------------------------------
// The planned days of the reviews still to do, in out[0] onward; their number
// (7 - reviews done); 0 when the page is not learned.
int vcRecommendDays(const PageTag& page, const ReviewIntervals& intervals,
                    std::array<std::int32_t, 7>& out);
// As vcRecommendDays, but when today is the day of the last review done the
// list starts with that day. The number of days written.
int vcRecommendDaysForTidelex(const PageTag& page, const ReviewIntervals& intervals,
                              std::array<std::int32_t, 7>& out, int today);
// 1 when today counts as a review day of the page for the side programs.
int vcIsDefaultDaysInTidelex(const PageTag& page, const ReviewIntervals& intervals, int today);
// Records a review done today when one is due; after seven reviews the oldest
// drops out.
void vcReviewPage(PageTag& page, int today, const ReviewIntervals& intervals);

// ---- date files <book>.day: records of { day number, page } ------------------
struct DateRecord {
  std::int32_t day = 0;
  std::int32_t page = 0;
  bool operator==(const DateRecord&) const = default;
};
int vcGetDateFileDays(std::string_view book);      // records; -1 when missing
int vcOpenDateFileForWrite(std::string_view book);  // 0; -1 (closes one open before)
int vcAppendDateFile(const DateRecord& record);     // 0; -3 (the file is then closed)
void vcCloseDateFile();
// Every record into records: 0; -1 when missing; -2 when it cannot be read.
int vcReadDateFile(std::string_view book, std::vector<DateRecord>& records);
// days[p] = the day of a record for page p, -1 for pages without one.
void vcReadPageDate(std::string_view book, std::span<std::int32_t> days);

}  // namespace corvex
