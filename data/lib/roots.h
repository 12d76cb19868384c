#pragma once
// The root book and the category book: lists written for this suite (roots,
// prefixes and suffixes with their meanings; categories with their words),
// resolved against the word source into a book order and root records.
#include "data/lib/ecdict.h"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

enum class RootKind { Prefix, Root, Suffix, Category };

// One line of a list, as written (UTF-8).
struct RootLine {
  RootKind kind = RootKind::Root;
  std::string root;                // "act", "re-", "-able", or a category name
  std::string meaning;             // Chinese meaning, or the category's English name
  std::vector<std::string> words;  // example words in order
  int line = 0;                    // line in the list file
};

// Reads a root list ("前缀|词根|后缀<TAB>root<TAB>meaning<TAB>words") or a category
// list ("category<TAB>English name<TAB>words"). Lines starting with '#' and
// empty lines are skipped. False with a message naming the line on a
// malformed line, a text that does not fit a root record's 19 bytes, or a
// line without words.
bool parseRootList(std::string_view text, std::vector<RootLine>& out, QString* error);
bool parseCategoryList(std::string_view text, std::vector<RootLine>& out, QString* error);

// A root resolved against the source: its words (entry numbers) stand at
// places first .. first + count - 1 of its book.
struct PlannedRoot {
  RootLine line;
  std::vector<int> entries;
  std::vector<std::string> spellings;  // the words as the book shows them, beside `entries`
  int first = 0;
  int count = 0;
};

struct RootPlan {
  std::vector<PlannedRoot> roots;      // in list order
  std::vector<int> bookEntries;        // the book's words in order
  std::vector<std::string> bookSpellings;  // as the book shows them, beside `bookEntries`
  std::vector<std::string> missing;    // words of the lists the source lacks
};

// Looks every word up (letter case ignored when the exact spelling is
// absent: a list that capitalises a name the source writes in lower case,
// "March" for "march", keeps its capital in the book); words that are missing or cannot stand in a record are left out
// and listed in `missing`. A root keeps its place even when it is left with
// no words, so that its record still shows in the list.
RootPlan planRoots(const Source& src, const std::vector<RootLine>& lines);

}  // namespace databuild
