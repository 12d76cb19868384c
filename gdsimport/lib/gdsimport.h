#pragma once
// Gdsimport: turns a word library of another vendor's vocabulary program (the
// fixed-record .gds files) into a text of alternating word and explanation
// lines, which the engine then makes into a user book.
//
// The converter keeps nothing between calls, so calls may overlap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gdsimport {

// The two record layouts; the input's path decides which one applies.
struct GdsLayout {
  std::size_t header;       // bytes before the first record
  std::size_t wordBytes;    // field 1: the word
  std::size_t skipBytes;    // field 2: not used
  std::size_t explainBytes; // field 3: the explanation
  std::size_t recordBytes() const { return wordBytes + skipBytes + explainBytes; }
};
inline constexpr GdsLayout kGdsLayout{290, 30, 30, 68};
inline constexpr GdsLayout kDefaultLayout{3010, 20, 20, 20};
inline constexpr std::size_t kLargestField = 68;

// The .gds layout when the path holds ".gds" or ".GDS" anywhere (exactly those
// two spellings), the default layout otherwise.
const GdsLayout& layoutForPath(std::string_view path);

// 1 for tab, line feed, carriage return, the end-of-file mark 26, blank and
// the digits; 0 for every other byte (0x80 and above included).
int IsTrimChar(unsigned char byte);
// The text less its trailing trim characters; the first character always stays.
std::string_view TrimFieldEnd(std::string_view text);
// The text less every '*' at its start.
std::string_view StripLeadingStars(std::string_view text);
// One field as it is written out: cut at its first zero byte, trimmed, stripped.
std::string_view fieldText(std::string_view raw);

// The largest word file converted (the output is never larger than it, plus
// four line-end bytes per record).
inline constexpr std::uint64_t kMaxWordFileBytes = 64ull << 20;

// Decodes inPath (GBK path) into `text`: a word line and an explanation line
// per record, each ended by CR LF; a line break inside a field becomes a blank
// of that field's line. 0 done; -1 the input cannot be opened, is no regular
// file or is larger than kMaxWordFileBytes (`text` is left empty).
int DecodeWordFile(std::string_view inPath, std::string& text);

// The same text written to outPath. 0 done; -1 the input or the output cannot
// be opened, or the input is refused as above (no output is made); -3 the
// output could not be written (an older file of that name stays as it was).
int ConvertPgyToTxt(std::string_view inPath, std::string_view outPath);

// Does nothing; callers call it once so that the library is loaded.
void vcLoadGdsimport();

}  // namespace gdsimport
