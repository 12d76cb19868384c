#pragma once
// The whole data build: from the word source and the texts written for this
// suite to the data folders beside the programs.
#include "data/lib/datacheck.h"
#include "data/lib/contentfilter.h"
#include "data/lib/dictbuild.h"
#include "data/lib/ecdict.h"
#include "data/lib/examplepairs.h"
#include "data/lib/headwords.h"
#include "data/lib/mainsense.h"
#include "data/lib/meaning.h"
#include "data/lib/phonetic.h"
#include "data/lib/roots.h"
#include "data/lib/selection.h"
#include "data/lib/wordnet.h"
#include "data/lib/wordtables.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace databuild {

struct BuildOptions {
  QString source;        // the source's CSV file
  QString out;           // the program folder that receives bdclib/, dictlib/, ...
  QString texts;         // data/text of the source tree
  QString program;       // this builder, started again as speech worker
  QString scratch;       // a folder for the workers' lists and results
  QStringList fontDirs;  // where to find DejaVuSans.ttf and CharisSIL-Regular.ttf
  QString wordnet;       // the lexical database's folder (data.noun, ...); empty: no examples or related words
  QString filterList;    // the content filter's maintained list (naughty-words' en.json); empty: our own lists only
  QString cow;           // the Chinese lemmas of the database's synsets (wn-data-cmn.tab); empty: no alignment
  int jobs = 2;          // speech worker processes
  bool sound = true;     // false: no pronunciation library (tests that do not need it)
  std::size_t frequencyWords = 20000;  // words of the frequency levels and the meaning library
};

struct BookResult {
  std::string id;
  std::string title;  // UTF-8
  int words = 0;
  int withExamples = 0;  // words that have example sentences in the word dictionary
};

// The main senses and the written example pairs.
struct SenseFigures {
  int tableRows = 0;
  int schoolWords = 0;      // distinct words of the four school books (中考, 高考, 四级, 六级)
  int schoolWithRow = 0;    // of them, with a row of the main-sense table
  int schoolWithPair = 0;   // of them, with a written example pair
  int otherBookWords = 0;   // distinct words of the other word books
  int otherWithRow = 0;     // of them, with a row of the main-sense table
  long pairs = 0;           // pairs written
  long pairsChecked = 0;    // pairs that passed every rule
  long pairsFailing = 0;    // pairs that broke a rule (the build fails)
  long pairsRarePos = 0;    // a word's further pairs of a part of speech the tagged corpus never has it in
};

struct BuildReport {
  std::vector<BookResult> books;
  TextStats text;
  PhoneticStats bookPhonetics;  // over the records of the books
  PhoneticStats dictPhonetics;  // over the word dictionary
  DictStats dict;
  long sourceEntries = 0;
  long badRows = 0;
  int dictWords = 0;
  int dictPhrases = 0;
  int meaningWords = 0;
  int spokenWords = 0;   // words in the sound index
  int silentWords = 0;   // words the synthesiser gave no sound for
  int spokenFromPhonetic = 0;  // of the spoken words, those whose reading differed from their phonetic
  std::string voice;     // the language of the voice that spoke them (en-gb)
  int roots = 0;
  int categories = 0;
  std::vector<std::string> missingListWords;  // words of the root and category lists the source lacks
  std::vector<std::string> unusableRanked;    // frequent words no record can carry, left out of the levels
  std::vector<std::pair<std::string, qint64>> timings;  // stage, milliseconds
  HeadwordCounts headwords;  // entries the word books left out, and headwords respelled
  DataCheck check;           // the check of the built data
  SenseFigures senses;

  std::vector<std::pair<std::string, qint64>> folderBytes;  // data folder, bytes (and "" for the whole)
  int jobs = 0;                                             // speech workers of the build

  QString summary() const;
  // The lines of the main senses and the example pairs (in both of the others).
  QString senseSummary() const;
  // The figures of data/README.md, as Markdown (update-readme.sh puts them in).
  QString figures() const;
};

// Where the builder leaves the figures in the program folder.
inline constexpr char kFiguresFile[] = ".data-figures.md";

struct PlannedBook {
  BookSpec spec;
  std::vector<int> entries;
  std::vector<std::string> spellings;  // the headwords as the book writes them, one per entry
};

// The state that the stages share.
struct BuildContext {
  const BuildOptions& options;
  BuildReport& report;
  Source source;
  std::vector<int> byFrequency;         // entry numbers, most frequent first
  std::vector<PlannedBook> books;       // the shipped books that have words
  RootPlan roots;                       // the root book 7b0
  RootPlan categories;                  // the category book 8b0
  std::vector<std::string> bookWords;   // every word of every book, for the sound library
  std::unordered_map<std::string, std::string> spokenIpa;  // word -> the synthesiser's IPA
  QDir out;
  WordNet wordnet;                                  // empty without BuildOptions::wordnet
  ContentFilter filter;                             // the one content filter of every stage
  std::unordered_set<std::string> withExamples;     // folded words with example sentences
  std::unordered_map<std::string, char> mainPos;    // root book words -> their most used part of speech (n, v, a, r)
  HeadwordLexicon lexicon;                          // what the headword rule knows of the lexical database
  SenseTable senseTable;                            // text/senses.txt
  ExamplePairs pairs;                               // text/examples.txt
  ChineseWordNet cow;                               // the alignment's Chinese lemmas
  SpellingTable spellings;                          // text/spellings.txt
  PronunciationTable pronunciations;                // text/pronunciations.txt
  RelatedTable related;                             // text/related.txt
  // Folded book word -> the voice's reading of it and what the voice spoke
  // (IPA): spellings that differ only in case share one sound.
  std::unordered_map<std::string, std::pair<std::string, std::string>> voices;

  bool senseTableRead = false;
  HeadwordRules headwordRules() const {
    return {&lexicon, [this](std::string_view w) { return filter.blockedWord(w); },
            [this](const Entry& e) {
              const SenseRow* r = e.isPhrase() ? nullptr : senseTable.find(e.word);
              return r && (!r->lead.isEmpty() || !r->verbLine.empty()) ? ledTranslation(e.translation, r->linePos(), r->lead)
                                                                       : e.translation;
            },
            [this](std::string_view w) {
              auto it = spellings.lead.find(foldWord(w));
              return it == spellings.lead.end() ? std::string() : it->second;
            }};
  }

  std::string_view ipaOf(const std::string& word) const {
    auto it = spokenIpa.find(word);
    if (it != spokenIpa.end()) return it->second;
    auto v = voices.find(foldWord(word));
    return v == voices.end() ? std::string_view() : std::string_view(v->second.first);
  }

  // The voice's reading of a capitalised word's lower-case spelling (Polish: polish), if transcribed.
  std::string_view otherCaseIpa(const std::string& word) const {
    const std::string lower = foldWord(word);
    if (lower == word) return {};
    auto it = spokenIpa.find(lower);
    return it == spokenIpa.end() ? std::string_view() : std::string_view(it->second);
  }

  QString path(const QString& relative) const { return out.filePath(relative); }
};

bool buildData(const BuildOptions& options, BuildReport& report, QString* error);

// The check of data built before (options.out), with the source and the
// lexical database of options: false with a message when something cannot be read.
bool checkBuiltFolder(const BuildOptions& options, DataCheck& check, QString* error);

// The meaning library's bytes: 224-byte records (word, meaning) of the given
// words, sorted by the word with letters folded; *count gets the records written.
std::string meaningLibrary(const Source& src, const std::vector<int>& words, TextStats& stats, int* count);

// "act（行动，做）：action 行动；actor 演员": a root's explanation as the root
// book shows it (GBK), within the engine's root text buffer.
std::string rootExplanation(const BuildContext& ctx, const PlannedRoot& root, TextStats& stats);

// The translations of the source as every text shows them (preparedTranslation):
// the content filter's senses dropped, the lines ordered by the database's
// evidence (none without it).
// A translation of one line without a part-of-speech label (field lines
// "[网络] ..." may follow), labelled with the main sense's part of speech (n,
// v, a or r; another leaves it as it is): "[计] 标准化, 规格化" -> "n. [计]
// 标准化, 规格化".
std::string labelledTranslation(const std::string& translation, std::string_view pos);

// The table's glosses the content filter would hide (WordNet's explanation
// would stand in their place without a word): "line N word: why".
std::vector<std::string> blockedGlossFaults(const SenseTable& table, const ContentFilter& filter);

// A word of the main-sense table (`table`, may be null) then has the line of
// its main part of speech first, led by the table's terms (ledTranslation);
// a one-line translation without a part of speech takes the row's
// (labelledTranslation).
void prepareTranslations(Source& src, const WordNet* net, const ContentFilter& filter,
                         const SenseTable* table = nullptr);

// Reads text/senses.txt and text/examples.txt (a missing file is an empty
// one) and checks them: false with the count and the first faults when a
// row or a pair breaks a rule. `net` may be empty: the rows are then only
// read. Fills ctx.senseTable (through loadSenseTable), ctx.pairs and the
// report's figures.
bool loadSenseTexts(BuildContext& ctx, const WordNet& net, QString* error);
// Reads and checks text/spellings.txt, text/pronunciations.txt and
// text/related.txt (a missing file is an empty one), and gives the source's entries the
// phonetic of their main sense's part of speech where the latter has one.
bool loadWordTables(BuildContext& ctx, QString* error);
// Reads and checks text/senses.txt once (the headword rule, when the books
// are planned, already reads the meanings it makes lead).
bool loadSenseTable(BuildContext& ctx, const WordNet& net, QString* error);

// Fills ctx.mainPos for the words of the root book.
void noteMainPartsOfSpeech(BuildContext& ctx, const WordNet& net);

// Stages, in the order buildData runs them. Each returns false with a message.
bool buildDocs(BuildContext& ctx, QString* error);          // doc/, sound/, font/, the disc marker
bool planBooks(BuildContext& ctx, QString* error);          // which words go into which book
bool buildSound(BuildContext& ctx, QString* error);         // dictlib/sound2003.idx, wdpron2/w<N>.sd
bool buildDictionaries(BuildContext& ctx, QString* error);  // dictlib/mivoec.*, mivoexp.*, wm20000.idx
bool buildBooks(BuildContext& ctx, QString* error);         // bdclib/: the shipped books
bool buildRootBooks(BuildContext& ctx, QString* error);     // bdclib/: 7b0, 8b0 and the root libraries
bool checkData(BuildContext& ctx, QString* error);          // the check of everything built; fails on a fault that must not be

}  // namespace databuild
