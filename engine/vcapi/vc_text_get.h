#pragma once
// Word text getters: a word's English text, pronunciation, meaning and part of
// speech, taken from a record of the open book library (a word position: the
// byte position of the '$' before the record) or from a card of the open card
// library (a card id: the position of the card's first byte).
//
// Every getter reads its record at each call; nothing is cached. Without an
// open library, or for a position outside it, a getter gives an empty text and
// -1. Texts are code page 936 bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvex {

// The word (30 bytes kept whole, a longer one cut to 29; trailing Chinese
// removed). Its length in bytes.
int vcGetEnglishWordFromBook(std::int32_t position, std::string& word);
// The same word; its length + 1.
int vcGetGameEnglishWord(std::int32_t position, std::string& word);
// "[codes]" with both brackets, or empty when the record has none.
// Its length + 1, or 0 when there is none.
int vcGetPronFromBook(std::int32_t position, std::string& pron);
// The meaning (read from 98 bytes of the record), grade mark "{nn}" removed.
// Its length + 1.
int vcGetExplainFromBook(std::int32_t position, std::string& meaning);
// The meaning with its grade mark kept. Its length + 1.
int vcGetGameWordMean(std::int32_t position, std::string& meaning);
// Part of speech from the meaning's first byte: n/N 0, v/V 1, a/A 2, anything
// else 3 (a Chinese character, a grade mark, no record).
int vcGetWordTypeFromBook(std::int32_t position);

// Card getters (the card library must be open). Results as the book getters:
// the word and its length + 1; the pronunciation as vcGetPronFromBook; the
// meaning (after an optional '~', grade mark removed) and its length + 1.
int vcGetCardEnglishWord(std::int32_t cardId, std::string& word);
int vcGetCardPron(std::int32_t cardId, std::string& pron);
int vcGetCardExplain(std::int32_t cardId, std::string& meaning);

// The text's length in bytes.
int vcStringLenInBytes(std::string_view text);

// English glosses of a meaning: each pair of parentheses before the sample or
// memory-aid section ("(例)", "(记)") whose content is plain ASCII and whose
// ')' stands more than 5 bytes after its '('. The '(' and ')' places, counted
// in characters, go into pairs (replacing what it held); the number of pairs.
int vcFindEnglishMean(std::string_view meaning, std::vector<std::pair<int, int>>& pairs);

// The word in lower case with one letter, chosen at random, made a blank; the
// letter as the word has it at that place. A word without a letter a to z
// gives 0 and the lower-case word unchanged.
char vcExtractLetters(std::string_view word, std::string& blanked);

}  // namespace corvex
