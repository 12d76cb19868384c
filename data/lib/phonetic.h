#pragma once
// Pronunciations of the word source turned into the codes of the phonetic
// screen face that records and dictionaries hold.
#include <string>
#include <string_view>

namespace databuild {

struct PhoneticStats {
  int unmapped = 0;  // symbols the code table has no code for (left out)
  int entries = 0;   // pronunciations with at least one such symbol
};

// The source also writes a few sounds with look-alike characters that the
// code table's own folding does not know (the Cyrillic ie for the open e, the
// modifier acute for the stress mark, no-break spaces); those are folded here
// first, the rest goes through the engine's table.
std::string phoneticCodes(std::string_view sourceUtf8, PhoneticStats& stats);

}  // namespace databuild
