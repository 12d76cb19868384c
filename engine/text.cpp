// Word text getters on book records, and the pure text helpers of the family.
#include "engine/booklib.h"
#include "engine/state.h"
#include "engine/textlib.h"
#include "engine/vcapi/vc_text_get.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace corvex {
namespace {

// Reads a word's fields from book records and reshapes GBK text for display and games. Each getter
// clears its output and reads a record of a fixed byte span through bookRecord, returning -1 when
// no record parses; on success it copies one field and returns a length whose convention differs
// by getter. The helpers step through text with charLen, so a lead byte and its trail byte are
// never split or tested apart.
bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Byte length of the character starting at i (a pair, unless it is cut off).
std::size_t charLen(std::string_view s, std::size_t i) {
  // A lead byte at the very end has no trail byte, so it counts as one byte and loops never step
  // past the end.
  return (lexor::isGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

std::optional<booklib::BookRecord> bookRecord(std::int32_t position, std::size_t span) {
  auto raw = booklib::readRecord(position, span);
  if (!raw) return std::nullopt;
  return booklib::parseRecord(*raw);
}

int lengthPlusOne(const std::string& s) { return static_cast<int>(s.size()) + 1; }

}  // namespace

// ---- book getters ----------------------------------------------------------------------
int vcGetEnglishWordFromBook(std::int32_t position, std::string& word) {
  word.clear();
  auto rec = bookRecord(position, booklib::kWordSpan);
  if (!rec) return -1;
  word = rec->word;
  return static_cast<int>(word.size());
}

int vcGetGameEnglishWord(std::int32_t position, std::string& word) {
  word.clear();
  auto rec = bookRecord(position, booklib::kWordSpan);
  if (!rec) return -1;
  word = rec->word;
  // Counts one more than vcGetEnglishWordFromBook: "cat" gives 4.
  return lengthPlusOne(word);
}

int vcGetPronFromBook(std::int32_t position, std::string& pron) {
  pron.clear();
  auto rec = bookRecord(position, booklib::kPronSpan);
  if (!rec) return -1;
  pron = rec->pron;
  // An empty pronunciation returns 0, not 1, so it can be told from a one-byte pronunciation.
  return pron.empty() ? 0 : lengthPlusOne(pron);
}

int vcGetExplainFromBook(std::int32_t position, std::string& meaning) {
  meaning.clear();
  auto rec = bookRecord(position, booklib::kGetterSpan);
  if (!rec) return -1;
  meaning = rec->meaning;
  return lengthPlusOne(meaning);
}

int vcGetGameWordMean(std::int32_t position, std::string& meaning) {
  meaning.clear();
  auto rec = bookRecord(position, booklib::kGetterSpan);
  if (!rec) return -1;
  // The grade text goes in front of the meaning, so a graded record's mark is part of the result.
  meaning = rec->grade + rec->meaning;
  return lengthPlusOne(meaning);
}

int vcGetWordTypeFromBook(std::int32_t position) {
  auto rec = bookRecord(position, 190);
  // Only the meaning's first byte decides: 'n' gives 0, 'v' 1, 'a' 2. A missing record, a grade,
  // an empty meaning or any other first byte gives 3.
  if (!rec || !rec->grade.empty() || rec->meaning.empty()) return 3;
  switch (rec->meaning[0]) {
    case 'n': case 'N': return 0;
    case 'v': case 'V': return 1;
    case 'a': case 'A': return 2;
    default: return 3;
  }
}

int vcStringLenInBytes(std::string_view text) {
  // With no zero byte, find returns npos and min keeps the whole size.
  return static_cast<int>(std::min(text.size(), text.find('\0')));
}

int vcFindEnglishMean(std::string_view meaning, std::vector<std::pair<int, int>>& pairs) {
  pairs.clear();
  // Glosses after the sample ("(例)") or memory-aid ("(记)") marker belong to those sections.
  std::size_t end = std::min({meaning.size(), meaning.find("(\xC0\xFD)"), meaning.find("(\xBC\xC7)")});
  std::string_view text = meaning.substr(0, end);
  std::size_t open = std::string_view::npos;
  int openChar = 0, chars = 0;
  bool plain = true;
  // chars counts characters, not bytes, so the pairs hold character indexes of '(' and ')'.
  for (std::size_t i = 0; i < text.size(); ++chars) {
    std::size_t n = charLen(text, i);
    if (n == 1 && text[i] == '(') {
      open = i;
      openChar = chars;
      // A later '(' replaces an unclosed earlier one, so only the innermost parenthesis is
      // measured.
      plain = true;
    } else if (n == 1 && text[i] == ')' && open != std::string_view::npos) {
      // A pair is kept only when no high byte lies inside and ')' is more than five bytes after
      // '(': "(a b c)" is kept, "(ab)" is not.
      if (plain && i - open > 5) pairs.emplace_back(openChar, chars);
      open = std::string_view::npos;
    } else if (isHigh(text[i])) {
      plain = false;
    }
    i += n;
  }
  return static_cast<int>(pairs.size());
}

char vcExtractLetters(std::string_view word, std::string& blanked) {
  blanked = lexor::gbkToLowerAscii(word);
  std::vector<std::size_t> letters;
  // Only character starts are tested, so a trail byte in 'a'..'z' is never picked.
  for (std::size_t i = 0; i < blanked.size(); i += charLen(blanked, i))
    if (blanked[i] >= 'a' && blanked[i] <= 'z') letters.push_back(i);
  if (letters.empty()) return 0;  // drawing places at random would never end
  lexor::IRandom& random = lexor::rng();
  // Seeded from the current second, so calls within the same second blank the same place.
  random.seed(static_cast<std::uint32_t>(lexor::clock().now().toSecsSinceEpoch()));
  // Places are drawn over the whole word until one holds a letter.
  std::size_t place;
  do {
    place = random.below(static_cast<std::uint32_t>(blanked.size()));
  } while (std::find(letters.begin(), letters.end(), place) == letters.end());
  blanked[place] = ' ';
  // The byte comes from the original word, so the returned letter keeps its case while blanked is
  // lowercase.
  return word[place];
}

// ---- text helpers -------------------------------------------------------------------------
std::string ConvertPronForPrint(std::string_view pron) {
  std::string out;
  out.reserve(pron.size() + 1);
  // Works byte by byte without GBK stepping, so a trail byte equal to one of these characters is
  // replaced too.
  for (char c : pron) {
    switch (c) {
      case '\'': out += '5'; break;
      case '/': out += 'Z'; break;
      case '0': out += 'R'; break;
      case '1': out += 'B'; break;
      case '2': out += 'E'; break;
      case '3': out += 'Q'; break;
      case '4': out += 'W'; break;
      case '5': out += 'T'; break;
      case '6': out += 'F'; break;
      case '7': out += 'V'; break;
      case '8': out += 'N'; break;
      case '9': out += 'A'; break;
      case '[': out += "/ "; break;
      case ']': out += '/'; break;
      default: out += c;
    }
  }
  return out;
}

std::string printedPron(std::string_view pron) {
  std::string conv = ConvertPronForPrint(pron);
  if (conv.empty()) return {};
  if (conv.size() == 1) return "/ /";
  // Drops the first and last converted characters and frames the rest: "[ab]" converts to "/ ab/"
  // and prints as "/  ab/".
  return "/ " + conv.substr(1, conv.size() - 2) + "/";
}

std::string CutGameMeaning(std::string_view meaning) {
  // With no high byte the meaning is kept whole, commas and all.
  if (std::none_of(meaning.begin(), meaning.end(), isHigh)) return std::string(meaning);
  for (std::size_t i = 0; i < meaning.size(); i += charLen(meaning, i)) {
    if (i == 0) continue;
    std::string_view c = meaning.substr(i, charLen(meaning, i));
    // The separator found first is excluded, and one at position 0 is skipped, so the cut is never
    // empty.
    if (c == "," || c == ";" || c == "\xA3\xBB" || c == "\xA3\xAC") return std::string(meaning.substr(0, i));
  }
  return std::string(meaning);
}

std::string upperAscii(std::string_view text) { return lexor::gbkToUpperAscii(text); }

std::string spaceBeforeChinese(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  bool afterLatin = false;  // the character before was single-byte and not a blank
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = charLen(text, i);
    // A blank goes only between a non-blank single-byte character and a high byte; text that
    // already has a blank there is left as it is.
    if (isHigh(text[i]) && afterLatin) out += ' ';
    out.append(text.substr(i, n));
    afterLatin = n == 1 && !isHigh(text[i]) && text[i] != ' ';
    i += n;
  }
  return out;
}

std::string removeGradeMarks(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // The check i + 3 < size keeps the closing brace inside the text: "{12}" at the end is
    // removed, a trailing "{12" is copied.
    if (i + 3 < text.size() && text[i] == '{' && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 2])) && text[i + 3] == '}') {
      i += 4;
      continue;
    }
    std::size_t n = charLen(text, i);
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string commentText(std::string_view comment) {
  std::string out;
  for (std::size_t i = 0; i < comment.size();) {
    std::size_t n = charLen(comment, i);
    char c = comment[i];
    // Pairs are copied whole before the ASCII tests, so a trail byte equal to '~', '*' or '\\' is
    // never altered.
    if (n == 2) {
      out.append(comment.substr(i, 2));
    } else if (c == '~' || c == '*') {
      out += ' ';
    } else if (c == '\\') {
      if (i + 1 < comment.size() && comment[i + 1] == '=') {
        out += ' ';
        ++i;
      }
    } else {
      out += c;
    }
    i += n;
  }
  return out;
}

}  // namespace corvex
