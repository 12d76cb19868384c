#pragma once
// The word dictionary and the phrase dictionary made from the word source.
#include "common/dictionary.h"
#include "data/lib/ecdict.h"
#include "data/lib/meaning.h"
#include "data/lib/phonetic.h"
#include "data/lib/wordnet.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace databuild {

inline constexpr std::size_t kPhrasesPerWord = 30;

inline constexpr std::size_t kExamplesPerWord = 6;
inline constexpr std::size_t kRelatedPerKind = 12;
inline constexpr std::size_t kExampleLineBytes = 200;  // longer example sentences are left out

struct DictStats {
  int skippedHeadwords = 0;  // entries whose headword the dictionary cannot hold
  int wordsWithExamples = 0;
  long examples = 0;
  long examplesSkipped = 0;  // not plain ASCII text, or longer than kExampleLineBytes
  long examplesNotSentences = 0;  // fragments and quotation glosses, left out
  int wordsWithRoots = 0;
  int wordsWithRelated = 0;
};

// What the word dictionary takes besides the word source.
struct DictExtras {
  const WordNet* wordnet = nullptr;  // examples and related words; none when null
  // Folded word -> the explanations (GBK) of the roots, prefixes and suffixes it stands under.
  std::unordered_map<std::string, std::vector<std::string>> rootTexts;
  // Filled by wordEntries: the folded words that got examples.
  std::unordered_set<std::string>* withExamples = nullptr;
};

// The inflections of an entry's exchange field ("p:went/d:gone/3:goes"), the
// lemma entries ("0:", "1:") left out.
std::vector<std::string> inflectedForms(std::string_view exchange);

// Whether an example is a sentence a cloze drill can show: at least
// kSentenceWords words, and not a gloss that quotes words ("`extragalactic
// nebula' is a former name for `galaxy'").
inline constexpr int kSentenceWords = 5;
bool exampleSentence(std::string_view example);

// The words of a related-word section ("同义词：a, b" lines, code page 936).
std::vector<std::string> relatedWordsOf(const std::vector<std::string>& section);

// The English explanations with the usual abbreviations for the parts of
// speech ("r." becomes "adv.", "a." and "s." become "adj.").
QString englishText(std::string_view definition);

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
//   变化 the inflections with Chinese labels;
//   例句 up to kExamplesPerWord example sentences (exampleSentence) of the
//      lexical database that contain the word or an inflected form, each followed by the word's
//      Chinese meaning for that part of speech, marked "【词义】" (the
//      database has no translations);
//   词根 the explanations of the roots, prefixes and suffixes the word stands under;
//   相关词 synonyms, antonyms and derivationally related forms that are words
//      of this dictionary, a line per kind. Sections without a source stay empty.
// Words the source gives no phonetics for take the synthesiser's (`ipa`, by word).
std::vector<ktcomm::DictEntry> wordEntries(const Source& src, const std::vector<int>& phrases,
                                           const std::unordered_map<std::string, std::string>& ipa, TextStats& text,
                                           PhoneticStats& phon, DictStats& stats,
                                           const DictExtras& extras = {});

// The check of the built word dictionary: every related word of a book word
// (`bookWords`, folded) that the lexical database marks as vulgar, obscene,
// slang, an ethnic slur or disparaging, as "word: lemma". The build fails
// when there is any.
std::vector<std::string> restrictedRelatedWords(const std::vector<ktcomm::DictEntry>& entries,
                                                const std::unordered_set<std::string>& bookWords, const WordNet& net);

// Phrase dictionary entries: the selected phrases with their meanings.
std::vector<ktcomm::DictEntry> phraseEntries(const Source& src, const std::vector<int>& phrases, TextStats& text,
                                             DictStats& stats);

}  // namespace databuild
