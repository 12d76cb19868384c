#pragma once
// Pronunciations of the word source turned into the codes of the phonetic
// screen face that records and dictionaries hold.
//
// The source writes its phonetic column in several notations (counted over
// the whole column; data/README.md): look-alike code points (the Cyrillic
// schwa, є, the modifier acute for the stress mark), '.' for the secondary
// stress, two variants glued by '.', ',', ';' or a blank, "(?@)" before an
// American variant, '^' for ɡ, j for ʊ (əj, aj), runs of '\' for ə, partial
// forms ("-fitʃə"), optional sounds and notes in parentheses, brackets,
// Chinese labels. One reader turns all of them into one British notation, the
// one most of the source uses and the code table shows (i, u, ɔ, ə for the
// short and central vowels, e for the short e, ɛə for the air vowel, əu, ai,
// au, ɑː); what it cannot read as British goes to the synthesiser.
#include <QString>
#include <QStringView>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

// The source's notations, each counted once per pronunciation that uses it.
enum class Notation {
  CyrillicSchwa,  // ә (U+04D9) for ə
  LookAlike,      // є ε ɵ ˊ ´ ʹ ’, no-break spaces, full-width marks, ĭ ū é, a private-use ɪ
  Caret,          // ^ for ɡ
  Backslashes,    // a run of '\' for ə
  JForU,          // j for ʊ: əj, aj, kj
  DotStress,      // '.' for the secondary stress
  DotVariants,    // '.' between two variants
  CommaVariants,  // ", " (or ",-") between variants
  SemicolonVariants,
  BlankVariants,  // a blank between two stressed variants of one word
  AmericanMarked, // "(?@)" or 美 before an American variant
  Partial,        // a variant that begins or ends with '-'
  Parentheses,    // optional sounds, notes and "()" in parentheses
  Brackets,       // [ ] and / / around or between forms
  Labels,         // Chinese labels (英, 美, 意大利语) and "IPA:"
  StrayBlank,     // blanks inside the one form of a one-word entry
  InnerHyphen,    // '-' inside a form
  DoubledMarks,   // two stress marks together
  OldVowels,      // ou or oʊ for əu, ɑi and ɑu for ai and au, a: for ɑː
  OpenE,          // ɛ for the short e
  AirE,           // eə for the air vowel ɛə
  Count
};
const char* notationName(Notation n);
constexpr int kNotations = static_cast<int>(Notation::Count);

struct PhoneticStats {
  int unmapped = 0;  // symbols the code table has no code for (left out)
  int entries = 0;   // pronunciations with at least one such symbol
  int fromSynthesiser = 0;  // pronunciations taken from the synthesiser (the source has none or one it cannot read)
  int sourcePhonetics = 0;  // source pronunciations read
  std::array<int, kNotations> notations{};  // source pronunciations that use each notation
  std::map<std::string, int> refused;       // source readings not taken, by phoneticFault kind
  std::map<std::string, int> shownFaults;   // pronunciations given with a fault all the same, by kind
  std::map<std::string, int> changed;       // source readings shown changed, by reason
  std::map<std::string, std::vector<std::string>> changedExamples;  // a few words of each reason
  int farKept = 0;  // source readings more than two sounds from the voice's, kept

  void add(const PhoneticStats& other);
  void noteChange(const std::string& reason, QStringView word);
};

// The stats as the build's summary prints them, a line each for the
// notations met, the readings not taken and the pronunciations given.
QString phoneticSummary(const QString& what, const PhoneticStats& stats);

// The synthesiser's IPA written the way learners' dictionaries write it: the
// stress mark before its syllable rather than before the vowel (the
// consonants before the vowel that can begin an English syllable go with it),
// the reduced vowels ɐ and ᵻ as ə and i, and the short a of the British voice
// as æ (a stays in the diphthongs ai and au).
QString dictionaryIpa(QStringView synthesiserIpa);

// IPA in the one notation of the records: look-alikes folded (ә, ɒ, ɪ, ʊ, ɜ,
// ɡ, ɹ, the stress and length marks), the source's j for ʊ, ou for əu, ɑi and
// ɑu for ai and au, a: for ɑː, ɛ for the short e as e, eə as ɛə, a lone a as æ.
QString recordIpa(QStringView ipa);

// How far apart two pronunciations in the records' notation are: the edit
// distance of their sounds (stress marks and blanks left out), two more when
// both mark the primary stress and on different syllables.
int pronunciationDistance(QStringView a, QStringView b);

// The source's pronunciation of `word` in the records' notation, without the
// source's marks: one variant, the first that is British and whole (not
// marked American, no r-coloured vowel, not partial) and, when the
// synthesiser's British pronunciation is given, within one sound of the
// variant nearest to it (bath: bɑːθ, not bæθ; live: liv, the source's first,
// beside laiv; august: ˈɔːgəst, the month the voice says, not ɔːˈgʌst); an
// American æ of the BATH words (before f, θ, s, ð, mp, or n and a consonant) taken
// as ɑː where the voice says ɑː in that syllable (footpath ˈfutpɑːθ). Empty
// when no variant can stand alone. The notations met are
// counted into *stats when given.
QString readPhonetic(QStringView source, QStringView word, QStringView britishIpa = {},
                     PhoneticStats* stats = nullptr);

// An entry's phonetic that this suite wrote (text/pronunciations.txt), in the
// records' notation, carries this mark before it: entryCodes takes it as it
// stands, neither the voice's reading nor the British vowel rules weigh on it
// (gymnast ˈdʒimnæst, which the voice says with ɑː; Nazism ˈnɑːtsizəm).
inline constexpr char kWrittenPhonetic = '=';

// The codes of an entry's pronunciation: the one written here (after
// kWrittenPhonetic) as it stands; else the source's when phoneticFault finds
// nothing in it (and, where it differs from the British voice's, its
// consonants fit the spelling or the voice's do not, and for a capitalised
// word it is not nearer the lower-case word's reading); else the
// synthesiser's British one (rewritten as above) when there is one and it
// has no fault; else the source's all the same, if any.
// `otherCaseIpa`: for a capitalised word, the synthesiser's reading of its
// lower-case spelling (Polish: polish's), empty when none.
// A word of one syllable loses its stress mark (screened skriːnd); one of
// more without a mark has it on its first (hour ˈauə); of two primary
// stresses in one word, the first becomes secondary (well-known).
std::string entryCodes(std::string_view sourceUtf8, std::string_view word, std::string_view synthesiserIpa,
                       PhoneticStats& stats, std::string_view otherCaseIpa = {});

// The syllables of a pronunciation in the records' notation: its vowels, a
// long vowel or a diphthong counted once (a diphthong and a schwa twice:
// fire ˈfaiə), and a syllabic l, n or m: one after a consonant other than
// these, with no vowel after it (ˈteibl, ˈsevnθ).
int syllableCount(QStringView ipa);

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
// "stress" (a stress mark with no vowel after it in its syllable: "lɔˈ"),
// "ɛ" (ɛ for the short e, which the rest write e), "eə" (the air vowel, which
// the rest write ɛə), "r" (an r before no vowel, j or w: an American form) and
// "no stress" (two or more syllables and no primary stress mark).
// The data build takes a pronunciation only when this finds nothing, and its
// check counts these kinds over every word of every book.
std::string_view phoneticFault(QStringView shownIpa, std::string_view word);

}  // namespace databuild
