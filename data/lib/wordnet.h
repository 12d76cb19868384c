#pragma once
// The lexical database in the format of Debian's wordnet-base
// (/usr/share/wordnet/data.noun, data.verb, data.adj, data.adv): synsets with
// their words, pointers and glosses; index.noun, ... and cntlist.rev: each
// word's senses with how often each was seen in the tagged corpus. The build
// takes from it the example sentences of a word's senses, its synonyms,
// antonyms and derivationally related forms, and its main part of speech.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
  // Marked by a usage-domain pointer as vulgar, obscene, slang, an ethnic slur
  // or disparaging (set by resolveWordNet).
  bool restricted = false;
};

// One sense of a word: its synset and how often the tagged corpus has it.
struct WordNetSense {
  int synset = -1;
  int tagCount = 0;
};

struct WordNet {
  std::vector<WordNetSynset> synsets;
  // Lower-case lemma -> numbers of the synsets that hold it.
  std::unordered_map<std::string, std::vector<int>> byLemma;
  // Lower-case lemma -> its senses, the most often tagged first (the index
  // files' order among equals).
  std::unordered_map<std::string, std::vector<WordNetSense>> senses;
  // Lower-case lemmas of the restricted synsets, and the single words a
  // usage-domain pointer marks so: never offered as related words.
  std::unordered_set<std::string> restrictedLemmas;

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
  // "lemma%pos%sense number" -> tag count, from cntlist.rev.
  std::unordered_map<std::string, int> tagCounts;
};

// Reads one data file's text; `pos` is its part of speech (n, v, a, r). Pointers
// are resolved once every file was read (resolveWordNet). Header lines (those
// starting with blanks) and malformed lines are skipped; *bad counts them.
void parseWordNetData(std::string_view text, char pos, WordNet& out, long* bad = nullptr);
// cntlist.rev ("make%2:30:00:: 2 459": sense key, sense number, tag count);
// read before the index files.
void parseWordNetCounts(std::string_view text, WordNet& out, long* bad = nullptr);
// An index file of part of speech `pos` ("make v 49 8 ! @ ... 49 29 02560585 ..."):
// a lemma's synsets in sense order. Read after the data files of that part of speech.
void parseWordNetIndex(std::string_view text, char pos, WordNet& out, long* bad = nullptr);
// Resolves the pointers and marks the restricted synsets and lemmas.
void resolveWordNet(WordNet& net);

// Reads data.*, index.* and cntlist.rev of a folder. False with a message
// when a file is missing or unreadable.
bool loadWordNet(const QString& folder, WordNet& out, QString* error);

struct WordNetExample {
  char pos = 'n';
  std::string sentence;  // as in the gloss, ASCII
};

// A word's senses, the most often tagged first; a lemma the index lacks gets
// its synsets in file order, none counted.
std::vector<WordNetSense> wordNetSenses(const WordNet& net, std::string_view word);

// The part of speech (n, v, a, r; satellites count as a) whose senses the
// tagged corpus has most often for this word, 0 when none was tagged.
char mainPartOfSpeech(const WordNet& net, std::string_view word);

// The example sentences of a word's senses that contain the word or one of
// `forms` (inflections) as a whole word, letter case ignored; each sentence
// once, the most often tagged senses first, none of a restricted synset.
std::vector<WordNetExample> wordNetExamples(const WordNet& net, std::string_view word,
                                            const std::vector<std::string>& forms);

struct WordNetRelations {
  std::vector<std::string> synonyms, antonyms, derived;
};

// Synonyms (the other words of the word's synsets), antonyms and
// derivationally related forms of a word, single words only, each once, never
// the word itself. They come from the word's senses, the most often tagged
// first; senses the tagged corpus never saw add to a kind only when the
// tagged ones give none. Restricted synsets give nothing and restricted
// lemmas are never listed.
WordNetRelations wordNetRelations(const WordNet& net, std::string_view word);

// True when `needle` occurs in `text` as a whole word (no letter or digit
// around it), ASCII letter case ignored.
bool containsWholeWord(std::string_view text, std::string_view needle);

}  // namespace databuild
