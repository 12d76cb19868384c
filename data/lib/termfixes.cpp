#include "data/lib/termfixes.h"

#include "data/lib/mainsense.h"
#include "data/lib/meaning.h"
#include "data/lib/wordnet.h"
#include "platform/codepage.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace databuild {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// What comes before a line's meanings: a field ("[计] "), a part of speech ("vt. ").
const QRegularExpression& linePrefix() {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(?:\\[[^\\]]{1,8}\\]\\s*)?(?:[a-z]{1,5}\\.(?:\\s*&\\s*[a-z]{1,5}\\.)?\\s*)?"));
  return re;
}

// A line's meanings, each with the separator that follows it ("", at the end).
struct LineParts {
  QString prefix;
  std::vector<std::pair<QString, QString>> items;
};

LineParts lineParts(const QString& line) {
  static const QRegularExpression sep(QStringLiteral("\\s*[,，;；]\\s*"));
  LineParts p;
  const auto m = linePrefix().match(line);
  p.prefix = line.left(m.capturedLength());
  const QString rest = line.mid(m.capturedLength());
  qsizetype at = 0;
  for (auto it = sep.globalMatch(rest); it.hasNext();) {
    const auto s = it.next();
    p.items.emplace_back(rest.mid(at, s.capturedStart() - at), s.captured());
    at = s.capturedEnd();
  }
  p.items.emplace_back(rest.mid(at), QString());
  return p;
}

bool holdsMeaning(const QString& translation, const QString& term) {
  for (const QString& line : translation.split(u'\n'))
    for (const auto& item : lineParts(line).items)
      if (item.first.trimmed() == term) return true;
  return false;
}

}  // namespace

TermTable parseTermTable(std::string_view utf8, std::vector<std::string>* faults) {
  TermTable t;
  std::set<std::pair<std::string, std::string>> seen;
  forEachTextLine(utf8, [&](int n, std::string_view line) {
    auto fault = [&](const char* why) {
      if (faults) faults->push_back("line " + std::to_string(n) + ": " + why);
    };
    const std::vector<std::string_view> f = splitTabs(line);
    if (f.size() != 3) return fault("not 3 fields separated by TAB");
    if (std::any_of(f.begin(), f.end(), [](std::string_view s) { return s.empty(); })) return fault("an empty field");
    TermRow r{n, std::string(f[0]), std::string(f[1]), f[2] == "-" ? std::string() : std::string(f[2])};
    if (r.wrong == "-") return fault("no wrong term");
    if (r.right == r.wrong) return fault("the right term is the wrong one");
    if (!seen.insert({r.word, r.wrong}).second) return fault("the same word and term twice");
    t.rows.push_back(std::move(r));
  });
  return t;
}

std::vector<std::string> termTableFaults(const TermTable& table, const Source& src, const SenseTable* senses) {
  std::vector<std::string> faults;
  for (const TermRow& r : table.rows) {
    auto fault = [&](const char* why) { faults.push_back("line " + std::to_string(r.line) + " " + r.word + ": " + why); };
    const auto it = src.byWord.find(r.word);
    if (it == src.byWord.end()) {
      fault("not a word of the source");
      continue;
    }
    const std::string& t = src.entries[static_cast<std::size_t>(it->second)].translation;
    if (r.right.empty() ? !holdsMeaning(qs(t), qs(r.wrong)) : t.find(r.wrong) == std::string::npos)
      fault(r.right.empty() ? "the translation has no such meaning" : "the translation does not hold the term");
    int unmapped = 0;
    lexor::toGbk(qs(r.right), &unmapped);
    if (unmapped) fault("the right term is not in code page 936");
  }
  std::map<std::string, std::vector<const TermRow*>> byWord;
  for (const TermRow& r : table.rows) byWord[r.word].push_back(&r);
  for (const auto& [word, rows] : byWord) {
    const auto it = src.byWord.find(word);
    if (it == src.byWord.end()) continue;
    const std::string& t = src.entries[static_cast<std::size_t>(it->second)].translation;
    const SenseRow* sense = senses ? senses->find(word) : nullptr;
    const bool led = sense && !sense->lead.isEmpty();
    // Rows that drop every meaning a word has, with no lead to give it one,
    // would take the word out of its books without a word from anyone.
    if (!led && !qs(t).trimmed().isEmpty() && qs(mendedTranslation(t, rows)).trimmed().isEmpty())
      faults.push_back("line " + std::to_string(rows.back()->line) + " " + word +
                       ": the rows drop every meaning of the word");
    if (!led) continue;
    // A dropped term the lead names comes back in the lead's line: the row
    // must still take it from another line, or it does nothing.
    const std::string all = ledTranslation(mendedTranslation(t, rows), sense->linePos(), sense->lead);
    for (const TermRow* r : rows) {
      if (!r->right.empty() || !sense->lead.contains(qs(r->wrong))) continue;
      std::vector<const TermRow*> others = rows;
      std::erase(others, r);
      if (ledTranslation(mendedTranslation(t, others), sense->linePos(), sense->lead) == all)
        faults.push_back("line " + std::to_string(r->line) + " " + r->word +
                         ": the word's lead in senses.txt names the term, so dropping it does nothing");
    }
  }
  return faults;
}

std::string mendedTranslation(std::string_view translationUtf8, const std::vector<const TermRow*>& rows) {
  QString t = qs(translationUtf8);
  for (const TermRow* r : rows) {
    const QString wrong = qs(r->wrong), right = qs(r->right);
    // A right term mends its text wherever it stands (使披斗蓬 becomes
    // 使披斗篷), unless it holds the wrong one: then it completes a whole term
    // (槌 becomes 小木槌), and inside a longer one (议事槌, 小木槌) the text is
    // complete already. A dropped term goes as a whole, and a line it empties.
    if (!right.isEmpty() && !right.contains(wrong)) {
      t.replace(wrong, right);
      continue;
    }
    QStringList lines;
    for (const QString& line : t.split(u'\n')) {
      LineParts p = lineParts(line);
      bool changed = false;
      if (right.isEmpty()) {
        changed = std::erase_if(p.items, [&](const auto& item) { return item.first.trimmed() == wrong; }) > 0;
        if (p.items.empty()) continue;
        p.items.back().second.clear();
      } else {
        for (auto& item : p.items)
          if (item.first.trimmed() == wrong) {
            item.first = right;
            changed = true;
          }
      }
      if (!changed) {
        lines << line;
        continue;
      }
      QString out = p.prefix;
      for (const auto& [item, sep] : p.items) out += item + sep;
      lines << out;
    }
    t = lines.join(u'\n');
  }
  return t.toStdString();
}

void applyTermTable(const TermTable& table, Source& src) {
  std::map<int, std::vector<const TermRow*>> byEntry;
  for (const TermRow& r : table.rows) {
    const auto it = src.byWord.find(r.word);
    if (it != src.byWord.end()) byEntry[it->second].push_back(&r);
  }
  for (const auto& [i, rows] : byEntry) {
    Entry& e = src.entries[static_cast<std::size_t>(i)];
    e.translation = mendedTranslation(e.translation, rows);
  }
}

bool mendSourceTerms(const QString& file, Source& src, QString* error, const SenseTable* senses) {
  QByteArray bytes;
  QFile f(file);
  if (f.exists()) {
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("cannot read %1").arg(file);
      return false;
    }
    bytes = f.readAll();
  }
  std::vector<std::string> faults;
  const TermTable table =
      parseTermTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &faults);
  for (std::string& fault : termTableFaults(table, src, senses)) faults.push_back(std::move(fault));
  if (!faults.empty()) {
    QStringList shown;
    for (std::size_t i = 0; i < faults.size() && i < 10; ++i) shown << QString::fromStdString(faults[i]);
    if (error) *error = QStringLiteral("text/terms.txt: %1 faults: %2").arg(faults.size()).arg(shown.join(QStringLiteral("; ")));
    return false;
  }
  applyTermTable(table, src);
  return true;
}

bool prostitutionGloss(std::string_view gloss) {
  // Prostitution named as one of a list is not the sense's subject (racket:
  // "extortion or fraud or drug peddling or prostitution"; street: "poverty
  // and crime and prostitution").
  static const QRegularExpression listed(QStringLiteral("\\b(?:and|or) prostitution\\b"));
  const QString g = qs(gloss).toLower();
  return g.contains(QStringLiteral("prostitut")) && !g.contains(listed);
}

void hideProstitutionSenses(WordNet& net) {
  for (std::size_t i = 0; i < net.synsets.size(); ++i) {
    if (!prostitutionGloss(net.synsets[i].gloss)) continue;
    for (const std::string& w : net.synsets[i].words) {
      const std::vector<WordNetSense> senses = spelledSenses(net, w);
      if (senses.empty() || senses.front().synset == static_cast<int>(i)) continue;
      net.hiddenSenses.insert(QString::fromStdString(w).toLower().toStdString() + '\t' + std::to_string(i));
    }
  }
}

}  // namespace databuild
