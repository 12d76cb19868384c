#pragma once
// The phonetic code table: records keep a pronunciation as single-byte codes
// of the phonetic screen face (ASCII letters stand for themselves, a few
// digits and marks stand for IPA symbols). This is the one place that maps
// those codes to Unicode IPA for drawing, and IPA text from outside sources
// back to codes for the data builder. Pure table code, no engine state.
#include <QString>
#include <QStringView>
#include <span>
#include <string>
#include <string_view>

namespace corvex {

struct PhoneticCode {
  char code;        // byte stored in the record
  char32_t ipa;     // what it stands for
  const char* name; // short description, for the documentation and tests
};

// Every code that does not stand for itself, in code order.
std::span<const PhoneticCode> phoneticCodeTable();

// Codes -> IPA text for drawing. Brackets, letters, blanks and other plain
// ASCII pass through; a ',' followed by a blank or at the end is a list
// separator and stays a comma, otherwise it is the secondary stress mark.
// Bytes that no record should hold (controls, 0x80 and above) become U+FFFD,
// so a damaged record shows as damaged instead of as plausible text.
QString codesToIpa(std::string_view codes);

// IPA text -> codes. Variant spellings of one sound are folded first (the
// Cyrillic schwa, the two open o's, script g, new-style vowel letters, the
// different stress and length marks). One pair of enclosing '/' or '[' ']' is
// removed, blank runs become one blank. Characters with no code are left out
// and their number is added to *unmapped (when given), so the builder can
// report them over a whole source.
std::string ipaToCodes(QStringView ipa, int* unmapped = nullptr);

}  // namespace corvex
