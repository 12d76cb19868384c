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

class ContentFilter;

struct WordNetPointer {
  std::string symbol;  // "!" antonym, "+" derivationally related form, ...
  int target = -1;     // synset number in WordNet::synsets, -1 when the target is unknown
  int sourceWord = 0;  // 1-based word of this synset, 0 for a pointer of the whole synset
  int targetWord = 0;  // 1-based word of the target synset, 0 for all of them
};

struct WordNetSynset {
  char pos = 'n';                   // n, v, a, s (adjective satellite), r (adverb)
  long offset = 0;                  // its offset in its data file, which names it ("08420278-n")
  std::vector<std::string> words;   // lemmas as written, blanks for underscores, markers like "(a)" removed
  std::vector<WordNetPointer> pointers;
  std::string gloss;                  // the definition: the gloss before its quoted sentences
  std::vector<std::string> examples;  // the quoted sentences of the gloss
  // Marked as vulgar, obscene, slang, an ethnic slur or disparaging: by a
  // usage-domain pointer or by its gloss ("obscene terms for", "(ethnic
  // slur)", "slang for"), set by resolveWordNet; or by the content filter (its
  // definition blocked), set by applyContentFilter. Gives no examples,
  // related words or glosses.
  bool restricted = false;
  // Marked archaic (usage domain "archaism", or "(archaic)" in the gloss):
  // gives no examples.
  bool archaic = false;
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
  // "lemma\tsynset number": senses a word has but does not show (applyContentFilter).
  std::unordered_set<std::string> hiddenSenses;
  // Lower-case lemmas whose main sense (their most tagged) is a restricted
  // synset, and the single words a usage-domain pointer marks so: never
  // offered as related words.
  std::unordered_set<std::string> restrictedLemmas;

  bool empty() const { return synsets.empty(); }

  // Synset by part of speech and offset (synsetAt); while the files are read,
  // the pointers whose targets are still offsets.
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
// The content filter's part: a synset whose definition the filter blocks is
// restricted too (screw's "have sexual intercourse with"); example sentences
// it blocks are dropped. Lemmas are left to the filter where they are shown,
// except that a word a list names but lets pass (ass) does not show its
// senses that also hold a blocked word (ass with arse and bum).
void applyContentFilter(WordNet& net, const ContentFilter& filter);

// Reads data.*, index.* and cntlist.rev of a folder. False with a message
// when a file is missing or unreadable.
bool loadWordNet(const QString& folder, WordNet& out, QString* error);

struct WordNetExample {
  char pos = 'n';
  std::string sentence;  // as in the gloss, ASCII
  int tagCount = 0;      // how often the tagged corpus has its sense
  bool main = false;     // of the word's main sense (wordNetExamples' `first`)
};

// The synset of a data file's part of speech (n, v, a, s, r: a and s share
// the adjective file) at an offset, -1 when there is none.
int synsetAt(const WordNet& net, char pos, long offset);

// A word's senses, the most often tagged first; a lemma the index lacks gets
// its synsets in file order, none counted. Letter case ignored.
std::vector<WordNetSense> wordNetSenses(const WordNet& net, std::string_view word);
// The same where the letter case counts, as the texts of a word take them
// (posEvidence, mainSenses, wordNetGlosses, wordNetExamples, wordNetRelations):
// "march" is not the month "March"; a word takes the senses spelled as it is
// when there are any, else those of any letter case ("phd": "PhD").
std::vector<WordNetSense> spelledSenses(const WordNet& net, std::string_view word);

// How often the tagged corpus has the word in each part of speech (n, v, a
// with the satellites, r), and whether the database has it in that part of
// speech at all.
struct PosEvidence {
  int count[4] = {0, 0, 0, 0};
  bool known[4] = {false, false, false, false};
  static int index(char pos);  // n 0, v 1, a and s 2, r 3, else -1
};
PosEvidence posEvidence(const WordNet& net, std::string_view word);

// The word's main senses, the ones a learner meets: the senses the tagged
// corpus has; a sense it never saw of a word it saw is a minor one (goose:
// "pinch in the buttocks"; rush: the thrill "from injecting heroin"). A word
// the corpus never saw has no evidence: all its senses count. Restricted
// synsets are never main.
std::vector<WordNetSense> mainSenses(const WordNet& net, std::string_view word);

// The definitions of the word's senses, the most often tagged first (the
// database's order among equals), each once; restricted synsets give none.
struct WordNetGloss {
  char pos = 'n';  // n, v, a (satellites too), r
  std::string definition;
  int tagCount = 0;
};
std::vector<WordNetGloss> wordNetGlosses(const WordNet& net, std::string_view word);

// The part of speech (n, v, a, r; satellites count as a) whose senses the
// tagged corpus has most often for this word, 0 when none was tagged.
char mainPartOfSpeech(const WordNet& net, std::string_view word);

// The example sentences of a word's main senses (mainSenses) that contain the
// word or one of `forms` (inflections) as a whole word, letter case ignored;
// each sentence once, the most often tagged senses first, none of a
// restricted or archaic synset.
// `first` (a synset number, -1 for none): the word's main sense, whose
// examples come first.
std::vector<WordNetExample> wordNetExamples(const WordNet& net, std::string_view word,
                                            const std::vector<std::string>& forms, int first = -1);

struct WordNetRelations {
  std::vector<std::string> synonyms, antonyms, derived;
  std::vector<char> synonymPos;  // each synonym's part of speech in its synset: n, v, a or r
};

// The senses a word's related words come from, its main ones: of the parts of
// speech `kinds`, not restricted, the most often tagged first until they make
// up kMainSenseShare of its tagged uses in those parts of speech (lid: the
// cover, not the eyelid with its "palpebra"; bray: the donkey's cry, not the
// other verb "grind, mash"). A word the corpus never saw in them has the
// database's first sense of each part of speech. `first` (a synset number,
// -1 for none): the word's main sense, which leads them when it is of `kinds`.
inline constexpr double kMainSenseShare = 2.0 / 3.0;
std::vector<WordNetSense> relatedSenses(const WordNet& net, std::string_view word, std::string_view kinds = "nvar",
                                        int first = -1);

// Synonyms (the other words of the word's synsets), antonyms and
// derivationally related forms of a word, single words only, each once, never
// the word itself, from its relatedSenses, the most often tagged first; a
// synonym only where the synset is its own first sense of that part of speech.
// Restricted synsets give nothing and restricted lemmas are never listed.
WordNetRelations wordNetRelations(const WordNet& net, std::string_view word, std::string_view kinds = "nvar",
                                  int first = -1);

// True when `needle` occurs in `text` as a whole word (no letter or digit
// around it), ASCII letter case ignored.
bool containsWholeWord(std::string_view text, std::string_view needle);

}  // namespace databuild
