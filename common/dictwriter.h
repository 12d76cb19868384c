#pragma once
// Builds the two files of a word or phrase dictionary from a list of entries.
// Used by the data builder and by test fixtures; the layout is the one that
// DictObject reads (README.dict.md).
#include "common/dictionary.h"

#include <QString>
#include <vector>

namespace ktcomm {

// Writes the library and then the index, each through the save helper, from
// entries in any order. Refuses, with a message in *error and no file
// touched, an entry the format cannot hold: empty or overlong headword, a
// headword repeated exactly, control bytes, phonetics that are not plain
// codes, a line equal to a heading, examples not in pairs, a phrase with
// sections other than meaning and examples, an entry or library too large.
// A failed write leaves the old index in place; since the index records the
// library's size, an index and a library that do not belong together refuse
// to open instead of giving wrong text.
bool writeDictionary(DictKind kind, std::vector<DictEntry> entries, const QString& idxPath,
                     const QString& libPath, QString* error = nullptr);

}  // namespace ktcomm
