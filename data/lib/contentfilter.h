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
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
  // A Chinese sense (UTF-8) of prostitution: shown only as the first sense of
  // a word (prostitute 妓女), never beside another first sense (tart, john).
  bool sideSense(std::string_view senseUtf8) const;
  // Whether a record's meaning (UTF-8) shows such a sense other than as its first.
  bool sideSenseBesideFirst(std::string_view meaningUtf8) const;

  // A related word (shown bare, without the sense it came from): blocked as
  // blockedWord, and also when its bare everyday use is an insult or sexual
  // although a book may hold it with a meaning its record shows (retard, hump).
  bool blockedRelatedWord(std::string_view word) const;
  // A definition (a WordNet gloss, an English explanation line): blocked as
  // blockedText, except that the words the examination lists teach although
  // the list names them pass ("being the sex (of plant or animal) that
  // produces gametes" passes; "have sexual intercourse with" does not).
  bool blockedDefinition(std::string_view text) const;
  // A word a list names that passes as a word all the same (ass, cock, sex):
  // its senses that also hold a blocked word (ass among arse and bum) are the
  // ones the list means, and give it nothing (applyContentFilter).
  bool listedButAllowed(std::string_view word) const;

 private:
  void addEntry(std::string_view entry);
  // A lower-case word on a list (whole words only); `inText`: the words
  // allowed only as words count as listed.
  bool listed(const std::string& token, bool inText) const;
  bool blockedTokens(std::string_view text, bool inText) const;

  std::unordered_set<std::string> m_words;
  std::unordered_set<std::string> m_phrases;  // several words, single-spaced, lower case
  std::unordered_set<std::string> m_phraseStarts;  // first words of m_phrases
  std::unordered_map<std::string, bool> m_allowed;  // listed but taught: true = in texts too
  std::unordered_set<std::string> m_notRelated;
  std::vector<std::string> m_senseTerms;  // UTF-8
};

}  // namespace databuild
