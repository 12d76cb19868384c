#pragma once
// Sample and cloze sentences from the word dictionary. In the dictionary's
// sample lines the full-width tilde "～" stands for the headword.
#include <string>
#include <string_view>

class QPainter;

namespace ktcomm {
class DictObject;
}

namespace corvex {

// The dictionary line made into an English sentence: each "～" replaced by the
// word (without its first letter when that letter already stands before it as
// a capital), the trailing Chinese translation cut off, the first bracketed
// "(...)" or "[...]" part removed. Returns its length in characters.
int vcMakeSampleSentence(std::string_view source, std::string& sentence, std::string_view word);

// One cloze of a word: a sample sentence with the word (or a form of it)
// blanked out by '_', its Chinese translation when the dictionary has one
// (the second line of an example pair, or the translation that ends a
// placeholder line, which is taken out of the sentence), the whole sentence
// and the form that was blanked.
struct ClozeSentence {
  std::string sentence;
  std::string meaning;
  std::string sample;
  std::string answer;
  int sentenceLength = 0;  // in characters
  int meaningLength = 0;
  int sampleLength = 0;
  int answerLength = 0;  // in bytes
};
// 1 when a sentence was made. 0 for a phrase or a word without samples (the
// answer is then the word, the three texts untouched) and for a section
// without lines (the answer untouched). The three lengths are 0 unless 1.
int vcGetClozeSentence(ktcomm::DictObject& dict, std::string_view word, ClozeSentence& cloze);

// The text word-wrapped in the rectangle from (16, 6) to (right, bottom), in
// the painter's font and pen, from the top. Returns the height drawn.
int vcDisplayClozeSentence(QPainter& painter, std::string_view text, int right, int bottom);

// A phrase line ("～ up  拿起；捡起") split into its English part, the cloze
// drill's sentence, and the Chinese translation that follows it, its hint:
// the translation starts at the first double-byte character that is not a
// placeholder. Blanks between the two go.
void SplitClozeLine(std::string_view line, std::string& english, std::string& translation);

// The sentence with the word blanked out by '_', one per byte of the answer:
// every placeholder "～" (with a capital written before it that starts the
// word) when there is one, the answer being the word; else the first form of
// the word found (the word, the word + s, es, ed, er, est, ing, the word with
// its last letter made 'e' + d, r, st, and that form without its last letter
// + ing), overwritten, the answer being that form. The answer is empty when
// nothing was found. Returns the answer's length.
int BlankWordInSentence(std::string& sentence, std::string_view word, std::string& answer);

}  // namespace corvex
