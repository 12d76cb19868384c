#pragma once
// Internal interface of the book library for every engine family.
//
// Record layout of <book>.lib (code page 936): each record follows a '$' and
// ends at the next '$':
//     word [pronunciation] ~? {nn}? meaning ( ~ or * comment )?
// A word position is the byte position of the '$' before the record; the
// record starts at position + 1. Readers here never go past the next '$' nor
// past the span the caller asks for, and never fail on a bad position.
#include "engine/vcapi/vc_base.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QFile;

namespace corvex::booklib {

// Spans, in bytes after the '$', that the readers of a record use.
inline constexpr std::size_t kWordSpan = 40;      // a word getter's read
inline constexpr std::size_t kWordWhole = 30;     // a word up to this long is kept whole...
inline constexpr std::size_t kWordCut = 29;       // ...a longer one is cut to this
inline constexpr std::size_t kPronSpan = 63;      // where '[' is looked for (64 bytes from '$')
inline constexpr std::size_t kPronClose = 61;     // last place for ']' (byte 62 from '$')
inline constexpr std::size_t kGetterSpan = 98;    // meaning getters
inline constexpr std::size_t kDrawerSpan = 187;   // meaning drawers (cut at byte 188 from '$')
inline constexpr std::size_t kCommentSpan = 999;  // comments (1000 bytes from '$')
inline constexpr std::size_t kCommentShown = 498; // comment bytes shown

// ---- the open book library (vcOpenBookLib) ------------------------------------
bool libraryOpen();
std::int64_t libraryLength();  // 0 when none is open
// The raw record at a word position: the bytes after the '$' at position, up
// to the next '$' and at most maxBytes. nullopt when no library is open or the
// position lies outside it (a position at the library's last byte gives "").
std::optional<std::string> readRecord(std::int64_t position, std::size_t maxBytes);
// Up to len raw bytes at offset (the '$' included when offset is a word
// position), for readers that must see what follows a record.
std::optional<std::string> readBytes(std::int64_t offset, std::size_t len);

// ---- parsing a record -----------------------------------------------------------
struct BookRecord {
  std::string word;      // getter rule: text before '[' when '[' stands at index <= 30,
                         // else the first 29 bytes; trailing bytes >= 0x80 removed
  std::string fullWord;  // drawer rule: all text before '[' within 40 bytes, same removal
  std::string pron;      // "[...]" with both brackets ("[]" kept); empty when there is none.
                         // A missing ']' is supplied at byte 62 from '$' (or the record end)
  std::string grade;     // "{nn}" when the meaning starts with a grade mark, else empty
  std::string meaning;   // after the first ']' and one optional '~', up to '$', '~', '*' or
                         // the end of raw; grade mark removed; never ends in half a character
  bool tildeAfterPron = false;  // a '~' stood right after the first ']' (skipped above)
  char restMark = 0;     // the '~' or '*' that ended the meaning, 0 when none
  std::string rest;      // the bytes after restMark (comment parts), empty when none
};
// Parses raw (as readRecord gives it, or any text following a '$').
BookRecord parseRecord(std::string_view raw);
// The getter rule for the word alone (30 bytes whole, longer cut to 29).
std::string getterWord(std::string_view raw);
// Removes bytes >= 0x80 from the end (half characters and trailing Chinese).
std::string dropTrailingHighBytes(std::string_view text);

// One record's text, ready to follow a '$': word[pron]meaning, then ~comment
// when there is one. Writers append it and a closing '$' to a library.
std::string formatRecord(std::string_view word, std::string_view pron, std::string_view meaning,
                         std::string_view comment = {});

// ---- sorted files of fixed-size records -----------------------------------------
// Bisection over records of recordSize bytes sorted by a zero-padded text key
// at their start, compared with vcStrcmp on the first keyLength - 1 bytes (a
// longer key is cut to keyLength - 1 bytes). Never compares a record twice.
// The byte position of the record found; -1 when the key is absent, the source
// is closed, or the sizes are unusable (recordSize 0 or above 4096, keyLength
// 0 or above recordSize). A record that cannot be read counts as absent.
using ReadAt = std::function<std::string(std::int64_t offset, std::size_t len)>;
std::int64_t findRecordInSortedFile(const ReadAt& read, std::int64_t fileLength, std::string_view key,
                                    std::size_t recordSize, std::size_t keyLength);
std::int64_t findRecordInSortedFile(QFile& file, std::string_view key, std::size_t recordSize,
                                    std::size_t keyLength);
std::int64_t findRecordInSortedFile(std::span<const std::uint8_t> data, std::string_view key,
                                    std::size_t recordSize, std::size_t keyLength);

// ---- page-tag records (24 bytes each, little-endian) ------------------------------
// Bytes of consecutive page tags, as <book>.pag holds them.
std::string pageTagBytes(std::span<const PageTag> pages);
// The page tags of whole 24-byte records in data (a remainder is ignored).
std::vector<PageTag> pageTagsFromBytes(std::span<const std::uint8_t> data);
// The trailing record of a new page file: a new page whose state field holds
// the stop page 0.
PageTag newTrailingRecord();
// The records of the page file a book of `words` words gets when it has none:
// every page new, then the trailing record.
std::vector<PageTag> newPageFile(int words);

// ---- word counts ------------------------------------------------------------------
// The words of the book index at path, from its size (4 bytes a word): -1 when
// it is missing or not a file, -2 when it is larger than the engine reads
// (kMaxRecordFileBytes). Every reader that takes a word count from an index's
// size uses this one, so a huge index is refused, never sized into memory.
// path as written or resolved: one stat when it is there as written.
int indexWordCount(const QString& path);
// The size of the index (or any file) at path, as written or resolved; -1
// when it is missing or not a regular file.
std::int64_t indexBytes(const QString& path);

// ---- the book path rule -----------------------------------------------------------
// ..\bdclib\<book> unless the notebook flag is set, then <book> as given;
// resolved through lexor::resolveGbkPath (case-insensitive lookup, '\' -> '/').
QString bookIndexPath(std::string_view book);
QString bookLibraryPath(std::string_view book);  // the same with ".lib"
// ..\bdclib\<book>, whatever the flag (word counts, new tag and page files).
QString shippedIndexPath(std::string_view book);
// A user file by the name as given plus an extension ("<book>.tag"), resolved.
QString userFilePath(std::string_view name, std::string_view extension);
// The same paths as written ('\' turned into '/'), not yet resolved: for
// readers that open them as they stand and resolve only when that fails
// (openRecordFile, indexWordCount).
QString writtenIndexPath(std::string_view book);
QString writtenLibraryPath(std::string_view book);
QString writtenShippedIndexPath(std::string_view book);
QString writtenUserFilePath(std::string_view name, std::string_view extension);

}  // namespace corvex::booklib
