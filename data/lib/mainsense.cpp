#include "data/lib/mainsense.h"

#include "data/lib/selection.h"

#include "platform/codepage.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace databuild {

namespace {


// Blanks and underscores are one, letter case ignored.
std::string lemmaKey(std::string_view s) {
  std::string out = foldWord(s);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

// A Chinese term as compared: without notes in parentheses and the
// adjective's or adverb's ending (活跃的 and 活跃 are one term).
QString termKey(QString t) {
  static const QRegularExpression notes(QStringLiteral("[(（][^)）]*[)）]"));
  t.remove(notes);
  t = t.trimmed();
  if (t.size() > 1 && (t.endsWith(u'的') || t.endsWith(u'地'))) t.chop(1);
  return t;
}

char openPos(const QString& label) {
  for (char p : {'n', 'v', 'a', 'r'})
    if (labelHasPartOfSpeech(label, p)) return p;
  return 0;
}

}  // namespace

bool closedClassPos(std::string_view pos) {
  static const char* const closed[] = {"prep", "conj", "pron", "art", "aux", "num", "int"};
  for (const char* c : closed)
    if (pos == c) return true;
  return false;
}

int synsetOfId(const WordNet& net, std::string_view id) {
  if (id.size() != 10 || id[8] != '-') return -1;
  long offset = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    if (id[i] < '0' || id[i] > '9') return -1;
    offset = offset * 10 + (id[i] - '0');
  }
  const char pos = id[9];
  if (pos != 'n' && pos != 'v' && pos != 'a' && pos != 's' && pos != 'r') return -1;
  return synsetAt(net, pos, offset);
}

const SenseRow* SenseTable::find(std::string_view word) const {
  auto it = byWord.find(std::string(word));
  if (it != byWord.end()) return &rows[it->second];
  auto f = byFolded.find(foldWord(word));
  return f == byFolded.end() ? nullptr : &rows[f->second];
}

std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

void forEachTextLine(std::string_view utf8, const std::function<void(int, std::string_view)>& take) {
  int number = 0;
  std::size_t i = 0;
  while (i <= utf8.size()) {
    std::size_t end = utf8.find('\n', i);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(i, end - i);
    i = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    take(number, line);
  }
}

SenseTable parseSenseTable(std::string_view utf8, std::vector<std::string>* faults) {
  SenseTable t;
  int number = 0;
  auto fault = [&](const std::string& why) {
    if (faults) faults->push_back("line " + std::to_string(number) + ": " + why);
  };
  forEachTextLine(utf8, [&](int n, std::string_view line) {
    number = n;
    const std::vector<std::string_view> f = splitTabs(line);
    if (f.size() != 4 && f.size() != 5) {
      fault("not 4 or 5 fields separated by TAB");
      return;
    }
    if (std::any_of(f.begin(), f.end(), [](std::string_view x) { return x.empty(); })) {
      fault("an empty field");
      return;
    }
    SenseRow r;
    r.line = number;
    r.word = std::string(f[0]);
    r.pos = std::string(f[1]);
    // vi or vt: a verb whose intransitive (or transitive) line leads.
    if (r.pos == "vi" || r.pos == "vt") {
      r.verbLine = r.pos;
      r.pos = "v";
    }
    r.synset = std::string(f[2]);
    if (f[3] != "-")
      for (const QString& term : QString::fromUtf8(f[3].data(), static_cast<qsizetype>(f[3].size())).split(u'，'))
        if (!term.trimmed().isEmpty()) r.lead << term.trimmed();
    if (f.size() == 5) r.gloss = std::string(f[4]);
    if (t.byWord.count(r.word) != 0) {
      fault(r.word + " twice");
      return;
    }
    t.byWord.emplace(r.word, t.rows.size());
    t.byFolded.emplace(foldWord(r.word), t.rows.size());
    t.rows.push_back(std::move(r));
  });
  return t;
}

std::vector<std::string> senseTableFaults(const SenseTable& table, const WordNet& net) {
  std::vector<std::string> out;
  for (const SenseRow& r : table.rows) {
    auto fault = [&](const std::string& why) { out.push_back("line " + std::to_string(r.line) + " " + r.word + ": " + why); };
    const bool closed = closedClassPos(r.pos);
    if (!closed && r.pos != "n" && r.pos != "v" && r.pos != "a" && r.pos != "r") {
      fault("unknown part of speech " + r.pos);
      continue;
    }
    for (const QString& term : r.lead) {
      int unmapped = 0;
      lexor::toGbk(term, &unmapped);
      if (unmapped != 0) fault("lead term outside code page 936: " + term.toStdString());
    }
    // A verb is explained as a learner's dictionary does: "to leave ...";
    // an -ing or -ed form as the form reads ("drawing people towards you").
    const bool form = r.word.ends_with("ing") || r.word.ends_with("ed");
    if (r.pos == "v" && !form && !r.gloss.empty() && !r.gloss.starts_with("to ") && !r.gloss.starts_with("(") &&
        !r.gloss.starts_with("used "))
      fault("a verb's gloss does not begin with \"to\"");
    if (r.synset == "-") {
      if (!closed && r.gloss.empty()) fault("no synset and no gloss");
      continue;
    }
    if (closed) {
      fault("a closed class names a synset");
      continue;
    }
    const int s = synsetOfId(net, r.synset);
    if (s < 0) {
      fault("no synset " + r.synset);
      continue;
    }
    const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(s)];
    const char p = syn.pos == 's' ? 'a' : syn.pos;
    if (p != r.pos[0]) {
      fault("synset " + r.synset + " is not of part of speech " + r.pos);
      continue;
    }
    const std::string key = lemmaKey(r.word);
    if (std::none_of(syn.words.begin(), syn.words.end(), [&](const std::string& w) { return lemmaKey(w) == key; }))
      fault("synset " + r.synset + " does not hold the word");
  }
  return out;
}

void parseChineseWordNet(std::string_view utf8, const WordNet& net, ChineseWordNet& out) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t end = utf8.find('\n', i);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(i, end - i);
    i = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> f = splitTabs(line);
    if (f.size() < 3 || f[1] != "cmn:lemma") continue;
    const int s = synsetOfId(net, f[0]);
    if (s < 0) continue;
    const QString lemma = termKey(QString::fromUtf8(f[2].data(), static_cast<qsizetype>(f[2].size())));
    if (!lemma.isEmpty()) out.lemmas[s].push_back(lemma);
  }
}

bool loadChineseWordNet(const QString& file, const WordNet& net, ChineseWordNet& out, QString* error) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(file);
    return false;
  }
  const QByteArray bytes = f.readAll();
  parseChineseWordNet(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), net, out);
  return true;
}

int alignedSense(const WordNet& net, const ChineseWordNet& cow, std::string_view word,
                 const std::vector<SenseLine>& lines) {
  if (lines.empty() || cow.empty() || !lines.front().field.isEmpty()) return -1;
  const char pos = openPos(lines.front().pos);
  if (pos == 0) return -1;
  QStringList terms;
  for (const QString& item : lines.front().items) terms << termKey(item);
  int best = -1;
  double bestScore = 0;
  for (const WordNetSense& s : spelledSenses(net, word)) {
    const WordNetSynset& syn = net.synsets[static_cast<std::size_t>(s.synset)];
    if (syn.restricted || (syn.pos == 's' ? 'a' : syn.pos) != pos) continue;
    auto it = cow.lemmas.find(s.synset);
    if (it == cow.lemmas.end()) continue;
    // Each matched term counts, an earlier one more: 1, 1/2, 1/3, ...
    double score = 0;
    for (qsizetype k = 0; k < terms.size(); ++k)
      if (!terms[k].isEmpty() && std::find(it->second.begin(), it->second.end(), terms[k]) != it->second.end())
        score += 1.0 / static_cast<double>(k + 1);
    if (score > bestScore) {
      bestScore = score;
      best = s.synset;
    }
  }
  return best;
}

MainSense MainSenseIndex::of(const WordNet& net, const Entry& e) const {
  MainSense m;
  if (table) {
    if (const SenseRow* r = table->find(e.word)) {
      m.from = SenseFrom::Table;
      m.synset = r->synset == "-" ? -1 : synsetOfId(net, r->synset);
      m.gloss = r->gloss;
      m.label = r->pos == "a" ? "adj." : r->pos == "r" ? "adv." : r->pos + '.';
      return m;
    }
  }
  // Most entries are words the database lacks: nothing to align.
  if (cow && !cow->empty() && !wordNetSenses(net, e.word).empty()) {
    m.synset = alignedSense(net, *cow, e.word, parseTranslation(e.translation));
    if (m.synset >= 0) m.from = SenseFrom::Aligned;
  }
  return m;
}

bool fieldDefinition(std::string_view definition) {
  if (definition.empty() || definition.front() != '(') return false;
  const std::size_t close = definition.find(')');
  if (close == std::string_view::npos) return false;
  const std::string inside = foldWord(definition.substr(1, close - 1));
  // Notes on use, register or grammar name no field.
  static const char* const notes[] = {"usually", "often", "sometimes", "especially", "followed", "used", "of ",
                                      "informal", "formal", "plural", "chiefly", "british", "us", "literary",
                                      "archaic", "obsolete", "figurative", "nonstandard", "colloquial", "in ",
                                      "with", "by ", "a ", "an ", "the ", "when", "not ", "also", "as ", "euphemism",
                                      "dated", "rare", "old", "humorous", "singular", "adj", "adv", "n.", "v.",
                                      "slang", "offensive", "vulgar", "ethnic", "disparaging", "derogatory",
                                      "preceded", "postpositive", "comparative", "superlative", "medieval"};
  for (const char* n : notes)
    if (inside.rfind(n, 0) == 0) return false;
  if (inside.size() > 40) return false;
  return std::all_of(inside.begin(), inside.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || c == ' ' || c == '-' || c == ','; });
}

}  // namespace databuild
