#pragma once
// A word's example sentences as the word dictionary holds them: the written
// pairs (sentence and translation) in 例句, which the cloze drill takes
// whenever a word has any; the lexical database's sentences, which have no
// translation, as lines of 短语 ("They pulled the ～ up on the bank.
// 【词义】n. 独木舟"), which the drill takes only for a word without pairs.
#include "data/lib/dictbuild.h"

#include <string>
#include <string_view>
#include <vector>

namespace databuild {

struct WordExamples {
  std::vector<std::string> pairs;    // English sentence, translation, ... (GBK)
  std::vector<std::string> samples;  // sample lines: the sentence with "～", two blanks, its 【词义】 line (GBK)
  // The English sentences of the sample lines, as written before "～" went in.
  std::vector<std::string> sampleSentences;
};

// The written pairs of the word first, as they are; then the examples of the
// word's main senses (wordNetExamples), in the order the tagged corpus has
// their senses, that are whole sentences and that the engine's cloze can
// blank, up to kExamplesPerWord in all. A sense whose part of speech none of
// the word's Chinese lines has is not shown (its hint would be another
// sense's); when the first Chinese line is of a closed class (despite:
// prep.), a sense the tagged corpus has fewer than kClosedClassEvidence times
// is a minor one ("the despite in which outsiders were held").
// A word of the school books (`school`) keeps only the sentences of its main
// sense's part of speech (dart the missile: not "His forefinger darted in
// all directions"; none beside a closed class) and none that touches a topic
// school books keep out, judged as the pairs are (keptOutTopic around the
// word's own forms).
WordExamples wordExamples(const Entry& e, const WordNet& net, const ContentFilter& filter, const VerbForms* verbs,
                          const std::vector<SenseLine>& lines, std::string_view kinds, TextStats& text,
                          DictStats& stats, const ExamplePairs* pairs, const MainSense& main, bool school);

// The sentence as a sample line writes it: every whole-word use of the word
// itself (letter case as the word's, or its first letter a capital) as "～",
// a capital that opens the sentence kept before it ("C～ trips are fun."),
// so that the engine puts the word back as it was.
std::string withPlaceholder(std::string_view sentence, std::string_view word);

// The part of speech of a main sense as the database writes it (n, v, a, r;
// a satellite as a), 0 for a closed class or none.
char mainSensePos(const WordNet& net, const MainSense& main);

}  // namespace databuild
