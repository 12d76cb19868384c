#pragma once
// User books: books of the user's own, id "zj<title>", stored like shipped
// books in ..\bdclib\ (index zj<title>, library zj<title>.lib) with their tag,
// page and date files in the user folder.
#include "engine/vcapi/vc_notes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ktcomm {
class DictObject;
}

namespace corvex {

// New book = book 1 followed by the words of book 2 that book 1 lacks. The
// result is 0 when an input cannot be read, -1 when the new book cannot be
// written or would replace one of its inputs, else the new library's length
// before the merge divided by 4 plus the words added (with a message when no
// word was added). A failure leaves the files of the new name as they were.
VcReport vcMergeTwoBook(std::string_view index1, std::string_view lib1, std::string_view index2,
                        std::string_view lib2, std::string_view newIndex, std::string_view newLib);
// New book = the words of book 1 that book 2 lacks: their number (0: no new
// book, and files of the new name are removed), -1 when a file cannot be read
// or written or the new book would replace an input.
VcReport vcSubOneBook(std::string_view index1, std::string_view lib1, std::string_view index2,
                      std::string_view lib2, std::string_view newIndex, std::string_view newLib);
// Reorders positions and tags (tags from word 0, at least as many as
// positions) together: 0 alphabetically, 1 by the words read backwards, 2 at
// random, other values leave them. The book's library must be open.
void vcSortBook(std::span<std::int32_t> positions, std::span<std::int32_t> tags, int order);
// append 0: replaces the index <book> by the positions. Otherwise adds the
// length of <book>.lib to each position (in the caller's array) and appends
// them to <book>. 0, -1 (library missing, append only) or -3.
int vcWriteSortedBook(std::string_view book, std::span<std::int32_t> positions, int append);
// append 0: replaces <book>.tag by the header and count tags of the array.
// Otherwise appends the count tags after the header to <book>.tag and adds the
// page records the new words need to <book>.pag, before its trailing record.
// 0 or -3 (nothing changed).
int vcWriteSortedTagFile(std::string_view book, std::span<const std::int32_t> tags, int count, int append);
// Appends the record "$ word pron meaning $" to the book's library (path rule)
// and reopens the library; meaning is cut at its first line end. ok is 1 when
// the record was written. The reopened library's length, or -1.
int vcAppendBookLibWord(std::string_view book, std::string& meaning, std::string_view pron,
                        std::string_view word, int& ok);
// Makes the user book zj<name> from a two-line text file, through a scratch
// notebook of its own (the notebooks stay as they were); the import's result,
// -1 on failure. A book takes any number of words: the notebook-size warning
// of the import is not passed on.
VcReport vcConvertTxtFileToBook(ktcomm::DictObject& dict, std::string_view name, std::string_view textPath,
                                TextSource source = TextSource::UserFile);
// The same from the two-line text itself (a decoded word library), with no
// file between.
VcReport vcConvertTextToBook(ktcomm::DictObject& dict, std::string_view name, std::string_view text,
                             TextSource source);
// Writes <book>.tag with a zero header and the tag for every word of
// ..\bdclib\<book>; 0 or -1.
int vcPresetDegree(std::string_view book, std::int32_t tag);
// Deletes <book>.pag (mode 0) or every <book>.* (other modes) of the current
// folder; 0, or -1 when none matched.
int vcRecoverBook(std::string_view book, int mode);
// 1 when the name is 1 to 25 letters, digits or '_', else 0.
int vcIsGoodNewBookName(std::string_view name);

}  // namespace corvex
