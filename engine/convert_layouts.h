#pragma once
// The current tag file layout as the conversions write it: a header of 100
// values, then one 32-bit tag per word. (Page files are written through
// booklib::pageTagBytes.)
#include "engine/vcapi/vc_base_tags.h"
#include "platform/records.h"

#include <cstdint>

namespace corvex::convert {

inline constexpr std::size_t kTagHeaderLongs = static_cast<std::size_t>(corvex::kTagHeaderLongs);
inline constexpr std::size_t kTagHeaderBytes = kTagHeaderLongs * 4;

// A tag file of n zero tags (a book nobody learned yet).
lexor::Bytes emptyTagFile(std::size_t words);

}  // namespace corvex::convert
