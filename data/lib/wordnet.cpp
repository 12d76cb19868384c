#include "data/lib/wordnet.h"

#include "data/lib/contentfilter.h"
#include "data/lib/termfixes.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <unordered_set>

namespace databuild {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool wordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Lemma as the files write it ("hot_dog", "beautiful(a)") to the text a
// reader expects ("hot dog", "beautiful").
std::string lemmaText(std::string_view raw) {
  std::string s(raw);
  const std::size_t paren = s.find('(');
  if (paren != std::string::npos && !s.empty() && s.back() == ')') s.erase(paren);
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

// The synsets' offsets are only unique within one part of speech; satellites
// ('s') live in the adjective file.
char fileOf(char pos) { return pos == 's' ? 'a' : pos; }

std::uint64_t key(char pos, long offset) {
  return (static_cast<std::uint64_t>(static_cast<unsigned char>(fileOf(pos))) << 40) | static_cast<std::uint64_t>(offset);
}

std::vector<std::string_view> tokens(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

bool number(std::string_view t, long& out, int base = 10) {
  if (t.empty() || t.size() > 12) return false;
  long v = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * base + d;
  }
  out = v;
  return true;
}

// The quoted parts of a gloss: `definition; "example one"; "example two"`.
std::vector<std::string> glossExamples(std::string_view gloss) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while ((i = gloss.find('"', i)) != std::string_view::npos) {
    const std::size_t end = gloss.find('"', i + 1);
    if (end == std::string_view::npos) break;
    std::string s(gloss.substr(i + 1, end - i - 1));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    if (!s.empty()) out.push_back(std::move(s));
    i = end + 1;
  }
  return out;
}

// The definition of a gloss: the text before its first quoted sentence,
// without the separators and blanks around it.
std::string glossDefinition(std::string_view gloss) {
  std::size_t end = gloss.find('"');
  std::string_view d = gloss.substr(0, end == std::string_view::npos ? gloss.size() : end);
  while (!d.empty() && (d.back() == ' ' || d.back() == ';' || d.back() == '\r' || d.back() == '\n')) d.remove_suffix(1);
  while (!d.empty() && d.front() == ' ') d.remove_prefix(1);
  return std::string(d);
}

bool parseLine(std::string_view line, char filePos, WordNet& net) {
  const std::size_t bar = line.find(" | ");
  const std::vector<std::string_view> t = tokens(line.substr(0, bar));
  long offset = 0, wordCount = 0, pointerCount = 0, ignored = 0;
  if (t.size() < 4 || !number(t[0], offset) || !number(t[1], ignored) || t[2].size() != 1) return false;
  const char pos = t[2][0];
  if (fileOf(pos) != filePos || !number(t[3], wordCount, 16) || wordCount < 1) return false;
  std::size_t at = 4;
  WordNetSynset syn;
  syn.pos = pos;
  syn.offset = offset;
  for (long w = 0; w < wordCount; ++w) {
    if (at + 1 >= t.size()) return false;
    syn.words.push_back(lemmaText(t[at]));
    at += 2;  // lemma, lex id
  }
  if (at >= t.size() || !number(t[at++], pointerCount)) return false;
  std::vector<WordNet::Unresolved> pending;
  for (long p = 0; p < pointerCount; ++p) {
    if (at + 3 >= t.size()) return false;
    long target = 0, st = 0;
    if (t[at + 2].size() != 1 || !number(t[at + 1], target) || !number(t[at + 3], st, 16)) return false;
    WordNetPointer ptr;
    ptr.symbol = std::string(t[at]);
    ptr.sourceWord = static_cast<int>(st >> 8);
    ptr.targetWord = static_cast<int>(st & 0xFF);
    pending.push_back({0, syn.pointers.size(), t[at + 2][0], target});
    syn.pointers.push_back(std::move(ptr));
    at += 4;
  }
  if (bar != std::string_view::npos) {
    const std::string_view gloss = line.substr(bar + 3);
    syn.examples = glossExamples(gloss);
    syn.gloss = glossDefinition(gloss);
  }
  const int index = static_cast<int>(net.synsets.size());
  net.offsets[key(pos, offset)] = index;
  for (WordNet::Unresolved& p : pending) {
    p.synset = index;
    net.unresolved.push_back(p);
  }
  for (const std::string& w : syn.words) {
    auto& list = net.byLemma[lower(w)];
    if (list.empty() || list.back() != index) list.push_back(index);
  }
  net.synsets.push_back(std::move(syn));
  return true;
}

// Calls f for every line that is not empty and not part of the licence
// header (whose lines start with blanks).
template <typename F>
void forEachLine(std::string_view text, F f) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    i = end + 1;
    if (!line.empty() && line.front() != ' ') f(line);
  }
}

// The part of speech of a sense key's synset type (1 noun, 2 verb, 3
// adjective, 4 adverb, 5 adjective satellite), 0 for anything else.
char senseKeyPos(char type) {
  switch (type) {
    case '1': return 'n';
    case '2': return 'v';
    case '3': case '5': return 'a';
    case '4': return 'r';
    default: return 0;
  }
}

std::string countKey(std::string_view lemma, char pos, long number) {
  return lower(lemma) + '%' + pos + '%' + std::to_string(number);
}

}  // namespace

bool containsWholeWord(std::string_view text, std::string_view needle) {
  if (needle.empty() || needle.size() > text.size()) return false;
  const std::string t = lower(text), n = lower(needle);
  std::size_t i = 0;
  while ((i = t.find(n, i)) != std::string::npos) {
    const bool before = i == 0 || !wordChar(t[i - 1]);
    const bool after = i + n.size() >= t.size() || !wordChar(t[i + n.size()]);
    if (before && after) return true;
    ++i;
  }
  return false;
}

void parseWordNetData(std::string_view text, char pos, WordNet& out, long* bad) {
  forEachLine(text, [&](std::string_view line) {
    if (!parseLine(line, pos, out) && bad) ++*bad;
  });
}

void parseWordNetCounts(std::string_view text, WordNet& out, long* bad) {
  forEachLine(text, [&](std::string_view line) {
    const std::vector<std::string_view> t = tokens(line);
    long sense = 0, count = 0;
    const std::size_t percent = t.empty() ? std::string_view::npos : t[0].find('%');
    if (t.size() != 3 || percent == std::string_view::npos || percent + 1 >= t[0].size() || !number(t[1], sense) ||
        !number(t[2], count)) {
      if (bad) ++*bad;
      return;
    }
    const char pos = senseKeyPos(t[0][percent + 1]);
    if (pos == 0) {
      if (bad) ++*bad;
      return;
    }
    out.tagCounts[countKey(t[0].substr(0, percent), pos, sense)] = static_cast<int>(count);
  });
}

void parseWordNetIndex(std::string_view text, char pos, WordNet& out, long* bad) {
  forEachLine(text, [&](std::string_view line) {
    const std::vector<std::string_view> t = tokens(line);
    long synsets = 0, pointers = 0;
    auto fail = [&] {
      if (bad) ++*bad;
    };
    if (t.size() < 4 || !number(t[2], synsets) || !number(t[3], pointers)) return fail();
    const std::size_t first = 4 + static_cast<std::size_t>(pointers) + 2;
    if (synsets < 1 || first + static_cast<std::size_t>(synsets) != t.size()) return fail();
    std::vector<WordNetSense>& list = out.senses[lower(lemmaText(t[0]))];
    for (long n = 0; n < synsets; ++n) {
      long offset = 0;
      if (!number(t[first + static_cast<std::size_t>(n)], offset)) return fail();
      auto it = out.offsets.find(key(pos, offset));
      if (it == out.offsets.end()) continue;
      auto c = out.tagCounts.find(countKey(t[0], pos, n + 1));
      list.push_back({it->second, c == out.tagCounts.end() ? 0 : c->second});
    }
  });
}

namespace {

// The usage domains a teacher would not offer, and the archaic one.
bool domainIs(const WordNet& net, int target, std::initializer_list<const char*> names) {
  if (target < 0) return false;
  for (const std::string& w : net.synsets[static_cast<std::size_t>(target)].words)
    for (const char* d : names)
      if (lower(w) == d) return true;
  return false;
}

// Glosses that say their words are obscene, vulgar, offensive, derogatory,
// disparaging, an ethnic slur or slang: "obscene terms for female genitals",
// "(ethnic slur) offensive term for ...", "vulgar slang for anus", "slang for a
// jail", "(British slang) a prison". Glosses that only mention such things
// ("an offensive against an enemy", "censorship because of perceived
// obscenity") do not.
bool markedGloss(const std::string& gloss) {
  // The marker stands at the start: "(ethnic slur) ...", "(offensive slang) ...",
  // "obscene terms for", "a disparaging term for", "vulgar slang for", "slang for".
  static const QRegularExpression re(
      QStringLiteral("^\\((?:[a-z]+ )*(?:slang|offensive|vulgar|obscene|derogatory|disparaging|ethnic slur)\\b[^)]*\\)"
                     "|^(?:an? |the )?(?:[a-z]+ )?(?:obscene|vulgar|offensive|derogatory|disparaging)"
                     "(?: and [a-z]+)? (?:slang|terms?|names?|words?|expressions?)\\b"
                     "|^(?:an? )?(?:[a-z]+ )?slang (?:for|term)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return re.match(QString::fromStdString(gloss)).hasMatch();
}

bool archaicGloss(const std::string& gloss) { return gloss.rfind("(archaic", 0) == 0; }

// A lemma is restricted when its main sense is.
void noteRestrictedLemmas(WordNet& net) {
  for (const auto& [lemma, list] : net.senses)
    if (!list.empty() && net.synsets[static_cast<std::size_t>(list.front().synset)].restricted)
      net.restrictedLemmas.insert(lemma);
  for (const auto& [lemma, list] : net.byLemma)
    if (net.senses.count(lemma) == 0 && !list.empty() && net.synsets[static_cast<std::size_t>(list.front())].restricted)
      net.restrictedLemmas.insert(lemma);
}

}  // namespace

void resolveWordNet(WordNet& net) {
  for (const WordNet::Unresolved& p : net.unresolved) {
    auto it = net.offsets.find(key(p.pos, p.offset));
    net.synsets[static_cast<std::size_t>(p.synset)].pointers[p.pointer].target = it == net.offsets.end() ? -1 : it->second;
  }
  net.unresolved.clear();
  net.tagCounts.clear();
  for (auto& [lemma, list] : net.senses)
    std::stable_sort(list.begin(), list.end(),
                     [](const WordNetSense& a, const WordNetSense& b) { return a.tagCount > b.tagCount; });
  // A synset that points at one of the restricted usage domains is left out;
  // a single word that such a pointer marks is never a related word.
  for (WordNetSynset& syn : net.synsets) {
    if (markedGloss(syn.gloss)) syn.restricted = true;
    if (archaicGloss(syn.gloss)) syn.archaic = true;
    for (const WordNetPointer& p : syn.pointers) {
      if (p.symbol != ";u") continue;
      if (domainIs(net, p.target, {"archaism"})) {
        if (p.sourceWord == 0) syn.archaic = true;
        continue;
      }
      if (!domainIs(net, p.target, {"vulgarism", "obscenity", "slang", "ethnic slur", "disparagement"})) continue;
      if (p.sourceWord == 0) syn.restricted = true;
      else if (static_cast<std::size_t>(p.sourceWord) <= syn.words.size())
        net.restrictedLemmas.insert(lower(syn.words[static_cast<std::size_t>(p.sourceWord) - 1]));
    }
  }
  noteRestrictedLemmas(net);
}

void applyContentFilter(WordNet& net, const ContentFilter& filter) {
  // Only the definition restricts a synset here: one listed lemma (threesome
  // beside trio and triad, bollocks beside botch and bungle) does not make the
  // sense obscene; the filter drops that lemma where it would be shown. Nor
  // does a synset restricted here make its lemmas restricted elsewhere.
  for (std::size_t i = 0; i < net.synsets.size(); ++i) {
    WordNetSynset& syn = net.synsets[i];
    if (!syn.restricted && filter.blockedDefinition(syn.gloss)) syn.restricted = true;
    std::erase_if(syn.examples, [&](const std::string& ex) { return filter.blockedText(ex); });
    bool blockedLemma = false;
    for (const std::string& w : syn.words) blockedLemma = blockedLemma || filter.blockedWord(w);
    if (!blockedLemma) continue;
    for (const std::string& w : syn.words)
      if (filter.listedButAllowed(w)) net.hiddenSenses.insert(lower(w) + '\t' + std::to_string(i));
  }
  hideProstitutionSenses(net);
}

bool loadWordNet(const QString& folder, WordNet& out, QString* error) {
  auto read = [&](const char* name, auto parse) {
    QFile f(folder + u'/' + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("cannot read %1 (Debian package wordnet-base)").arg(f.fileName());
      return false;
    }
    const QByteArray bytes = f.readAll();
    parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return true;
  };
  static const char kinds[] = {'n', 'v', 'a', 'r'};
  static const char* const data[] = {"data.noun", "data.verb", "data.adj", "data.adv"};
  static const char* const index[] = {"index.noun", "index.verb", "index.adj", "index.adv"};
  for (int k = 0; k < 4; ++k)
    if (!read(data[k], [&](std::string_view t) { parseWordNetData(t, kinds[k], out); })) return false;
  if (!read("cntlist.rev", [&](std::string_view t) { parseWordNetCounts(t, out); })) return false;
  for (int k = 0; k < 4; ++k)
    if (!read(index[k], [&](std::string_view t) { parseWordNetIndex(t, kinds[k], out); })) return false;
  resolveWordNet(out);
  return true;
}

int synsetAt(const WordNet& net, char pos, long offset) {
  auto it = net.offsets.find(key(pos, offset));
  if (it == net.offsets.end()) return -1;
  const char p = net.synsets[static_cast<std::size_t>(it->second)].pos;
  // Adjectives and their satellites share a file: either letter names them.
  return p == pos || (fileOf(p) == 'a' && fileOf(pos) == 'a') ? it->second : -1;
}

std::vector<WordNetSense> wordNetSenses(const WordNet& net, std::string_view word) {
  const std::string w = lower(word);
  auto it = net.senses.find(w);
  if (it != net.senses.end() && !it->second.empty()) return it->second;
  std::vector<WordNetSense> out;
  auto by = net.byLemma.find(w);
  if (by != net.byLemma.end())
    for (int s : by->second) out.push_back({s, 0});
  return out;
}

std::vector<WordNetSense> spelledSenses(const WordNet& net, std::string_view word) {
  std::vector<WordNetSense> all = wordNetSenses(net, word), exact;
  if (!net.hiddenSenses.empty()) {
    const std::string prefix = lower(word) + '\t';
    std::erase_if(all, [&](const WordNetSense& s) { return net.hiddenSenses.count(prefix + std::to_string(s.synset)) != 0; });
  }
  // A sense counts when its synset spells the word as it is; a word whose
  // spelling no synset has takes them all ("phd": "PhD").
  for (const WordNetSense& s : all)
    for (const std::string& l : net.synsets[static_cast<std::size_t>(s.synset)].words)
      if (l == word) {
        exact.push_back(s);
        break;
      }
  return exact.empty() ? all : exact;
}

int PosEvidence::index(char pos) {
  switch (pos) {
    case 'n': return 0;
    case 'v': return 1;
    case 'a': case 's': return 2;
    case 'r': return 3;
    default: return -1;
  }
}

PosEvidence posEvidence(const WordNet& net, std::string_view word) {
  PosEvidence e;
  for (const WordNetSense& s : spelledSenses(net, word)) {
    const int k = PosEvidence::index(net.synsets[static_cast<std::size_t>(s.synset)].pos);
    if (k < 0) continue;
    e.known[k] = true;
    e.count[k] += s.tagCount;
  }
  return e;
}

char mainPartOfSpeech(const WordNet& net, std::string_view word) {
  static const char kinds[] = {'n', 'v', 'a', 'r'};
  PosEvidence e;
  for (const WordNetSense& s : wordNetSenses(net, word)) {
    const int k = PosEvidence::index(net.synsets[static_cast<std::size_t>(s.synset)].pos);
    if (k >= 0) e.count[k] += s.tagCount;
  }
  int best = -1;
  for (int k = 0; k < 4; ++k)
    if (e.count[k] > 0 && (best < 0 || e.count[k] > e.count[best])) best = k;
  return best < 0 ? 0 : kinds[best];
}

std::vector<WordNetSense> mainSenses(const WordNet& net, std::string_view word) {
  const std::vector<WordNetSense> all = spelledSenses(net, word);
  std::vector<WordNetSense> out;
  const int top = all.empty() ? 0 : all.front().tagCount;
  for (const WordNetSense& s : all)
    if (!net.synsets[static_cast<std::size_t>(s.synset)].restricted && (top == 0 || s.tagCount > 0)) out.push_back(s);
  return out;
}

std::vector<WordNetGloss> wordNetGlosses(const WordNet& net, std::string_view word) {
  std::vector<WordNetGloss> out;
  std::unordered_set<std::string> seen;
  for (const WordNetSense& s : spelledSenses(net, word)) {
    const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(s.synset)];
    if (syn.restricted || syn.gloss.empty() || !seen.insert(syn.gloss).second) continue;
    out.push_back({syn.pos == 's' ? 'a' : syn.pos, syn.gloss, s.tagCount});
  }
  return out;
}

namespace {

// The senses with the main one (synset `first`) moved to the front, added
// when it is not among them.
std::vector<WordNetSense> mainFirst(std::vector<WordNetSense> senses, const std::vector<WordNetSense>& all, int first) {
  if (first < 0) return senses;
  auto it = std::find_if(senses.begin(), senses.end(), [&](const WordNetSense& s) { return s.synset == first; });
  if (it != senses.end()) {
    std::rotate(senses.begin(), it, it + 1);
    return senses;
  }
  auto a = std::find_if(all.begin(), all.end(), [&](const WordNetSense& s) { return s.synset == first; });
  senses.insert(senses.begin(), a != all.end() ? *a : WordNetSense{first, 0});
  return senses;
}

}  // namespace

std::vector<WordNetExample> wordNetExamples(const WordNet& net, std::string_view word,
                                            const std::vector<std::string>& forms, int first) {
  std::vector<WordNetExample> out;
  std::unordered_set<std::string> seen;
  for (const WordNetSense& sense : mainFirst(mainSenses(net, word), spelledSenses(net, word), first)) {
    const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(sense.synset)];
    if (syn.restricted || syn.archaic) continue;
    for (const std::string& ex : syn.examples) {
      bool found = containsWholeWord(ex, word);
      for (std::size_t f = 0; !found && f < forms.size(); ++f) found = containsWholeWord(ex, forms[f]);
      if (found && seen.insert(ex).second) out.push_back({syn.pos, ex, sense.tagCount, sense.synset == first});
    }
  }
  return out;
}

std::vector<WordNetSense> relatedSenses(const WordNet& net, std::string_view word, std::string_view kinds, int first) {
  std::vector<WordNetSense> shown;
  int total = 0;
  if (first >= 0) {
    const WordNetSynset& main = net.synsets[static_cast<std::size_t>(first)];
    if (main.restricted || kinds.find(main.pos == 's' ? 'a' : main.pos) == std::string_view::npos) first = -1;
  }
  const std::vector<WordNetSense> all = spelledSenses(net, word);
  // A word whose main sense is known takes its related words from that sense
  // alone: accent's 口音 has no "stress" or "emphasize", afford's 买得起 no "yield".
  if (first >= 0)
    for (const WordNetSense& s : all)
      if (s.synset == first) return {s};
  for (const WordNetSense& s : mainFirst(all, all, first)) {
    const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(s.synset)];
    if (syn.restricted || kinds.find(syn.pos == 's' ? 'a' : syn.pos) == std::string_view::npos) continue;
    shown.push_back(s);
    total += s.tagCount;
  }
  std::vector<WordNetSense> out;
  if (total == 0) {
    // No evidence: the database's first sense of each part of speech.
    std::string seen;
    for (const WordNetSense& s : shown) {
      const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(s.synset)];
      const char pos = syn.pos == 's' ? 'a' : syn.pos;
      // The main sense stands for its part of speech.
      if (seen.find(pos) != std::string::npos) continue;
      seen += pos;
      out.push_back(s);
    }
    return out;
  }
  // The most often tagged first (spelledSenses' order), until they make up
  // kMainSenseShare of the word's tagged uses.
  int covered = 0;
  for (const WordNetSense& s : shown) {
    if (s.synset == first) {  // the main sense leads, tagged or not
      out.push_back(s);
      covered += s.tagCount;
      continue;
    }
    if (s.tagCount == 0 || covered >= kMainSenseShare * total) break;
    out.push_back(s);
    covered += s.tagCount;
  }
  return out;
}

WordNetRelations wordNetRelations(const WordNet& net, std::string_view word, std::string_view kinds, int first) {
  const std::string self = lower(word);
  WordNetRelations out;
  std::unordered_set<std::string> seen[3];
  auto add = [&](int kind, const std::string& w, char pos = 0) {
    const std::string l = lower(w);
    if (w.find(' ') != std::string::npos || l == self || net.restrictedLemmas.count(l) != 0) return;
    std::vector<std::string>& list = kind == 0 ? out.synonyms : kind == 1 ? out.antonyms : out.derived;
    if (!seen[kind].insert(l).second) return;
    list.push_back(w);
    if (kind == 0) out.synonymPos.push_back(pos == 's' ? 'a' : pos);
  };
  // A synonym is listed only where the synset is its own first sense of that
  // part of speech: a learner reads a word in the sense it has most often, so
  // "battery" beside shelling reads as the cell, "late" beside recently as 晚.
  auto ownFirstSense = [&](const std::string& w, int synset) {
    auto it = net.senses.find(lower(w));
    if (it == net.senses.end()) return true;
    const auto posOf = [&](int s) {
      const char p = net.synsets[static_cast<std::size_t>(s)].pos;
      return p == 's' ? 'a' : p;
    };
    for (const WordNetSense& s : it->second)
      if (posOf(s.synset) == posOf(synset)) return s.synset == synset;
    return true;
  };
  for (const WordNetSense& sense : relatedSenses(net, word, kinds, first)) {
    const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(sense.synset)];
    int me = 0;  // 1-based place of the word in this synset
    for (std::size_t w = 0; w < syn.words.size(); ++w) {
      if (lower(syn.words[w]) == self) me = static_cast<int>(w) + 1;
      else if (ownFirstSense(syn.words[w], sense.synset)) add(0, syn.words[w], syn.pos);
    }
    for (const WordNetPointer& p : syn.pointers) {
      const int kind = p.symbol == "!" ? 1 : p.symbol == "+" ? 2 : -1;
      if (kind < 0 || p.target < 0) continue;
      if (p.sourceWord != 0 && p.sourceWord != me) continue;  // a pointer of another word of the synset
      const WordNetSynset& target = net.synsets[static_cast<std::size_t>(p.target)];
      if (p.targetWord > 0) {
        if (static_cast<std::size_t>(p.targetWord) <= target.words.size()) add(kind, target.words[static_cast<std::size_t>(p.targetWord) - 1]);
      } else {
        for (const std::string& w : target.words) add(kind, w);
      }
    }
  }
  return out;
}

}  // namespace databuild
