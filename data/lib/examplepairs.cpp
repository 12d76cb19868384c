/*
 * Reads and checks the written example pairs. parseExamplePairs turns each four-field TAB line
 * into an ExamplePair and indexes it by folded word. pairFault judges one pair through a fixed
 * order of tests and returns the first reason, or empty when all pass. Before the content filter
 * and topic list see the English, withoutOwnWord strips the pair's own word and its forms, so a
 * pair for "beer" may name beer. shapedSentence, apart from this, capitalises a sentence and
 * closes it with a stop.
 */
#include "data/lib/examplepairs.h"

#include "data/lib/dictbuild.h"
#include "data/lib/mainsense.h"
#include "data/lib/selection.h"
#include "platform/codepage.h"

#include <QString>
#include <algorithm>
#include <cctype>

namespace databuild {

ExamplePairs parseExamplePairs(std::string_view utf8, std::vector<std::string>* faults) {
  ExamplePairs out;
  forEachTextLine(utf8, [&](int number, std::string_view line) {
    const std::vector<std::string_view> f = splitTabs(line);
    if (f.size() != 4) {
      if (faults) faults->push_back("line " + std::to_string(number) + ": not 4 fields separated by TAB");
      return;
    }
    // The index is recorded before the push, so pairs.size() is exactly the new pair's position.
    out.byWord[foldWord(f[0])].push_back(out.pairs.size());
    out.pairs.push_back({number, std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3])});
  });
  return out;
}

// Only these four ids count; other ids return false.
bool schoolBook(std::string_view id) { return id == "12b0" || id == "12b1" || id == "1b0" || id == "1b1"; }

bool keptOutTopic(std::string_view english) {
  // Violence and killing, weapons, drink, drugs, cigarettes, gambling.
  static const char* const words[] = {
      "kill",      "kills",     "killed",     "killing",  "killer",    "murder",   "murders",   "murdered",
      "murderer",  "gun",       "guns",       "rifle",    "pistol",    "bomb",     "bombs",     "bombed",
      "weapon",    "weapons",   "shoot",      "shooting", "stab",      "stabbed",  "execute",   "executed",
      "execution", "suicide",   "corpse",     "terrorist", "drunk",    "beer",     "wine",      "whisky",
      "whiskey",   "vodka",     "alcohol",    "cigarette", "cigarettes", "cigar",  "cigars",    "tobacco",
      "smoking",   "drug",      "drugs",      "cocaine",  "heroin",    "gamble",   "gambling",  "casino",
      "bet",       "bets",      "betting"};
  for (const char* w : words)
    if (containsWholeWord(english, w)) return true;
  return false;
}

std::string withoutOwnWord(std::string_view english, std::string_view word) {
  std::string stem = foldWord(word);
  // The final e is dropped from stems longer than three letters, so "make" becomes "mak" and also
  // catches "making"; "use" keeps its e.
  if (stem.size() > 3 && stem.back() == 'e') stem.pop_back();
  std::string out;
  std::size_t i = 0;
  while (i < english.size()) {
    std::size_t j = i;
    while (j < english.size() && std::isalpha(static_cast<unsigned char>(english[j]))) ++j;
    if (j == i) {
      out += english[i++];
      continue;
    }
    const std::string token = foldWord(english.substr(i, j - i));
    // Tokens beginning with the stem are left out, spacing and punctuation kept: word "stab" turns
    // "He stabbed it." into "He  it.". A stem under three letters removes nothing.
    if (!(stem.size() >= 3 && token.starts_with(stem))) out.append(english.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string pairFault(const ExamplePair& p, const ContentFilter& filter) {
  if (p.word.empty()) return "no word";
  if (!closedClassPos(p.pos) && p.pos != "n" && p.pos != "v" && p.pos != "a" && p.pos != "r")
    return "unknown part of speech " + p.pos;
  for (const std::string* field : {&p.word, &p.english, &p.chinese})
    if (field->find_first_of("$[]~*{}") != std::string::npos) return "a character of the record format ($ [ ] ~ * { })";
  const std::string& e = p.english;
  for (char ch : e) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Rejects tabs and every byte of a multi-byte UTF-8 character.
    if (c < 0x20 || c >= 0x7F) return "English not plain text";
  }
  int words = 0;
  bool inWord = false;
  // Words are runs of non-blank characters, so "Hi ,  there." counts three: "Hi", "," and
  // "there.".
  for (char c : e) {
    if (c == ' ') inWord = false;
    else if (!inWord) {
      inWord = true;
      ++words;
    }
  }
  if (words < kPairMinWords || words > kPairMaxWords) return "English of " + std::to_string(words) + " words";
  // front() and back() are safe here because at least kPairMinWords words mean a non-empty string.
  if (e.front() < 'A' || e.front() > 'Z') return "English does not start with a capital";
  if (e.back() != '.' && e.back() != '?' && e.back() != '!') return "English does not end with . ? or !";
  if (!clozeBlankable(e, p.word)) return "the cloze finds no form of the word";
  const std::string around = withoutOwnWord(e, p.word);
  if (filter.blockedText(around)) return "blocked by the content filter";
  if (keptOutTopic(around)) return "a topic school books keep out";
  // Trimmed first so trailing whitespace cannot hide the final mark.
  const QString zh = QString::fromUtf8(p.chinese.data(), static_cast<qsizetype>(p.chinese.size())).trimmed();
  if (zh.isEmpty()) return "no translation";
  // Checks each UTF-16 unit against the CJK Unified Ideographs block.
  if (std::none_of(zh.begin(), zh.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }))
    return "translation holds no Chinese";
  if (!zh.endsWith(u'。') && !zh.endsWith(u'？') && !zh.endsWith(u'！')) return "translation does not end with 。？or！";
  int unmapped = 0;
  // Only the count of unmapped characters is used; the converted text is discarded.
  lexor::toGbk(zh, &unmapped);
  if (unmapped != 0) return "translation outside code page 936";
  return {};
}

std::string shapedSentence(std::string_view sentence) {
  std::string s(sentence);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.empty()) return s;
  if (s.front() >= 'a' && s.front() <= 'z') s.front() = static_cast<char>(s.front() - 'a' + 'A');
  const char last = s.back();
  // "It rains," becomes "It rains."; "He said \"go\"" gets its stop after the quote.
  if (last != '.' && last != '?' && last != '!') {
    // A closing quote or bracket keeps its place after the stop's.
    if (last == ';' || last == ',' || last == ':') s.back() = '.';
    else s += '.';
  }
  return s;
}

}  // namespace databuild
