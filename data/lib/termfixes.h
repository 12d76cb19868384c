#pragma once
// Terms of the source's Chinese lines that are wrong in themselves (a
// misspelt character: cloak's 斗蓬 for 斗篷; a garbled term: play's 传摇曳; a
// sense a pupil must not be given: doll's 无头脑的美丽女人), mended in the
// source's translations before any text is made of them, so that book
// records, the dictionaries and the meaning library all show the mend. The
// table text/terms.txt is this suite's own, one row a line, TAB-separated:
//   word  wrong  right
// `right` replaces every occurrence of `wrong` in the word's translation
// (使披斗蓬 becomes 使披斗篷), or, where it holds `wrong` (槌 becomes 小木槌),
// every meaning that is `wrong` as a whole; "-" drops every meaning that is
// `wrong` as a whole, and a line left without meanings.
// A right term may add a label the source left out (goddamn: 〈粗〉该死的).
// Also here: WordNet's senses of prostitution, shown as the Chinese ones are.
#include "data/lib/ecdict.h"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

struct WordNet;
struct SenseTable;

struct TermRow {
  int line = 0;       // 1-based line of the file
  std::string word;   // the source's spelling
  std::string wrong;  // UTF-8
  std::string right;  // UTF-8; empty: the meaning is dropped
};

struct TermTable {
  std::vector<TermRow> rows;
};

// Reads the table (UTF-8). Lines of the wrong shape (not 3 fields, an empty
// field, a right term equal to the wrong one, the same word and wrong term
// twice) go to `faults` as "line N: why" and are left out.
TermTable parseTermTable(std::string_view utf8, std::vector<std::string>* faults);

// The faults of the rows against the source, "line N word: why": a word the
// source lacks, a wrong term its translation does not hold (as a whole
// meaning for a row that drops it), a right term code page 936 cannot write,
// rows that leave a word no meaning (where the main-sense table gives it no
// lead). With that table: a row that drops a term the word's lead names and
// changes nothing else, since the lead puts the term back.
std::vector<std::string> termTableFaults(const TermTable& table, const Source& src,
                                         const SenseTable* senses = nullptr);

// A translation with the rows of its word applied.
std::string mendedTranslation(std::string_view translationUtf8, const std::vector<const TermRow*>& rows);

// Applies every row to the source's entries.
void applyTermTable(const TermTable& table, Source& src);

// Reads `file` (a missing file is an empty table), checks it against the
// source and applies it. False with the count and
// the first faults when a row breaks a rule.
bool mendSourceTerms(const QString& file, Source& src, QString* error, const SenseTable* senses = nullptr);

// WordNet's senses of prostitution (a gloss that names it: john's "a
// prostitute's customer") are shown, like the Chinese terms, only as a word's
// first sense: beside another first sense (john the toilet) they are hidden.
// A definition that names prostitution only as one of a list (racket's
// "extortion or fraud or drug peddling or prostitution") is not one of them.
bool prostitutionGloss(std::string_view gloss);
void hideProstitutionSenses(WordNet& net);

}  // namespace databuild
