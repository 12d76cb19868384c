#pragma once
// The example pairs written for this suite (text/examples.txt): an English
// sentence and its Chinese translation, which the word dictionary shows first
// among a word's examples, so that the cloze drill's hint is the translation.
#include "data/lib/contentfilter.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace databuild {

// One line: word<TAB>pos<TAB>English sentence<TAB>Chinese translation.
struct ExamplePair {
  int line = 0;  // 1-based line of the file
  std::string word, pos, english, chinese;  // UTF-8
};

struct ExamplePairs {
  std::vector<ExamplePair> pairs;
  // Folded word -> its pairs (indices into pairs) in file order.
  std::unordered_map<std::string, std::vector<std::size_t>> byWord;
};

// Reads the file (UTF-8); lines that are not four fields go to `faults` as
// "line N: why" and are left out.
ExamplePairs parseExamplePairs(std::string_view utf8, std::vector<std::string>* faults);

inline constexpr int kPairMinWords = 5;
inline constexpr int kPairMaxWords = 16;

// What is wrong with a pair, empty when nothing: a part of speech the table
// does not know, a character the record format uses, an English sentence
// that is not plain text, has fewer than kPairMinWords or more than
// kPairMaxWords words, does not start with a capital letter or end with
// ".", "?" or "!", in which the engine's cloze finds no form of the word, that
// the content filter blocks or that touches a topic kept out of school books;
// a translation that is missing, holds no Chinese, does not end with "。",
// "？" or "！", or that code page 936 cannot write.
std::string pairFault(const ExamplePair& pair, const ContentFilter& filter);

// The school books (中考, 高考, 四级, 六级: 12b0, 12b1, 1b0, 1b1), whose words
// have a written pair each and whose examples keep out what school books keep out.
bool schoolBook(std::string_view id);

// A word of a topic that school books keep out (violence, weapons, drink,
// drugs, cigarettes, gambling), whole words, letter case ignored.
bool keptOutTopic(std::string_view english);

// The sentence without the pair's own word and its forms: a written pair of
// "beer" or "stab" may well name its word; what the filter and the topic list
// judge is what the sentence says around it.
std::string withoutOwnWord(std::string_view english, std::string_view word);

// A sentence of the lexical database as a book prints one: the first letter
// a capital, a final stop added where it has no closing mark.
std::string shapedSentence(std::string_view sentence);

}  // namespace databuild
