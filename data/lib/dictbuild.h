#pragma once
// The word dictionary and the phrase dictionary made from the word source.
#include "common/dictionary.h"
#include "data/lib/contentfilter.h"
#include "data/lib/ecdict.h"
#include "data/lib/examplepairs.h"
#include "data/lib/mainsense.h"
#include "data/lib/meaning.h"
#include "data/lib/phonetic.h"
#include "data/lib/wordnet.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace databuild {

struct RelatedTable;

inline constexpr std::size_t kPhrasesPerWord = 30;

inline constexpr std::size_t kExamplesPerWord = 6;
inline constexpr std::size_t kRelatedPerKind = 12;
inline constexpr int kRelatedRank = 30000;  // related words ranked beyond this (and in no Chinese examination list) are left out
inline constexpr std::size_t kExampleLineBytes = 200;  // longer example sentences are left out

struct DictStats {
  int skippedHeadwords = 0;  // entries whose headword the dictionary cannot hold
  int wordsWithExamples = 0;
  long examples = 0;
  long examplesSkipped = 0;  // not plain ASCII text, or longer than kExampleLineBytes
  long examplesNotSentences = 0;  // fragments and quotation glosses, left out
  long examplesMinor = 0;         // of a minor sense (see wordExamples), left out
  long examplesSchoolTopic = 0;   // a school word's, touching a topic school books keep out (keptOutTopic), left out
  long examplesSchoolOtherPos = 0;  // a school word's, of another part of speech than its main sense, left out
  long examplesNotBlankable = 0;  // the engine's cloze finds no form of the word in them, left out
  long examplesBlocked = 0;       // blocked by the content filter
  long relatedBlocked = 0;        // related words the content filter blocks, left out
  long relatedRare = 0;           // related words no examination list has and no corpus ranks within kRelatedRank
  long relatedOtherPos = 0;       // synonyms whose own Chinese lines lack the sense's part of speech, left out
  long relatedLeftOut = 0;        // related words text/related.txt leaves out
  std::vector<int> relatedRowsUsed;  // rows of text/related.txt that left a word out
  long phrasesBlocked = 0;        // phrases the content filter blocks, left out
  long englishFromWordNet = 0;    // words whose English explanations come from WordNet
  int wordsWithRoots = 0;
  int wordsWithRelated = 0;
  long pairsShown = 0;            // written example pairs put into the dictionary
  long examplesUnshaped = 0;      // example sentences without a capital first or a closing stop
  // Book words (DictExtras::bookWords) whose first English explanation is of
  // their main sense: from the main-sense table, from the alignment.
  int bookEnglishByTable = 0;
  int bookEnglishByAlignment = 0;
  int bookFieldLineFirst = 0;     // book words whose first Chinese line is a field's while a plain one exists
  // School words (DictExtras::schoolWords) whose first English explanation
  // does not explain their first Chinese line (englishLeadFits), and those
  // without any English explanation; a few of each as "word: line".
  int schoolEnglishOther = 0;
  int schoolNoEnglish = 0;
  std::vector<std::string> schoolEnglishOtherExamples, schoolNoEnglishExamples;
  // School words whose first English explanation names a field ("(physics) ...").
  int schoolFieldFirst = 0;
  std::vector<std::string> schoolFieldFirstExamples;
};

// What the word dictionary takes besides the word source.
struct DictExtras {
  const WordNet* wordnet = nullptr;  // examples and related words; none when null
  const ContentFilter* filter = nullptr;  // our own lists when null
  // Folded words of the word books: a book word without examples gets no
  // phrase lines, since the engine's cloze drill would serve them (Chinese and
  // all) as its sentences. Null: no word is a book word.
  const std::unordered_set<std::string>* bookWords = nullptr;
  // Folded word -> the explanations (GBK) of the roots, prefixes and suffixes it stands under.
  std::unordered_map<std::string, std::vector<std::string>> rootTexts;
  // Filled by wordEntries: the folded words that got examples.
  std::unordered_set<std::string>* withExamples = nullptr;
  // The main senses (table and alignment); none when null.
  const MainSenseIndex* senses = nullptr;
  // The lead spelling of an entry that holds two (the spelling table), empty
  // when it has none; empty function: no table.
  std::function<std::string(std::string_view)> leadSpelling;
  // The example pairs written for this suite, shown first; none when null.
  const ExamplePairs* pairs = nullptr;
  // Folded words of the school books (中考, 高考, 四级, 六级), whose examples
  // keep to their main sense's part of speech and to what school books
  // print, and whose English explanations are counted; none when null.
  const std::unordered_set<std::string>* schoolWords = nullptr;
  // Related words left out of one word's 相关词 (text/related.txt); none when null.
  const RelatedTable* relatedLeftOut = nullptr;
};

// The parts of speech (n, v, a, r) of the Chinese lines, in that order: all
// four for lines without a label WordNet has (abbr., none), none for a
// closed class alone.
std::string chineseKinds(const std::vector<SenseLine>& lines);

// Whether a Chinese line's part-of-speech label is of a closed class (which
// the lexical database lacks) or a numeral: prep., conj., pron., art., aux.,
// int., interj., num.
bool closedClassLine(const QString& label);

// The inflections of an entry's exchange field ("p:went/d:gone/3:goes"), the
// lemma entries ("0:", "1:") left out.
std::vector<std::string> inflectedForms(std::string_view exchange);

// Whether an example is a whole sentence a cloze drill can show, not a
// fragment: at least kSentenceWords words, not a gloss that quotes words
// ("`extragalactic nebula' is a former name for `galaxy'"), and a finite verb
// (hasFiniteVerb): "a long narrow opening in the wall" is a fragment.
inline constexpr int kSentenceWords = 5;
bool exampleSentence(std::string_view example);

// Verb forms that make a finite verb, from the source's inflections.
struct VerbForms {
  std::unordered_set<std::string> base;         // verbs: words with a past tense in the source
  std::unordered_set<std::string> pastTense;    // their past tenses
  std::unordered_set<std::string> thirdPerson;  // their third persons
  static VerbForms of(const Source& src);
};
// A finite verb: a form of be, have or do, a modal or a contraction of one;
// an irregular verb's past, a past tense of `forms` (without them any word
// in -ed; with them "wicked" is no past), none
// first ("wanted a proper dinner" lacks its subject) or right after a
// determiner ("a limited circle" is an adjective's); a third person of
// `forms` after a word that can be its subject and not before "of" ("an
// apple a day keeps", not "our shattered dreams of peace", "the enemy's
// guns"); the word after a subject pronoun (I, you, we, they, he, she; one
// word may stand between: "we all help"); or a verb of `forms` first (an
// imperative: "keep the change").
bool hasFiniteVerb(std::string_view sentence, const VerbForms* forms);
bool exampleSentence(std::string_view example, const VerbForms* forms);

// Whether the engine's cloze drill can blank the word in the sentence: its
// own BlankWordInSentence finds a form of it.
bool clozeBlankable(std::string_view sentence, std::string_view word);

// The data check's test for an English explanation line (UTF-8 or code page
// 936: only ASCII is read) that a learner must not see: a bare
// part-of-speech letter ("r during...", "s ...", "a. involving..."), an old
// dictionary's cross-reference ("See Thee.", "n. & adv. See Aught.") or an
// inflection's reference ("imp. of Can"), or a stray quote.
bool badGlossLine(std::string_view line);

// The words of a related-word section ("同义词：a, b" lines, code page 936).
std::vector<std::string> relatedWordsOf(const std::vector<std::string>& section);

// The English explanations with the usual abbreviations for the parts of
// speech ("r." and "r" become "adv.", "a.", "a", "s." and "s" become "adj.",
// "n" and "v" get their dot), without the old dictionary's cross-references
// and inflection references, stray quotes and lines the content filter
// blocks (blockedDefinition), at most 8 lines.
// Lines of a noun, verb, adjective or adverb not in `kinds` ("nvar") are left out.
QString englishText(std::string_view definition, const ContentFilter* filter = nullptr, std::string_view kinds = "nvar");
// The English explanations of an entry: from WordNet's senses of the word of
// the parts of speech its Chinese lines give, in the order of those lines, the
// most often tagged first within one (then the source's order), where it has
// any; else the source's own (englishText).
// A word whose first Chinese line is of a closed class WordNet lacks (prep.,
// conj., pron., art., aux., int.) takes lines only of the parts of speech
// that are no minor uses of it (explainedKinds), and of those only the
// tagged senses; else the source's own lines of those parts of speech.
// `main` (may be null): the word's main sense, whose definition (or the
// table's own explanation) leads; a definition that names a field first
// ("(computer science) ...") leads only when the table chose it or its part
// of speech has no other. *ledByMain: the first line is the main sense's.
// *lead: where the first line comes from (the table's own explanation, a
// WordNet sense and its part of speech, the source's old dictionary).
struct EnglishLead {
  enum From { None, Gloss, WordNet, Source } from = None;
  char pos = 0;  // of a WordNet sense: n, v, a, r
};
QString englishExplanations(const Entry& e, const WordNet* net, const ContentFilter* filter,
                            bool* fromWordNet = nullptr, const MainSense* main = nullptr, bool* ledByMain = nullptr,
                            EnglishLead* lead = nullptr);
// Whether a first English explanation that comes from `lead` explains the
// first Chinese line of `translation` (UTF-8): a closed class or a numeral
// is explained only by the table's own explanation, an open class by the
// table's or a WordNet sense of its part of speech, never by the old
// dictionary's lines.
bool englishLeadFits(std::string_view translation, const EnglishLead& lead);
// The parts of speech whose English explanations an entry shows: those of
// its Chinese lines; for a word whose first line is of a closed class, only
// those tagged at least kMajorUseEvidence times and at least
// kMajorUseShare of the uses the tagged corpus holds of a word of its
// frequency rank (kTaggedUsesAtRankOne / rank: the median over the words of
// open classes).
inline constexpr double kTaggedUsesAtRankOne = 29000;
inline constexpr double kMajorUseShare = 0.25;
inline constexpr int kMajorUseEvidence = 10;
std::string explainedKinds(const Entry& e, const WordNet& net, const std::vector<SenseLine>& lines);

// Words counted as everyday English: tagged by an examination list or ranked
// among the 20,000 most frequent. Phrases are taken only when all their
// words are of this kind (letter case folded).
std::unordered_set<std::string> commonWords(const Source& src);

// The phrases worth listing: lower-case, two to four words, all of them common,
// with at least one meaning that is not just a specialist field's term, none
// that the content filter blocks (when given).
std::vector<int> selectPhrases(const Source& src, const std::unordered_set<std::string>& common,
                               const ContentFilter* filter = nullptr);

// Word dictionary entries: every single word with a Chinese meaning.
//   词义 the meanings, one part of speech a line; 英释 the English explanations;
//   短语 the phrases that begin with the word, "～" in its place: at most
//      kPhrasesPerWord, the shortest with the most frequent words, alphabetically;
//   变化 the inflections with Chinese labels;
//   例句 the written pairs of the word (sentence, translation), which the
//      cloze drill takes whenever there are any;
//   短语 after the phrases, example sentences (exampleSentence) of the
//      lexical database that contain the word or an inflected form, up to
//      kExamplesPerWord examples in all: the sentence with "～" for the word,
//      two blanks and the word's Chinese meaning for that part of speech,
//      marked "【词义】" (the database has no translations; wordExamples);
//   词根 the explanations of the roots, prefixes and suffixes the word stands under;
//   相关词 synonyms, antonyms and derivationally related forms of the word's
//      main senses (relatedSenses) of the parts of speech explainedKinds
//      gives, that are words of this dictionary a learner may meet (in a
//      Chinese school's or university's examination list, or ranked within
//      kRelatedRank), a line per kind. Sections without a source stay empty.
// Words the source gives no phonetics for take the synthesiser's (`ipa`, by word).
std::vector<ktcomm::DictEntry> wordEntries(const Source& src, const std::vector<int>& phrases,
                                           const std::unordered_map<std::string, std::string>& ipa, TextStats& text,
                                           PhoneticStats& phon, DictStats& stats,
                                           const DictExtras& extras = {});

// The 相关词 lines of an entry (see wordEntries): of the parts of speech
// `kinds`, led by the main sense `mainSynset` (-1: none).
// A synonym is left out when its own Chinese lines lack the part of speech
// it has in the sense (wondrous, an adjective, as an adverb of wonderfully),
// and so is a related word the table `leftOut` names for the word.
std::vector<std::string> relatedLines(const Entry& e, const Source& src, const WordNet& net,
                                      const std::unordered_set<std::string>& headwords, const ContentFilter& filter,
                                      std::string_view kinds, TextStats& text, DictStats& stats, int mainSynset,
                                      const RelatedTable* leftOut = nullptr);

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
