/*
 * Byte-level helpers for GBK text. Scanning helpers step by charBytes: a lead byte with a byte
 * after it is one two-byte unit, and any other byte is a unit alone. Length helpers stop at the
 * first zero byte through upToZero. None keeps state between calls.
 */
#include "common/text.h"

#include "platform/codepage.h"

namespace ktcomm {
namespace {

// CR and LF are not blanks here; StrongRtrim and BreakLine test for them separately.
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// Adding 32 maps 'A' (65) to 'a' (97); every other byte is returned unchanged.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Bytes of the character that starts at i (a lead byte at the very end counts alone).
std::size_t charBytes(std::string_view s, std::size_t i) {
  return (lexor::isGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

std::string_view upToZero(std::string_view text) {
  std::size_t z = text.find('\0');
  return z == std::string_view::npos ? text : text.substr(0, z);
}

}  // namespace

// Trims spaces at both ends and looks for a space left inside. "  a b " gives core "a b" and
// returns 1; "word" returns 0.
int vcIsExpress(std::string_view text) {
  // A phrase has at least two words: a blank with something on both sides.
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  // Empty or all-space text returns 0; this is checked before substr, since `last` would be npos.
  if (first == std::string_view::npos) return 0;
  std::string_view core = text.substr(first, last - first + 1);
  return core.find(' ') != std::string_view::npos ? 1 : 0;
}

int IsEnglishWord(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  // Text that is empty after trimming returns 0, and so does text that starts with a digit, such
  // as "3d".
  if (b == e || !isAsciiLetter(text[b])) return 0;
  for (std::size_t i = b; i < e; ++i) {
    char c = text[i];
    // A byte with the high bit set fails every test here, so any double-byte character makes the
    // result 0.
    if (!(isAsciiLetter(c) || isAsciiDigit(c) || isBlank(c) || c == '-' || c == '\'' || c == '.'))
      return 0;
  }
  return 1;
}

int vcIsWordInSentence(std::string_view sentence, std::string_view text, int& position) {
  position = -1;
  // Empty text, or text longer than the sentence, cannot match; position stays -1.
  if (text.empty() || text.size() > sentence.size()) return 0;
  // The whole-word rule applies only at ends that are letters. Searching "cat" in "concatenate"
  // matches at 3, but 'n' comes before it, so that match is skipped. In "a cat." the match at 2 is
  // kept.
  const bool letterFirst = isAsciiLetter(text.front());
  const bool letterLast = isAsciiLetter(text.back());
  bool prevLetter = false;  // is the character before i an ASCII letter?
  // Starts advance by whole characters of the sentence, so a match never begins on a trail byte.
  for (std::size_t i = 0; i + text.size() <= sentence.size(); i += charBytes(sentence, i)) {
    bool same = true;
    for (std::size_t k = 0; k < text.size() && same;) {
      // Only single-byte characters fold case: a trail byte may look like a letter.
      const std::size_t n = charBytes(text, k);
      if (n == 2)
        same = sentence[i + k] == text[k] && sentence[i + k + 1] == text[k + 1];
      else
        same = lowerAscii(sentence[i + k]) == lowerAscii(text[k]);
      k += n;
    }
    if (same) {
      const std::size_t end = i + text.size();
      const bool nextLetter = end < sentence.size() && isAsciiLetter(sentence[end]);
      // A rejected match does not stop the scan; later starts are still tried.
      if (!(letterFirst && prevLetter) && !(letterLast && nextLetter)) {
        position = static_cast<int>(i);
        return 1;
      }
    }
    // The flag is taken from the first byte of the character just passed.
    prevLetter = isAsciiLetter(sentence[i]);
  }
  return 0;
}

int vcMystrlen(std::string_view text) {
  return static_cast<int>(lexor::gbkCharCount(upToZero(text)));
}

int vcTextLength(std::string_view text) { return static_cast<int>(upToZero(text).size()); }

// "ab \r\n" becomes "ab" and returns 2.
int StrongRtrim(std::string& text) {
  std::size_t e = text.size();
  while (e > 0 && (isBlank(text[e - 1]) || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
  text.resize(e);
  return static_cast<int>(e);
}

int Ltrim(std::string& text) {
  std::size_t b = 0;
  while (b < text.size() && isBlank(text[b])) ++b;
  text.erase(0, b);
  return static_cast<int>(text.size());
}

// Example: "ab  \0xyz" with size 8 is cut at the zero byte to "ab  ", then to "ab", and returns 2.
int CStrRtrim(std::string& buffer, std::size_t size) {
  // lexor::gbkCutLength picks the cut; a buffer within `size` is kept whole.
  if (buffer.size() > size) buffer.resize(lexor::gbkCutLength(buffer, size));
  std::size_t z = buffer.find('\0');
  if (z != std::string::npos) buffer.resize(z);
  std::size_t e = buffer.size();
  while (e > 0 && isBlank(buffer[e - 1])) --e;
  buffer.resize(e);
  return static_cast<int>(e);
}

int BreakLine(std::string& text, std::size_t width) {
  // The text is unchanged and its size is returned.
  if (width == 0) return static_cast<int>(text.size());
  std::string out;
  // Room for the text plus one CR for every `width` bytes.
  out.reserve(text.size() + text.size() / width + 1);
  std::size_t lineLen = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = charBytes(text, i);
    const char c = text[i];
    // A CR or LF already in the text is copied as it is, and the next line counts from zero.
    if (c == '\r' || c == '\n') {
      out += c;
      lineLen = 0;
    } else {
      // A double-byte character wider than the whole line still gets a line of its own.
      if (lineLen > 0 && lineLen + n > width) {
        out += '\r';
        lineLen = 0;
      }
      out.append(text, i, n);
      lineLen += n;
    }
    i += n;
  }
  text = std::move(out);
  return static_cast<int>(text.size());
}

}  // namespace ktcomm
