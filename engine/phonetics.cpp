#include "engine/phonetics.h"

#include <QList>
#include <array>

namespace corvex {

namespace {

// The print face turns exactly these screen codes into its own letters, so
// they are the ones that carry IPA symbols; ':' and ',' keep their places
// in both faces and carry the length and secondary stress marks.
constexpr std::array<PhoneticCode, 14> kCodes{{
    {'\'', U'\u02C8', "primary stress"},
    {',', U'\u02CC', "secondary stress"},
    {'/', U'\u025B', "open e (air)"},
    {'0', U'\u0254', "open o (pot, thought)"},
    {'1', U'\u0251', "open back a (father)"},
    {'2', U'\u0259', "schwa (ago, bird)"},
    {'3', U'\u028C', "wedge (cup)"},
    {'4', U'\u00F0', "eth (the)"},
    {'5', U'\u03B8', "theta (thin)"},
    {'6', U'\u0283', "esh (shoe)"},
    {'7', U'\u0292', "ezh (measure)"},
    {'8', U'\u014B', "eng (sing)"},
    {'9', U'\u00E6', "ash (apple)"},
    {':', U'\u02D0', "length mark"},
}};

char32_t ipaForCode(unsigned char c) {
  for (const auto& e : kCodes)
    if (static_cast<unsigned char>(e.code) == c) return e.ipa;
  return 0;
}

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Source spelling -> codes. Several code points stand for one sound in the
// sources; the record keeps the classic notation (short i and u, one open o,
// schwa with a length mark for the long central vowel).
const char* codesForIpa(char32_t c) {
  switch (c) {
    case U'\u02C8': case U'\'': case U'\u2019': case U'\u2032': case U'\u00B4':
      return "'";
    case U'\u02CC': case U'\u02CF': case U',':
      return ",";
    case U'\u02D0': case U':': case U'\uFF1A':
      return ":";
    case U'\u025B': case U'\u03B5':
      return "/";
    case U'\u0254': case U'\u0252':
      return "0";
    case U'\u0251':
      return "1";
    case U'\u0259': case U'\u04D9': case U'\u025A': case U'\u025C': case U'\u1D4A':
      return "2";
    case U'\u025D':  // stressed r-coloured vowel: the long central vowel
      return "2:";
    case U'\u028C': case U'\u0250':
      return "3";
    case U'\u00F0':
      return "4";
    case U'\u03B8':
      return "5";
    case U'\u0283':
      return "6";
    case U'\u0292':
      return "7";
    case U'\u014B':
      return "8";
    case U'\u00E6':
      return "9";
    case U'\u02A4':
      return "d7";
    case U'\u02A7':
      return "t6";
    case U'\u026A':
      return "i";
    case U'\u028A':
      return "u";
    case U'\u0261':
      return "g";
    case U'\u0279':
      return "r";
    default:
      return nullptr;
  }
}

bool passesThrough(char32_t c) {
  return isAsciiLetter(c) || c == U' ' || c == U'-' || c == U'(' || c == U')' || c == U'.';
}

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u3000'; }

}  // namespace

std::span<const PhoneticCode> phoneticCodeTable() { return kCodes; }

QString codesToIpa(std::string_view codes) {
  QString out;
  out.reserve(static_cast<qsizetype>(codes.size()));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto c = static_cast<unsigned char>(codes[i]);
    if (c == ',') {
      const bool separator = i + 1 == codes.size() || codes[i + 1] == ' ';
      out += separator ? QChar(u',') : QChar(u'\u02CC');
      continue;
    }
    if (char32_t ipa = ipaForCode(c)) {
      out += QChar(static_cast<char16_t>(ipa));  // every IPA symbol of the table is in the BMP
      continue;
    }
    if (c < 0x20 || c >= 0x7F)
      out += QChar(QChar::ReplacementCharacter);
    else
      out += QChar(static_cast<char16_t>(c));
  }
  return out;
}

std::string ipaToCodes(QStringView ipa, int* unmapped) {
  // Decomposed form: a diacritic (nasal tilde, syllabic mark) becomes a
  // separate mark that is counted, the letter under it is kept.
  const QList<uint> chars = ipa.toString().normalized(QString::NormalizationForm_D).toUcs4();
  qsizetype begin = 0, end = chars.size();
  while (begin < end && isBlank(chars[begin])) ++begin;
  while (end > begin && isBlank(chars[end - 1])) --end;
  if (end - begin >= 2) {
    const char32_t first = chars[begin], last = chars[end - 1];
    if ((first == U'/' && last == U'/') || (first == U'[' && last == U']')) {
      ++begin;
      --end;
    }
  }

  std::string out;
  int missed = 0;
  for (qsizetype i = begin; i < end; ++i) {
    const char32_t c = chars[i];
    if (isBlank(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    if (passesThrough(c)) {
      out += static_cast<char>(c);
      continue;
    }
    const char* codes = codesForIpa(c);
    if (!codes) {
      ++missed;
      continue;
    }
    for (const char* p = codes; *p; ++p) {
      // "ɝː" and "ː:" must not give a doubled length mark.
      if (*p == ':' && !out.empty() && out.back() == ':') continue;
      out += *p;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (unmapped) *unmapped += missed;
  return out;
}

}  // namespace corvex
