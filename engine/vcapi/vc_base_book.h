#pragma once
// Book library <book>.lib, book index <book> and the meaning library.
//
// A book library is text in code page 936: '$', then records each ended by the
// next '$' (word, [pronunciation], meaning, optional ~ or * comment). A word's
// place is the byte position of the '$' before its record. The index holds one
// 32-bit little-endian position per word, in learning order, with no header.
// Book names follow the path rule: ..\bdclib\<book> unless the notebook flag
// (vcSetReviewNoteBookFlag) is set, then the name as given.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvex {

// Opens the library by the path rule, closing any library open before.
// The library's length in bytes; -1 when it cannot be opened.
int vcOpenBookLib(std::string_view book);
// Opens <path>.lib when the notebook flag is set, else ..\bdclib\sea.lib.
// 0; -1 when it cannot be opened.
int vcOpenOldBookLib(std::string_view path);
void vcCloseBookLib();

// Opens the index by the path rule, closing any index open before.
// The word count (length / 4); -1 when it cannot be opened; -2 when it cannot be read.
int vcOpenBookIdxAndReturnNum(std::string_view book);
// Reads positions.size() positions from where the last read stopped; the index
// stays open. 0 when all were read; -2 otherwise (or when no index is open).
int vcReadBookIndex(std::span<std::int32_t> positions);
void vcCloseBookIdx();
// Replaces the index (path rule) by these positions through the save helper.
// 0; -1 when it cannot be written (the old index stays).
int vcWriteBookIndex(std::string_view book, std::span<const std::int32_t> positions);
// Word count of ..\bdclib\<book> (always that folder); -1 when missing or empty.
int vcGetBookWordNum(std::string_view book);

// A digest of the first `words` words of ..\bdclib\<book> (always that
// folder), in index order, ASCII letters folded to lower case: what a user's
// records of the book were made for (a changed meaning does not change it).
// Reads the index and the library anew; the open book stays as it is.
// 0 with the digest; -1 when a file cannot be opened; -2 when the index holds
// fewer words, cannot be read, or a position lies outside the library.
int vcGetBookWordsDigest(std::string_view book, int words, std::uint64_t& digest);

// 1 when the word of the record at that position equals word, ASCII letters
// folded to lower case; else 0 (also without an open library).
int vcIsWordToFindInBook(std::int32_t position, std::string_view word);

// Opens the meaning library (224-byte records: 64-byte word, 160-byte meaning,
// sorted by vcStrcmp), closing one open before. 1; -1 when it cannot be opened.
int vcOpenMeanLib(std::string_view path);
void vcCloseMeanLib();
// The meaning of the word (at most 159 bytes) into meaning; its length in
// bytes; -1 when the word is not found or no meaning library is open.
int vcGetExplainFromMeanLib(std::string_view word, std::string& meaning);

}  // namespace corvex
