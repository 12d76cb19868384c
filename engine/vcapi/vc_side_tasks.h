#pragma once
// Word hand-over to the flasher (tdtask.dat) and test tasks (.tes files).
// All files lie in the current folder (the user folder); integers are 32-bit
// little-endian; text and names are code page 936 bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvex {

// ---- word hand-over ----------------------------------------------------------
// tdtask.dat holds the handed-over word numbers, 32 bits each, no header.

// Replaces tdtask.dat with the words. 0; -1 when it cannot be written.
int vcWriteWordsFromLexorToTidlx(std::span<const std::int32_t> words);
// Reads up to words.size() numbers; a shorter file leaves the rest as it was.
// 0; -1 when the file cannot be opened (or is no regular file).
int vcReadWordsFromLexorToTidlx(std::span<std::int32_t> words);
// The numbers the file holds, at most maxCount: the room taken is what the
// file holds, never what a caller claims. The count read; -1 when the file
// is missing, no regular file, unreadable or empty.
int vcReadWordsFromLexorToTidlx(std::vector<std::int32_t>& words, std::size_t maxCount);

// ---- test tasks -----------------------------------------------------------------
// A task file is named <day:8><hour:2><third:2><book>[-<title>]<due hours:3>.tes
// (the title only for books whose id does not begin with "zj") and holds the
// word positions, no header.
inline constexpr int kTestTaskDueHours = 6;
inline constexpr int kMaxTestRecordEntries = 300;
inline constexpr int kTestRecordHeaderLongs = 2000;

// The task file name, or an empty text when the fields cannot make a valid
// name (title or book id refused by the name validator, day outside 0 to
// 99999999, hour outside 0 to 23, third number outside 0 to 99, due hours
// outside 0 to 999).
std::string testTaskFileName(std::string_view bookId, std::string_view title, int day, int hour,
                             int third, int dueHours);
// Writes a task due 6 hours after day and hour. 0; -1 when the name is refused
// or the file cannot be written.
int vcWriteTestTask(std::string_view bookId, std::string_view title, int day, int hour, int third,
                    std::span<const std::int32_t> positions);
// Reads a task file into buffer (replacing its content). The number of whole
// values; -1 when it cannot be opened; -2 when it is too large to be a task.
int vcReadTestTask(std::string_view path, std::vector<std::int32_t>& buffer);
// Merges positions into a test record: an 8000-byte header, then at most 300
// sorted distinct entries. A new file gets the first 300 positions as given
// (result 0). An existing one keeps as many of its first entries as leave room
// for the new ones (none when 300 or more come), then sorts and drops repeats;
// the result is the number of entries. -1 cannot be created or opened, -2 too
// short or too large to be a test record, -3 cannot be written.
int vcAppendTestTask(std::string_view path, std::span<const std::int32_t> positions);
// Lists the task files of a book that are due (all of them when all is
// nonzero): appends "%05d+<name>" (the number of positions, the file name) to
// list and returns the sum of the position counts. Due means at least the due
// hours have passed since the day and hour in the name, by today and the
// clock service's current hour.
int vcFindOldTestResult(int today, int all, std::string_view bookId, std::vector<std::string>& list);
// Postpones the task of a list entry: the due hours become those from its day
// and hour to today and hour, plus extra, held within 0 to 999. 0 after the
// rename; -1 for a malformed entry, a missing file or a name already taken.
int vcDelayTestRecord(int today, int hour, std::string_view entry, int extra);

}  // namespace corvex
