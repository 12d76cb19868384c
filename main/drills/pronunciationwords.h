#pragma once
// The words a pronunciation tool (follow-reading, tape reading, sound
// export) works on. Page learning hands over its range in book order
// (WordListSource "NewWords"); the review and root windows hand over their
// word list, WordList, from PageFirstPos on.
#include <QString>
#include <cstdint>
#include <vector>

namespace lexmain {

// 1 for "NewWords", 3 for "RootForm", 2 for any other source.
int pronunciationListMode(const QString& source);

// The range the opener set (RangeWordCount words from PageFirstPos), cut to
// the words that really exist in the list of the mode.
int pronunciationRangeCount(int listMode);
// Word number, library position and tag (null when missing) of offset k of
// the range; -1 when out of range.
std::int32_t pronunciationWordNumber(int listMode, int offset);
std::int32_t pronunciationWordPosition(int listMode, int offset);
std::int32_t* pronunciationWordTag(int listMode, int offset);

// The library positions a sound export writes: the range in book order
// from page learning, the range of WordList from the review window, and the
// root window's whole list from its first word.
std::vector<std::int32_t> exportWordPositions(const QString& source);

}  // namespace lexmain
