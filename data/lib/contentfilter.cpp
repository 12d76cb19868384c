#include "data/lib/contentfilter.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace databuild {

namespace {

// Our own English entries, for what the maintained list misses: the lemmas
// WordNet marks obscene, vulgar or an ethnic slur in their main sense (found by
// reading the marked synsets against the list), compounds and forms of listed
// words that its entries do not reach (found by reading every word of the
// examples, lemmas and common headwords against the list), and words whose
// only everyday use is sexual. Entries of several words block that phrase in
// texts. Words are matched whole: no stem is guessed ("scatter" is no form of
// scat, "spicy" none of spic).
const char* const kOwnEntries[] = {
    // obscene and vulgar
    "arse", "bollock", "bonk", "bugger", "buggery", "chickenshit", "cocksucker", "crap", "dickhead", "dogshit",
    "fucker", "fuckhead", "fuckup", "horseshit", "minge", "motherfucking", "nookie", "nooky", "piss", "pissed",
    "shite", "shithead", "shitless", "shtup", "turd", "wanker",
    // profanity: the expletive and its spellings
    "goddam", "goddamn", "goddamned", "goddamns", "goddamnit",
    // forms of listed words that the data holds (the filter matches whole words only)
    "arses", "assholes", "bastards", "bitchy", "cocksuckers", "crappy", "cunts", "dildos", "fags", "faggots", "fucked",
    "fuckers", "fucks", "fuckups", "masturbated", "masturbates", "negroes", "niggers", "orgies", "paedophiles",
    "pedophiles", "pisses", "pussies", "raped", "rapes", "rapists", "shits", "shitted", "shitting", "sluts",
    "turds", "twats", "wankers", "whored", "whores", "whoring",
    // ethnic slurs and slurs on a group (WordNet's "ethnic slur" and "offensive term for")
    "boche", "caffer", "caffre", "chinaman", "dago", "darkey", "darky", "ginzo", "greaseball", "half-breed",
    "half-caste", "honkie", "honky", "hymie", "injun", "jap", "kafir", "kraut", "krauthead", "nance", "nigra",
    "picaninny", "piccaninny", "pickaninny", "ponce", "poove", "pouf", "redskin", "sheeny", "slant-eye", "spik",
    "whitey", "wog", "wop", "yid",
    // sexual acts named by everyday words (goose: "pinch in the buttocks")
    "sexual intercourse", "sexual activity", "sexual pleasure", "sexual gratification", "sexual stimulation",
    "sexual arousal", "have sex", "had sex", "having sex", "make love", "making love", "made love", "get laid",
    "have intercourse", "in the buttocks",
};

// Words a book may hold although the maintained list names them: words the
// examination lists teach (the source's tags) whose main sense is a general
// one (WordNet's most tagged sense: cock tilts and is a rooster, a butt is an
// end, to escort is to accompany; cum is Latin "with", as in summa cum
// laude). The first kind passes in texts too; the second only as a word,
// since its texts are mostly about sex (sex, sexual) or crime (rape), and
// its obscene or offensive senses go by the Chinese sense terms (ass: 驴 and
// 笨蛋 stay). Of the second kind, ass and negro are kept out of related-word
// lines too (kNotRelated).
const char* const kAllowedEverywhere[] = {"bondage", "butt",  "cock",   "cocks", "cum",
                                          "domination", "escort", "grope", "snatch", "suck"};
const char* const kAllowedAsWord[] = {"ass",  "intercourse", "negro",    "nude",     "rape",
                                      "sex", "sexual",      "sexuality", "sexually", "spunk"};

// Words that a book may hold with the meaning its record shows, but that a
// related-word line, which shows the bare word, must not offer: their
// everyday bare use is an insult or a sexual one (idiot -> retard, screw -> hump,
// breast -> knocker).
// lousy shares its "very bad" sense with crappy and shitty: bare, it offers that slang.
// Insults and slang a school book would not print beside a plain word: idiot ->
// imbecile, cretin, moron, changeling; tiny, dwarf -> midget; toilet -> john,
// privy; coward -> cow; tease -> twit; baby -> babe; rather -> kinda.
const char* const kNotRelated[] = {"ass",     "chink", "dyke",  "fagot",  "homo",   "hump",       "knocker",
                                   "lousy",   "negro", "pansy", "puss",   "queer",  "retard",     "imbecile",
                                   "cretin",  "moron", "midget", "john",  "privy",  "changeling", "cow",
                                   "twit",    "babe",  "kinda",  "dimwit", "halfwit", "nitwit",   "dork"};

// Our own Chinese sense terms: sexual acts, obscenities and insults. The
// maintained Chinese list is not used: it holds words a dictionary needs
// (乳房 for breast, 卵子, 妓女, 精子); it served only to find what this
// list missed. Terms are whole enough not to match inside innocent senses
// (婆婆妈妈的人 holds 妈的, so 他妈 is listed instead).
const char* const kSenseTerms[] = {
    "性交", "交媾", "做爱", "口交", "肛交", "鸡奸", "兽奸", "轮奸", "手淫", "性行为", "他妈", "操你", "肏", "屄",
    "屌", "鸡巴", "傻逼", "傻比", "婊子", "贱人", "贱货", "骚货", "王八蛋", "狗娘养", "狗屁", "淫妇", "荡妇", "屁眼",
    "阴户", "女阴", "〈侮辱〉", "混账东西", "混帐东西", "娘们儿",
};

// Chinese terms of prostitution: a word that means it keeps it as its first
// sense (prostitute 妓女, harlot, geisha 艺妓), but a word whose first sense is
// another shows none of them beside it (tart 果馅饼 without 妓女, john 厕所
// without 嫖客).
const char* const kSideSenseTerms[] = {"妓", "娼", "嫖", "卖淫", "皮条"};

bool asciiLetterOrDigit(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A text's words, lower case: runs of letters, digits, inner apostrophes and
// any bytes beyond ASCII (the maintained list holds a pictograph); everything
// else (blanks, hyphens, punctuation) separates.
std::vector<std::string> tokens(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    while (!cur.empty() && cur.back() == '\'') cur.pop_back();
    if (!cur.empty()) out.push_back(cur);
    cur.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (asciiLetterOrDigit(c) || c >= 0x80) {
      cur += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else if (c == '\'' && !cur.empty() && i + 1 < text.size() &&
               asciiLetterOrDigit(static_cast<unsigned char>(text[i + 1]))) {
      cur += '\'';
    } else {
      flush();
    }
  }
  flush();
  return out;
}

std::string joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

}  // namespace

ContentFilter::ContentFilter() {
  for (const char* e : kOwnEntries) addEntry(e);
  for (const char* w : kAllowedEverywhere) m_allowed.emplace(w, true);
  for (const char* w : kAllowedAsWord) m_allowed.emplace(w, false);
  for (const char* w : kNotRelated) m_notRelated.insert(w);
  for (const char* t : kSenseTerms) m_senseTerms.emplace_back(t);
}

void ContentFilter::addEntry(std::string_view entry) {
  const std::vector<std::string> t = tokens(entry);
  if (t.size() == 1) m_words.insert(t.front());
  else if (t.size() > 1) {
    m_phrases.insert(joined(t));
    m_phraseStarts.insert(t.front());
  }
}

bool ContentFilter::addListFile(const std::string& path, std::string* error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) {
    if (error) *error = "cannot read the word list " + path;
    return false;
  }
  std::string text;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;) text.append(buf, n);
  // One entry a line. The package ships its list as a JSON array with one
  // string a line ("  \"entry\","), which is read the same way: the brackets,
  // the quotes and the comma around an entry are not part of it.
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + i, end - i);
    i = end + 1;
    auto trim = [&] {
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    };
    trim();
    if (line.empty() || line.front() == '#' || line == "[" || line == "]") continue;
    if (line.back() == ',') line.remove_suffix(1);
    trim();
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
    addEntry(line);
  }
  return true;
}

bool ContentFilter::listed(const std::string& token, bool inText) const {
  auto allowed = m_allowed.find(token);
  if (allowed != m_allowed.end() && (allowed->second || !inText)) return false;
  return m_words.count(token) != 0;
}

bool ContentFilter::blockedWord(std::string_view word) const {
  const std::vector<std::string> t = tokens(word);
  if (t.size() != 1) return !t.empty() && blockedTokens(word, false);
  return listed(t.front(), false);
}

bool ContentFilter::listedButAllowed(std::string_view word) const {
  const std::vector<std::string> t = tokens(word);
  return t.size() == 1 && m_words.count(t.front()) != 0 && m_allowed.count(t.front()) != 0;
}

bool ContentFilter::blockedRelatedWord(std::string_view word) const {
  if (blockedWord(word)) return true;
  const std::vector<std::string> t = tokens(word);
  return t.size() == 1 && m_notRelated.count(t.front()) != 0;
}

bool ContentFilter::blockedText(std::string_view text) const { return blockedTokens(text, true); }

bool ContentFilter::blockedDefinition(std::string_view text) const { return blockedTokens(text, false); }

bool ContentFilter::blockedTokens(std::string_view text, bool inText) const {
  const std::vector<std::string> t = tokens(text);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (listed(t[i], inText)) return true;
    if (m_phraseStarts.count(t[i]) == 0) continue;
    std::string phrase = t[i];
    for (std::size_t j = i + 1; j < t.size() && j < i + 8; ++j) {
      phrase += ' ' + t[j];
      if (m_phrases.count(phrase) != 0) return true;
    }
  }
  return false;
}

bool ContentFilter::blockedSense(std::string_view senseUtf8) const {
  for (const std::string& term : m_senseTerms)
    if (senseUtf8.find(term) != std::string_view::npos) return true;
  return false;
}

bool ContentFilter::sideSense(std::string_view senseUtf8) const {
  for (const char* term : kSideSenseTerms)
    if (senseUtf8.find(term) != std::string_view::npos) return true;
  return false;
}

bool ContentFilter::sideSenseBesideFirst(std::string_view meaningUtf8) const {
  // The first sense: from the first Chinese character to the next separator.
  const auto chinese = std::find_if(meaningUtf8.begin(), meaningUtf8.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const std::size_t start = static_cast<std::size_t>(chinese - meaningUtf8.begin());
  std::size_t end = meaningUtf8.size();
  for (std::string_view sep : {",", "，", ";", "；", " ", "\n"}) end = std::min(end, meaningUtf8.find(sep, start));
  for (const char* term : kSideSenseTerms)
    for (std::size_t at = meaningUtf8.find(term); at != std::string_view::npos; at = meaningUtf8.find(term, at + 1))
      if (at < start || at >= end) return true;
  return false;
}

}  // namespace databuild
