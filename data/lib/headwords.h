#pragma once
// The one rule for the headwords of the word books: a word a learner looks up,
// written as a teacher writes it. The source mixes single words with phrases,
// abbreviations, misspellings, names and inflected forms, and it merges
// spellings that differ in letter case ("may" holds the month, "CORE" the
// common word), so the tags alone do not make a headword.
#include "data/lib/ecdict.h"

#include <QString>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace databuild {

struct WordNet;

// Why an entry is no headword of a word book.
enum class HeadwordFault {
  None,
  MultiWord,     // several words: a phrase (it stays in the phrase dictionary)
  Abbreviation,  // written with dots ("B.C.", "i.e.")
  NotAWord,      // misspellings, run-together words, names, clitics ("reservior", "uptodate", "cance", "n't")
  Inflection,    // an inflected form whose lemma stands in the same book ("accidents" beside "accident")
  AllCapitals,   // an abbreviation in capitals that is no common word and carries no school tag ("PM")
  Blocked,       // an obscenity or slur (the content filter)
  Duplicate,     // the same word as an earlier one once its letter case is mended
};
inline constexpr int kHeadwordFaults = 8;
const char* headwordFaultName(HeadwordFault f);

// What the rule knows of the lexical database, kept small so that the check
// of the built data can use it after the database itself is gone.
struct HeadwordLexicon {
  bool loaded = false;                       // false: no lexical database, its tests are skipped
  std::unordered_set<std::string> lemmas;    // lower case, blanks between words
  // Folded word -> its spelling where the word's main sense (the most tagged
  // sense of its most tagged part of speech) is a name of time that is
  // written with a capital: a month, a day of the week, a holiday ("may" -> "May").
  std::unordered_map<std::string, std::string> capitalised;
  // Source words in capitals that head a sense of the database in lower
  // case ("CORE" -> "core"; not "TV", "PM", nor the unit "CM").
  std::unordered_map<std::string, std::string> lowered;
};

// The words of each noun.time synset (lexicographer file 28) of data.noun.
using TimeSynsets = std::vector<std::vector<std::string>>;

// The lexicon from a loaded database, its time synsets and the source (for
// the words in capitals).
HeadwordLexicon headwordLexicon(const WordNet& net, const TimeSynsets& time, const Source& src);
// The time synsets of a database folder; empty when data.noun cannot be read.
TimeSynsets wordNetTimeSynsets(const QString& folder);
TimeSynsets timeSynsetsOfDataNoun(std::string_view dataNoun);

struct HeadwordRules {
  const HeadwordLexicon* lexicon = nullptr;  // null: only the source's own marks count
  std::function<bool(std::string_view)> blocked;  // the content filter's word test; empty: none
  // The translation the books show for an entry (its main sense leading);
  // empty: the source's. A form is judged by the meaning a learner reads:
  // "ruins" led by 废墟 is ruin's plural, whatever misprint the source put first.
  std::function<std::string(const Entry&)> shown;
  // The spelling that leads where two spellings differ only in letter case
  // (the spelling table: may, not May), empty when the word has none; empty: no table.
  std::function<std::string(std::string_view)> leadSpelling;
};

// How a word is written in a book: as the spelling table leads where it has
// the word; else a month or day with its capital, a common word in capitals
// ("CORE", "FAX") in lower case; otherwise as the source has it.
std::string headwordSpelling(std::string_view word, const HeadwordRules& rules);

// The fault of an entry as a headword, `bookWords` the folded spellings of the
// book it stands in (for the inflections); None when it is a headword.
HeadwordFault headwordFault(const Source& src, const Entry& e, const std::unordered_set<std::string>& bookWords,
                            const HeadwordRules& rules);

struct HeadwordCounts {
  std::array<long, kHeadwordFaults> left{};   // by fault
  std::array<std::vector<std::string>, kHeadwordFaults> examples;  // a few of each
  long respelled = 0;                          // written with another letter case
  std::vector<std::string> respelledExamples;
};

struct Headwords {
  std::vector<int> entries;
  std::vector<std::string> spellings;  // as the book writes them
};

// The headwords of a word book from the entries its selection gives, in that order.
Headwords wordBookHeadwords(const Source& src, const std::vector<int>& entries, const HeadwordRules& rules,
                            HeadwordCounts* counts = nullptr);

}  // namespace databuild
