#pragma once
// The lexical database in the format of Debian's wordnet-base
// (/usr/share/wordnet/data.noun, data.verb, data.adj, data.adv): synsets with
// their words, pointers and glosses. The build takes three things from it:
// the example sentences of a word's senses, and its synonyms, antonyms and
// derivationally related forms.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace databuild {

struct WordNetPointer {
  std::string symbol;  // "!" antonym, "+" derivationally related form, ...
  int target = -1;     // synset number in WordNet::synsets, -1 when the target is unknown
  int sourceWord = 0;  // 1-based word of this synset, 0 for a pointer of the whole synset
  int targetWord = 0;  // 1-based word of the target synset, 0 for all of them
};

struct WordNetSynset {
  char pos = 'n';                   // n, v, a, s (adjective satellite), r (adverb)
  std::vector<std::string> words;   // lemmas as written, blanks for underscores, markers like "(a)" removed
  std::vector<WordNetPointer> pointers;
  std::vector<std::string> examples;  // the quoted sentences of the gloss
};

struct WordNet {
  std::vector<WordNetSynset> synsets;
  // Lower-case lemma -> numbers of the synsets that hold it.
  std::unordered_map<std::string, std::vector<int>> byLemma;

  bool empty() const { return synsets.empty(); }

  // While the files are read: synset by part of speech and offset, and the
  // pointers whose targets are still offsets.
  struct Unresolved {
    int synset;
    std::size_t pointer;
    char pos;
    long offset;
  };
  std::unordered_map<std::uint64_t, int> offsets;
  std::vector<Unresolved> unresolved;
};

// Reads one data file's text; `pos` is its part of speech (n, v, a, r). Pointers
// are resolved once every file was read (resolveWordNet). Header lines (those
// starting with blanks) and malformed lines are skipped; *bad counts them.
void parseWordNetData(std::string_view text, char pos, WordNet& out, long* bad = nullptr);
void resolveWordNet(WordNet& net);

// Reads data.noun, data.verb, data.adj and data.adv of a folder. False with a
// message when a file is missing or unreadable.
bool loadWordNet(const QString& folder, WordNet& out, QString* error);

struct WordNetExample {
  char pos = 'n';
  std::string sentence;  // as in the gloss, ASCII
};

// The example sentences of a word's senses that contain the word or one of
// `forms` (inflections) as a whole word, letter case ignored; each sentence
// once, in the order of the senses.
std::vector<WordNetExample> wordNetExamples(const WordNet& net, std::string_view word,
                                            const std::vector<std::string>& forms);

struct WordNetRelations {
  std::vector<std::string> synonyms, antonyms, derived;
};

// Synonyms (the other words of the word's synsets), antonyms and
// derivationally related forms of a word, single words only, each once, in
// the order found, never the word itself.
WordNetRelations wordNetRelations(const WordNet& net, std::string_view word);

// True when `needle` occurs in `text` as a whole word (no letter or digit
// around it), ASCII letter case ignored.
bool containsWholeWord(std::string_view text, std::string_view needle);

}  // namespace databuild
