#include "data/lib/headwords.h"

#include "data/lib/selection.h"
#include "data/lib/wordnet.h"

#include <QFile>
#include <algorithm>

namespace databuild {

namespace {

// The examination lists of the source: a word on one is taught in school.
constexpr std::string_view kSchoolTags[] = {"zk", "gk", "cet4", "cet6", "ky", "toefl", "ielts", "gre"};
constexpr std::size_t kExamplesKept = 8;

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isLetter(char c) { return isUpper(c) || isLower(c); }

bool allCapitals(std::string_view w) {
  int letters = 0;
  for (char c : w) {
    if (isLower(c)) return false;
    letters += isUpper(c);
  }
  return letters >= 2;
}

bool schoolWord(const Entry& e) {
  return std::any_of(std::begin(kSchoolTags), std::end(kSchoolTags), [&](std::string_view t) { return e.hasTag(t); });
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view l = text.substr(0, nl);
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.remove_suffix(1);
    if (!l.empty()) out.push_back(l);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

// The part of speech a meaning line starts with ("vt. 给" -> "v"), empty when none.
std::string linePos(std::string_view l) {
  std::size_t n = 0;
  while (n < l.size() && isLower(l[n])) ++n;
  if (n == 0 || n > 5 || n >= l.size() || l[n] != '.') return {};
  std::string p(l.substr(0, n));
  if (p == "vt" || p == "vi") return "v";
  if (p == "adj") return "a";
  if (p == "adv") return "r";
  return p;
}

// What a meaning line is: an everyday meaning, a field's term ("[计] 重构的"),
// or no meaning of a word to learn: a name ("[人名] 坎斯"), an archaism
// ("[古]注意的"), a foreign word ("<法>运动队"), an abbreviation's expansion.
// Meanings gathered from the web ("[网络] ...") are everyday ones.
enum class Meaning { Everyday, Field, Other };

Meaning meaningKind(std::string_view l) {
  const std::string pos = linePos(l);
  if (pos == "abbr") return Meaning::Other;
  std::string_view rest = pos.empty() ? l : l.substr(pos.size() + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.starts_with("<")) return Meaning::Other;
  if (!rest.starts_with("[")) return rest.empty() ? Meaning::Other : Meaning::Everyday;
  const std::size_t close = rest.find(']');
  const std::string_view label = rest.substr(1, close == std::string_view::npos ? 0 : close - 1);
  if (label == "网络") return Meaning::Everyday;
  for (std::string_view other : {"人名", "地名", "姓氏", "古", "废", "罕"})
    if (label == other) return Meaning::Other;
  return Meaning::Field;
}

bool hasMeaning(const Entry& e, Meaning kind) {
  for (std::string_view l : lines(e.translation))
    if (meaningKind(l) == kind) return true;
  return false;
}

// An old dictionary's pointer to another entry ("See Mathematical.", "Alt.
// of Saute", "Same as Ha.").
bool pointer(std::string_view l) {
  for (std::string_view mark : {"See ", "Same as "}) {
    const std::size_t at = l.find(mark);
    if (at != std::string_view::npos && at + mark.size() < l.size() && isUpper(l[at + mark.size()])) return true;
  }
  return l.find("Alt. of ") != std::string_view::npos;
}

// An English explanation of its own, not a pointer.
bool explained(const Entry& e) {
  for (std::string_view l : lines(e.definition))
    if (!pointer(l)) return true;
  return false;
}

// A spelling the source explains only as the same as another entry: a
// variant of that word (hah: "Same as Ha.", equivalency: "Same as
// Equivalence."), which is the headword. ("See Hem." of them points at an
// old form, not at the word itself.)
bool variantSpelling(const Entry& e) {
  const std::vector<std::string_view> l = lines(e.definition);
  return !l.empty() && std::all_of(l.begin(), l.end(), [](std::string_view line) {
    const std::size_t at = line.find("Same as ");
    return at != std::string_view::npos && at + 8 < line.size() && isUpper(line[at + 8]);
  });
}

// A capitalised word without a vowel letter is an abbreviation written
// without its dot (Dr, Mr, St, Ltd); hmm and nth, in lower case, are words.
bool abbreviationWithoutDot(std::string_view w) {
  if (w.size() < 2 || !isUpper(w[0]) || !std::all_of(w.begin() + 1, w.end(), isLower)) return false;
  return std::none_of(w.begin(), w.end(), [](char c) { return std::string_view("aeiouyAEIOUY").find(c) != std::string_view::npos; });
}

std::string lemmaOf(const Entry& e) {
  std::string_view x = e.exchange;
  while (!x.empty()) {
    const std::size_t slash = x.find('/');
    const std::string_view part = x.substr(0, slash);
    if (part.starts_with("0:")) return std::string(part.substr(2));
    if (slash == std::string_view::npos) break;
    x.remove_prefix(slash + 1);
  }
  return {};
}

bool plainLetters(std::string_view w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return isLetter(c) || c == '-'; });
}

bool isLemma(const HeadwordRules& rules, std::string_view folded) {
  return rules.lexicon && rules.lexicon->loaded && rules.lexicon->lemmas.count(std::string(folded));
}

// A compound of words ("ice-cream", "co-operation"): every part a word of the
// database, or a prefix the source lists ("co-").
bool wordCompound(const Source& src, const std::string& folded, const HeadwordRules& rules) {
  if (folded.find('-') == std::string::npos || !rules.lexicon || !rules.lexicon->loaded) return false;
  std::size_t start = 0;
  while (start <= folded.size()) {
    std::size_t dash = folded.find('-', start);
    if (dash == std::string::npos) dash = folded.size();
    const std::string part = folded.substr(start, dash - start);
    if (part.empty() || (!isLemma(rules, part) && !src.find(part + "-"))) return false;
    start = dash + 1;
  }
  return true;
}

bool realWord(const Source& src, const Entry& e, const std::string& folded, const HeadwordRules& rules) {
  if (isLemma(rules, folded)) return true;
  if (variantSpelling(e)) return false;
  const std::string lemma = foldWord(lemmaOf(e));
  if (!lemma.empty() && isLemma(rules, lemma)) return true;
  if (wordCompound(src, folded, rules)) return true;
  // Words the database lacks: known by frequency or taught, with an everyday
  // meaning, or with a field's meaning and an English explanation.
  if (!plainLetters(e.word)) return false;
  const bool explains = explained(e);
  const bool known = e.frq > 0 || e.bnc > 0 || ((schoolWord(e) || e.oxford > 0) && explains);
  return known && (hasMeaning(e, Meaning::Everyday) || (explains && hasMeaning(e, Meaning::Field)));
}

// The first meaning of a translation, without its part of speech and field
// label: "n. [计] 跳跃, 跳过" -> "跳跃".
std::string firstMeaning(std::string_view translation) {
  for (std::string_view l : lines(translation)) {
    const std::string pos = linePos(l);
    std::string_view rest = pos.empty() ? l : l.substr(pos.size() + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.starts_with("[")) rest.remove_prefix(std::min(rest.size(), rest.find(']') + 1));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    std::size_t end = rest.size();
    for (std::string_view sep : {",", "，", ";", "；", "(", "（", "/"}) end = std::min(end, rest.find(sep));
    if (end > 0 && end != std::string_view::npos) return std::string(rest.substr(0, end));
  }
  return {};
}

// An inflected form that is also a word of its own: a lemma of the database
// ("building", "left"), or a form whose meaning the source does not mark as
// the lemma's inflection and that brings a part of speech ("concerning"
// prep.) or a meaning ("cheers" 干杯) its lemma lacks.
// The entry with the translation the books show.
Entry asShown(const Entry& e, const HeadwordRules& rules) {
  Entry out = e;
  if (rules.shown) out.translation = rules.shown(e);
  return out;
}

bool ownWord(const Source& src, const Entry& e, const std::string& folded, const std::string& lemma,
             const HeadwordRules& rules) {
  if (isLemma(rules, folded)) return true;
  // The source's own note of an inflection: "（accident的复数）", "bear的过去分词".
  for (std::string_view mark : {"复数", "过去式", "过去分词", "现在分词", "第三人称", "比较级", "最高级", "ing形式"})
    if (e.translation.find(mark) != std::string::npos) return false;
  const Entry* found = src.find(lemma);
  if (!found) return true;
  const Entry shownBase = asShown(*found, rules);
  const Entry* base = &shownBase;
  std::string first;
  for (std::string_view l : lines(e.translation))
    if (!(first = linePos(l)).empty()) break;
  bool sharedPos = first.empty();
  for (std::string_view l : lines(base->translation)) sharedPos = sharedPos || linePos(l) == first;
  if (!sharedPos) return true;
  const std::string meaning = firstMeaning(e.translation);
  return !meaning.empty() && base->translation.find(meaning) == std::string::npos;
}

void note(HeadwordCounts* counts, HeadwordFault f, const std::string& word) {
  if (!counts) return;
  const auto k = static_cast<std::size_t>(f);
  ++counts->left[k];
  if (counts->examples[k].size() < kExamplesKept) counts->examples[k].push_back(word);
}

}  // namespace

const char* headwordFaultName(HeadwordFault f) {
  switch (f) {
    case HeadwordFault::None: return "headword";
    case HeadwordFault::MultiWord: return "several words";
    case HeadwordFault::Abbreviation: return "abbreviation with dots or without a vowel";
    case HeadwordFault::NotAWord: return "not a word";
    case HeadwordFault::Inflection: return "inflected form beside its lemma";
    case HeadwordFault::AllCapitals: return "abbreviation in capitals";
    case HeadwordFault::Blocked: return "obscenity or slur";
    case HeadwordFault::Duplicate: return "same word twice";
  }
  return "";
}

TimeSynsets timeSynsetsOfDataNoun(std::string_view text) {
  TimeSynsets out;
  for (std::string_view line : lines(text)) {
    // offset, lexicographer file, part of speech, word count, words with lexical ids
    std::vector<std::string_view> t;
    std::size_t i = 0;
    while (i < line.size() && t.size() < 64) {
      const std::size_t sp = line.find(' ', i);
      t.push_back(line.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i));
      if (sp == std::string_view::npos) break;
      i = sp + 1;
    }
    if (t.size() < 5 || t[1] != "28" || t[2] != "n") continue;
    const long count = std::strtol(std::string(t[3]).c_str(), nullptr, 16);
    std::vector<std::string> words;
    for (long k = 0; k < count && 4 + 2 * static_cast<std::size_t>(k) < t.size(); ++k) {
      std::string w(t[4 + 2 * static_cast<std::size_t>(k)]);
      const std::size_t paren = w.find('(');
      if (paren != std::string::npos) w.erase(paren);
      std::replace(w.begin(), w.end(), '_', ' ');
      words.push_back(std::move(w));
    }
    out.push_back(std::move(words));
  }
  return out;
}

TimeSynsets wordNetTimeSynsets(const QString& folder) {
  QFile f(folder + QStringLiteral("/data.noun"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  return timeSynsetsOfDataNoun(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

namespace {

// The synset of a word's main sense: the most tagged sense of its most
// tagged part of speech. Null when the tagged corpus never saw the word.
const WordNetSynset* mainSynset(const WordNet& net, const std::string& folded) {
  const char pos = mainPartOfSpeech(net, folded);
  if (pos == 0) return nullptr;
  for (const WordNetSense& sense : wordNetSenses(net, folded)) {
    const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(sense.synset)];
    if ((syn.pos == 's' ? 'a' : syn.pos) == pos) return sense.tagCount > 0 ? &syn : nullptr;
  }
  return nullptr;
}

}  // namespace

HeadwordLexicon headwordLexicon(const WordNet& net, const TimeSynsets& time, const Source& src) {
  HeadwordLexicon lex;
  lex.loaded = !net.empty();
  lex.lemmas.reserve(net.byLemma.size());
  for (const auto& [lemma, synsets] : net.byLemma) lex.lemmas.insert(lemma);
  // A name of time gives the word its capital only where the time synset is
  // the word's main sense: "may" is first the month, "march" first the month
  // among its nouns, but "sun" is first the star, not Sunday's short name.
  for (const std::vector<std::string>& words : time) {
    for (const std::string& name : words) {
      if (name.empty() || !isUpper(name[0]) || name.find(' ') != std::string::npos) continue;
      const std::string folded = foldWord(name);
      const WordNetSynset* main = mainSynset(net, folded);
      if (main && main->pos == 'n' && main->words == words) lex.capitalised[folded] = name;
    }
  }
  for (const Entry& e : src.entries) {
    if (!allCapitals(e.word) || e.isPhrase()) continue;
    // The word in lower case must head a sense of its own: "core" heads
    // {core, nucleus}, "fax" {fax, telefax}, but "cm" only abbreviates
    // {centimeter, centimetre, cm} and {curium, Cm}.
    const std::string folded = foldWord(e.word);
    for (const WordNetSense& sense : wordNetSenses(net, folded)) {
      const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(sense.synset)];
      if (!syn.words.empty() && syn.words.front() == folded) lex.lowered[folded] = folded;
    }
    // Nor does "am", but the source's meaning of AM is the verb form
    // ("be的单数第一人称"): a form of a word of the database.
    const std::vector<std::string_view> meaning = lines(e.translation);
    if (!meaning.empty()) {
      const std::string_view first = meaning.front();
      std::size_t n = 0;
      while (n < first.size() && isLower(first[n])) ++n;
      if (n > 0 && first.substr(n).starts_with("的") && lex.lemmas.count(std::string(first.substr(0, n))))
        lex.lowered[folded] = folded;
    }
  }
  return lex;
}

std::string headwordSpelling(std::string_view word, const HeadwordRules& rules) {
  if (rules.leadSpelling)
    if (std::string lead = rules.leadSpelling(word); !lead.empty()) return lead;
  if (!rules.lexicon || !rules.lexicon->loaded) return std::string(word);
  const std::string folded = foldWord(word);
  if (folded == word) {
    auto it = rules.lexicon->capitalised.find(folded);
    if (it != rules.lexicon->capitalised.end()) return it->second;
  }
  if (allCapitals(word)) {
    auto it = rules.lexicon->lowered.find(folded);
    if (it != rules.lexicon->lowered.end()) return it->second;
  }
  return std::string(word);
}

HeadwordFault headwordFault(const Source& src, const Entry& e, const std::unordered_set<std::string>& bookWords,
                            const HeadwordRules& rules) {
  const std::string& w = e.word;
  if (w.find(' ') != std::string::npos) return HeadwordFault::MultiWord;
  if (rules.blocked && rules.blocked(w)) return HeadwordFault::Blocked;
  if (w.find('.') != std::string::npos || abbreviationWithoutDot(w)) return HeadwordFault::Abbreviation;
  const std::string folded = foldWord(w);
  if (!realWord(src, e, folded, rules)) return HeadwordFault::NotAWord;
  const std::string lemma = foldWord(lemmaOf(e));
  if (!lemma.empty() && lemma != folded && bookWords.count(lemma) && !ownWord(src, asShown(e, rules), folded, lemma, rules))
    return HeadwordFault::Inflection;
  if (allCapitals(headwordSpelling(w, rules)) && !schoolWord(e)) return HeadwordFault::AllCapitals;
  return HeadwordFault::None;
}

Headwords wordBookHeadwords(const Source& src, const std::vector<int>& entries, const HeadwordRules& rules,
                            HeadwordCounts* counts) {
  std::unordered_set<std::string> bookWords;
  for (int i : entries) bookWords.insert(foldWord(src.entries[static_cast<std::size_t>(i)].word));
  Headwords out;
  std::unordered_set<std::string> seen;
  for (int i : entries) {
    const Entry& e = src.entries[static_cast<std::size_t>(i)];
    HeadwordFault f = headwordFault(src, e, bookWords, rules);
    std::string spelling = f == HeadwordFault::None ? headwordSpelling(e.word, rules) : e.word;
    if (f == HeadwordFault::None && !seen.insert(foldWord(spelling)).second) f = HeadwordFault::Duplicate;
    if (f != HeadwordFault::None) {
      note(counts, f, e.word);
      continue;
    }
    if (counts && spelling != e.word) {
      ++counts->respelled;
      if (counts->respelledExamples.size() < kExamplesKept) counts->respelledExamples.push_back(e.word + ">" + spelling);
    }
    out.entries.push_back(i);
    out.spellings.push_back(std::move(spelling));
  }
  return out;
}

}  // namespace databuild
