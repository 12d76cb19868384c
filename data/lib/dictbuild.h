#pragma once
// The word dictionary and the phrase dictionary made from the word source.
#include "common/dictionary.h"
#include "data/lib/ecdict.h"
#include "data/lib/meaning.h"
#include "data/lib/phonetic.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace databuild {

inline constexpr std::size_t kPhrasesPerWord = 30;

struct DictStats {
  int skippedHeadwords = 0;  // entries whose headword the dictionary cannot hold
};

// Words counted as everyday English: tagged by an examination list or ranked
// among the 20,000 most frequent. Phrases are taken only when all their
// words are of this kind (letter case folded).
std::unordered_set<std::string> commonWords(const Source& src);

// The phrases worth listing: lower-case, two to four words, all of them common,
// with at least one meaning that is not just a specialist field's term.
std::vector<int> selectPhrases(const Source& src, const std::unordered_set<std::string>& common);

// Word dictionary entries: every single word with a Chinese meaning.
//   词义 the meanings, one part of speech a line; 英释 the English explanations;
//   短语 the phrases that begin with the word, "～" in its place: at most
//      kPhrasesPerWord, the shortest with the most frequent words, alphabetically;
//   变化 the inflections with Chinese labels. Sections without a source stay empty.
// Words the source gives no phonetics for take the synthesiser's (`ipa`, by word).
std::vector<ktcomm::DictEntry> wordEntries(const Source& src, const std::vector<int>& phrases,
                                           const std::unordered_map<std::string, std::string>& ipa, TextStats& text,
                                           PhoneticStats& phon, DictStats& stats);

// Phrase dictionary entries: the selected phrases with their meanings.
std::vector<ktcomm::DictEntry> phraseEntries(const Source& src, const std::vector<int>& phrases, TextStats& text,
                                             DictStats& stats);

}  // namespace databuild
