#include "data/lib/wordnet.h"

#include <QFile>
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
  if (bar != std::string_view::npos) syn.examples = glossExamples(line.substr(bar + 3));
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
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    i = end + 1;
    if (line.empty() || line.front() == ' ') continue;  // the licence header
    if (!parseLine(line, pos, out) && bad) ++*bad;
  }
}

void resolveWordNet(WordNet& net) {
  for (const WordNet::Unresolved& p : net.unresolved) {
    auto it = net.offsets.find(key(p.pos, p.offset));
    net.synsets[static_cast<std::size_t>(p.synset)].pointers[p.pointer].target = it == net.offsets.end() ? -1 : it->second;
  }
  net.unresolved.clear();
  net.offsets.clear();
}

bool loadWordNet(const QString& folder, WordNet& out, QString* error) {
  static const std::pair<const char*, char> files[] = {{"data.noun", 'n'}, {"data.verb", 'v'}, {"data.adj", 'a'}, {"data.adv", 'r'}};
  for (const auto& [name, pos] : files) {
    QFile f(folder + u'/' + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("cannot read %1 (Debian package wordnet-base)").arg(f.fileName());
      return false;
    }
    const QByteArray bytes = f.readAll();
    parseWordNetData(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), pos, out);
  }
  resolveWordNet(out);
  return true;
}

std::vector<WordNetExample> wordNetExamples(const WordNet& net, std::string_view word,
                                            const std::vector<std::string>& forms) {
  std::vector<WordNetExample> out;
  auto it = net.byLemma.find(lower(word));
  if (it == net.byLemma.end()) return out;
  std::unordered_set<std::string> seen;
  for (int s : it->second) {
    const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(s)];
    for (const std::string& ex : syn.examples) {
      bool found = containsWholeWord(ex, word);
      for (std::size_t f = 0; !found && f < forms.size(); ++f) found = containsWholeWord(ex, forms[f]);
      if (found && seen.insert(ex).second) out.push_back({syn.pos, ex});
    }
  }
  return out;
}

WordNetRelations wordNetRelations(const WordNet& net, std::string_view word) {
  WordNetRelations out;
  auto it = net.byLemma.find(lower(word));
  if (it == net.byLemma.end()) return out;
  const std::string self = lower(word);
  std::unordered_set<std::string> seen[3];
  auto add = [&](int kind, const std::string& w) {
    if (w.find(' ') != std::string::npos || lower(w) == self) return;
    std::vector<std::string>& list = kind == 0 ? out.synonyms : kind == 1 ? out.antonyms : out.derived;
    if (seen[kind].insert(lower(w)).second) list.push_back(w);
  };
  for (int s : it->second) {
    const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(s)];
    int me = 0;  // 1-based place of the word in this synset
    for (std::size_t w = 0; w < syn.words.size(); ++w) {
      if (lower(syn.words[w]) == self) me = static_cast<int>(w) + 1;
      else add(0, syn.words[w]);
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
