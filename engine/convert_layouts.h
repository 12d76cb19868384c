#pragma once
// The current tag and page file layouts as the conversions write them: a tag
// file is 100 header values and one 32-bit tag per word, a page file is one
// 24-byte record of twelve 16-bit values per page and a trailing record.
#include "platform/records.h"

#include <array>
#include <cstdint>

namespace corvex::convert {

inline constexpr std::size_t kTagHeaderLongs = 100;
inline constexpr std::size_t kTagHeaderBytes = kTagHeaderLongs * 4;
inline constexpr std::size_t kPageRecordBytes = 24;

using PageValues = std::array<std::uint16_t, 12>;

// A page not learned (value 9, the state, is 1). The conversions also write it
// as the trailing record, whose value 9 is the stop page.
PageValues newPageValues();
void appendPageRecord(lexor::RecordWriter& w, const PageValues& values);
// A tag file of n zero tags (a book nobody learned yet).
lexor::Bytes emptyTagFile(std::size_t words);

}  // namespace corvex::convert
