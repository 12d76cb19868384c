#pragma once
// Word tags: <book>.tag in the user folder, a header of 100 Longs followed by
// one 32-bit tag per word of the index. In memory the caller keeps the whole
// file as one array, so word k is element 100 + k.
//
// Tag bits: 0-2 degree of unfamiliarity (0 to 5; 6 and 7 read as 5), 4-7 and
// 16-27 and 28-31 stored fields, 24-31 the notebook priority.
#include <cstdint>
#include <span>
#include <string_view>

namespace corvex {

inline constexpr int kTagHeaderLongs = 100;

// How the last tag or page load matched the book's index: fileCount entries
// were in the file, bookCount are in the index (-1 when the index could not
// be read; then the file is taken as it is). Entries the file lacked are
// given as new; surplus entries of the file are dropped and counted here.
struct LoadReconcile {
  int fileCount = 0;
  int bookCount = -1;
  int added() const { return bookCount > fileCount ? bookCount - fileCount : 0; }
  int surplus() const { return bookCount >= 0 && fileCount > bookCount ? fileCount - bookCount : 0; }
};

// Opens <book>.tag (the name as given), creating it from ..\bdclib\<book> when
// it is missing and the notebook flag is 0. The word count, matched to the
// book's index when that can be read; 0 when the file is missing and the
// notebook flag is set (nothing is opened); -1 when the file, or the index
// needed to create it, cannot be opened or the file cannot be created; -2 when
// the file cannot be read or is shorter than its header.
int vcOpenBookTagAndReturnNum(std::string_view book);
// Copies the open tags (header first) into tags and closes the file. Elements
// past what the file held become new tags (0); elements the array has no room
// for are not copied. 0; -2 when no tag file is open.
int vcReadWordTagThenCloseTag(std::span<std::int32_t> tags);
void vcCloseBookTag();
// The reconciliation of the last vcOpenBookTagAndReturnNum.
LoadReconcile lastTagReconcile();
// Replaces <book>.tag by the header and wordCount tags of the array through the
// save helper. 0; -3 when it cannot be written (the old file stays) or when the
// array holds fewer than 100 + wordCount elements.
int vcWriteWordTagFile(std::string_view book, std::span<const std::int32_t> tags, int wordCount);
// (length / 4 - 100) of <book>.tag; -1 when missing or empty; -2 when shorter
// than its header.
int vcGetBookWordNumFromTagFile(std::string_view book);

// The degree: bits 0-2, 5 when they hold 6 or 7.
int vcGetPriority(std::int32_t tag);
// Sets bits 0-2 to the degree (taken into 0 to 5), keeping every other bit.
void vcSetPriority(std::int32_t& tag, int degree);
int vcGetTagQtWordPosition(std::int32_t tag);  // bits 4-7
int vcGetTagQtNo(std::int32_t tag);            // bits 16-27
int vcGetTagType(std::int32_t tag);            // bits 28-31, unsigned

// The tag of a newly added word.
inline std::int32_t InitialWordTag(std::int32_t tag = 0) { return tag; }

}  // namespace corvex
