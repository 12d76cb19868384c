#pragma once
// Pronunciations of the word source turned into the codes of the phonetic
// screen face that records and dictionaries hold.
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace databuild {

struct PhoneticStats {
  int unmapped = 0;  // symbols the code table has no code for (left out)
  int entries = 0;   // pronunciations with at least one such symbol
  int fromSynthesiser = 0;  // pronunciations the source lacks, taken from the synthesiser
};

// The synthesiser's IPA written the way learners' dictionaries write it: the
// stress mark before its syllable rather than before the vowel (the
// consonants before the vowel that can begin an English syllable go with it),
// the reduced vowels ɐ and ᵻ as ə and i, and the short a of the British voice
// as æ (a stays in the diphthongs ai and au).
QString dictionaryIpa(QStringView synthesiserIpa);

// The codes of an entry's pronunciation; when the source gives none, those of
// the synthesiser's IPA (empty when there is none either).
std::string entryCodes(std::string_view sourceUtf8, std::string_view synthesiserIpa, PhoneticStats& stats);

// The source also writes a few sounds with look-alike characters that the
// code table's own folding does not know (the Cyrillic ie for the open e, the
// modifier acute for the stress mark, no-break spaces); those are folded here
// first, the rest goes through the engine's table.
std::string phoneticCodes(std::string_view sourceUtf8, PhoneticStats& stats);

}  // namespace databuild
