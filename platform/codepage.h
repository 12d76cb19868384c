#pragma once
// Text crosses the engine and the record files as code page 936 (GBK) bytes.
// Conversion to and from QString happens here and nowhere else.
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace lexor {

// True for a byte that starts a double-byte character.
inline bool isGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
// True for a byte that can end a double-byte character.
inline bool isGbkTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
// Length of the character at bytes[i]: 2 for a lead byte followed by a valid
// trail byte, else 1. A stray lead byte never swallows a '$' or a line break.
inline std::size_t gbkCharLength(std::string_view bytes, std::size_t i) {
  return (i + 1 < bytes.size() && isGbkLeadByte(static_cast<unsigned char>(bytes[i])) &&
          isGbkTrailByte(static_cast<unsigned char>(bytes[i + 1])))
             ? 2
             : 1;
}

// QString -> GBK. Characters outside code page 936 become '?'; their number is
// added to *unmapped when given, so callers can report what was replaced.
std::string toGbk(QStringView text, int* unmapped = nullptr);

// GBK -> QString. Invalid byte sequences become U+FFFD.
QString fromGbk(std::string_view bytes);

// A text file a user hands the suite (a word list) as GBK bytes: read as UTF-8
// when it starts with a byte-order mark or is valid UTF-8 with at least one
// non-ASCII character, else taken as GBK. The mark never reaches the text.
std::string userTextToGbk(std::string_view bytes, int* unmapped = nullptr);

// The largest length <= maxBytes that does not split a double-byte character.
std::size_t gbkCutLength(std::string_view bytes, std::size_t maxBytes);

// bytes cut to at most maxBytes without splitting a double-byte character.
std::string gbkCut(std::string_view bytes, std::size_t maxBytes);

// Number of characters (a double-byte character counts once).
std::size_t gbkCharCount(std::string_view bytes);

// ASCII-only case folding of GBK text: the second byte of a double-byte
// character is never touched.
std::string gbkToLowerAscii(std::string_view bytes);
std::string gbkToUpperAscii(std::string_view bytes);

}  // namespace lexor
