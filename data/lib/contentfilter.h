#pragma once
// The one content filter of the shipped data. The data is read by school
// pupils: obscenities and slurs stay out of the word books, related words,
// examples and phrases, and sexual-act and insult senses stay out of book
// records. Its lists: the English list of the npm package `naughty-words`
// (CC-BY-4.0, installed into the build folder beside the word source), a
// short list of our own for what that list misses, WordNet's usage and gloss
// markers (applied where the synsets are read), and a short list of our own
// of Chinese sense terms.
#include <string>
#include <string_view>
#include <unordered_set>

namespace databuild {

class ContentFilter {
 public:
  ContentFilter();  // our own lists only (tests and builds without the package)

  // Adds the maintained list: one entry a line, UTF-8; entries of several
  // words block that phrase. False with `error` set when the file cannot be read.
  bool addListFile(const std::string& path, std::string* error);

  // A single word (headword, related word): blocked when it, folded to lower
  // case, is on a list.
  bool blockedWord(std::string_view word) const;
  // An English text (example, phrase, gloss): blocked when any word of it, or
  // any listed phrase of several words, is blocked.
  bool blockedText(std::string_view text) const;
  // A Chinese sense line (UTF-8): blocked when it holds a sexual-act or insult term.
  bool blockedSense(std::string_view senseUtf8) const;

 private:
  std::unordered_set<std::string> m_words;
  std::unordered_set<std::string> m_phrases;  // several words, single-spaced, lower case
};

}  // namespace databuild
