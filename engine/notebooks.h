#pragma once
// Internal helpers of the notebook and user-book functions.
#include "engine/collections_files.h"
#include "engine/vcapi/vc_notes.h"

#include <QString>
#include <vector>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace corvex::notes {

// The message of a notebook function, with the notebooks' title.
VcMessage message(const char* utf8Text);
VcMessage message(const char* utf8Text, const QString& title);

// The word of the record at a library position: the text before '[' in the 40
// bytes after the '$', by the word getters' rule.
std::string GetLibRecordWord(std::span<const std::uint8_t> lib, std::int32_t position);
// The same word folded for comparisons without regard to letter case.
std::string wordKey(std::string_view word);
// 1 when a record of the indexed library has the word (letter case ignored).
int IsWordInIndexedLib(std::string_view word, std::span<const std::uint8_t> index,
                       std::span<const std::uint8_t> lib);
// A record's text after its position: up to the next '$' or the end.
std::string_view recordText(std::span<const std::uint8_t> lib, std::int32_t position);

// Text made safe for a record: '$', brackets, '~', '*' and line breaks become blanks.
std::string recordField(std::string_view text);
// A pronunciation in its bracketed form; none gives "[]".
std::string recordPron(std::string_view pron);

// Paths of notebook n.
QString indexPath(int n);
QString libPath(int n);
QString tagPath(int n);
// Paths of a notebook given by name (index path).
QString indexPath(std::string_view name);
QString libPath(std::string_view name);
QString tagPath(std::string_view name);

// A tag file of words blank tags after a zero header.
std::vector<std::uint8_t> blankTagFile(std::size_t words);
// Empties a notebook: its index, library and tag file become their forms
// without words (no entries, the library "$", the tag file's header) as one
// transaction under the user folder's lock, so a kill or another program's
// save never leaves empty tags beside the old library. 0, or -3 with the
// notebook unchanged.
int emptyNotebook(const QString& index, const QString& lib, const QString& tags);
// The same three files added to a set that changes more (a merge that empties its source).
void addEmptyNotebook(coll::ReplaceSet& set, const QString& index, const QString& lib, const QString& tags);

// Calls lookUp(i) for every index i of words, in the order of a dictionary's
// index (ASCII letters lowered, then the bytes), so that looking them up goes
// forwards through it whatever order the words came in.
void inDictionaryOrder(std::span<const std::string> words, const std::function<void(std::size_t)>& lookUp);

// The library and index a word file makes as a new notebook, not written
// anywhere: the caller writes them with whatever else changes with them.
struct ImportedWords {
  std::vector<std::uint8_t> lib, index;
};
// A user's word file (TextSource says how it is encoded) as a book's words:
// without the notebook-size warning.
VcReport importWordFile(ktcomm::DictObject& dict, std::string_view textPath, TextSource source, ImportedWords& out);
// The same for the text of such a file, already in memory.
VcReport importWordText(ktcomm::DictObject& dict, std::vector<std::uint8_t> text, TextSource source,
                        ImportedWords& out);

}  // namespace corvex::notes

