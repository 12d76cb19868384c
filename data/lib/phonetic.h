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

// Why a pronunciation as a record shows it (the IPA decoded from the
// record's codes by the engine's table) is not one a learner can copy, or
// empty when it is: "none" (no pronunciation), "dot" (the source's '.' for
// the secondary stress or between variants), "parentheses" (optional sounds,
// "()"), "partial" (a form that begins or ends with '-'), "variants" (two
// forms: a list comma, ';', or a blank where the word has none), "əj" (the
// source's j for ʊ: a j before no vowel), "lost ɡ" (the word begins or ends
// with a sounded g and the pronunciation does not: the source's '^' dropped),
// "symbol" (a letter or mark outside the British alphabet of the code table:
// o, c, x, y, capitals, a outside ai and au, ɑ without its length mark, ...),
// "ɛ" (ɛ for the short e, which the rest write e), "eə" (the air vowel, which
// the rest write ɛə), "r" (an r before no vowel: an American form) and
// "no stress" (two or more syllables and no primary stress mark).
// The data build takes a pronunciation only when this finds nothing, and its
// check counts these kinds over every word of every book.
std::string_view phoneticFault(QStringView shownIpa, std::string_view word);

// The source also writes a few sounds with look-alike characters that the
// code table's own folding does not know (the Cyrillic ie for the open e, the
// modifier acute for the stress mark, no-break spaces); those are folded here
// first, the rest goes through the engine's table.
std::string phoneticCodes(std::string_view sourceUtf8, PhoneticStats& stats);

}  // namespace databuild
