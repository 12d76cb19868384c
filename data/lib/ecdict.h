#pragma once
// The English-Chinese word source: one entry per row of its CSV file, found by
// the column names of the header line so that a change of column order in a
// later release of the source does not shift fields.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace databuild {

struct Entry {
  std::string word;         // UTF-8, as in the source
  std::string phonetic;     // the source's phonetic text (IPA and look-alikes)
  std::string definition;   // English explanations, one per line
  std::string translation;  // Chinese meanings, one part of speech per line
  std::string exchange;     // inflections: "p:went/d:gone/..."
  std::string tags;         // blank-separated: "cet4 cet6 ky toefl ielts ..."
  int frq = 0;              // frequency rank in a contemporary corpus, 0 = none
  int bnc = 0;              // frequency rank in the British National Corpus, 0 = none
  int collins = 0;
  int oxford = 0;

  bool hasTag(std::string_view tag) const;
  bool isPhrase() const { return word.find(' ') != std::string::npos; }
};

struct Source {
  std::vector<Entry> entries;
  // Word (exactly as written) -> entry number.
  std::unordered_map<std::string, int> byWord;
  long badRows = 0;  // rows whose field count did not match the header

  // Letter-case-folded word -> entry number (the best-known spelling wins).
  std::unordered_map<std::string, int> byFolded;

  // Exact spelling first, then any spelling that differs only in letter case.
  const Entry* find(std::string_view word) const;
  int findIndex(std::string_view word) const;
  void index();
};

// Reads the CSV file. Needs at least the columns word, phonetic, translation;
// the others are taken when present. False with a message when the file
// cannot be read or lacks those columns.
bool loadSource(const QString& path, Source& out, QString* error);
// The same from text in memory.
bool loadSourceText(std::string_view text, Source& out, QString* error);

}  // namespace databuild
