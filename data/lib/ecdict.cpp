/*
 * Loads the word source from CSV, either from a file or from text in memory, into a Source, and
 * indexes it for lookup. Both loaders hand a CsvReader to readAll. It maps header names to column
 * positions, turns each row of the header's width into an Entry and then calls Source::index.
 * index keeps two maps of positions into entries, one by exact spelling and one by
 * ASCII-lowercased spelling. find tries the exact map before the folded one, so index must run
 * again whenever entries changes.
 */
#include "data/lib/ecdict.h"

#include "data/lib/csv.h"

#include <QFile>
#include <charconv>
#include <cstdio>
#include <memory>

namespace databuild {

// A tag matches only as a whole blank-separated piece, so "cet4" does not match "cet46".
bool Entry::hasTag(std::string_view tag) const {
  std::string_view t = tags;
  while (!t.empty()) {
    std::size_t sp = t.find(' ');
    std::string_view one = t.substr(0, sp);
    if (one == tag) return true;
    if (sp == std::string_view::npos) break;
    t.remove_prefix(sp + 1);
  }
  return false;
}

namespace {
// Only ASCII A–Z are lowered; UTF-8 bytes pass unchanged.
std::string folded(std::string_view w) {
  std::string s(w);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
// How well known an entry is: tagged, ranked and explained entries first.
int weight(const Entry& e) {
  // Tags outweigh rank and translation together: tagged with a translation scores 4+0+1=5,
  // untagged but ranked and translated only 2+1=3.
  return (e.tags.empty() ? 0 : 4) + (e.frq > 0 || e.bnc > 0 ? 2 : 0) + (e.translation.empty() ? 0 : 1);
}
}  // namespace

int Source::findIndex(std::string_view word) const {
  auto it = byWord.find(std::string(word));
  if (it != byWord.end()) return it->second;
  auto ft = byFolded.find(folded(word));
  return ft == byFolded.end() ? -1 : ft->second;
}

const Entry* Source::find(std::string_view word) const {
  int i = findIndex(word);
  return i < 0 ? nullptr : &entries[static_cast<std::size_t>(i)];
}

void Source::index() {
  byWord.clear();
  byFolded.clear();
  byWord.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // emplace keeps the first row of a repeated exact spelling.
    byWord.emplace(entries[i].word, static_cast<int>(i));
    auto [it, fresh] = byFolded.emplace(folded(entries[i].word), static_cast<int>(i));
    // A later row replaces the kept one only with strictly higher weight, so ties keep the
    // earliest row.
    if (!fresh && weight(entries[i]) > weight(entries[static_cast<std::size_t>(it->second)]))
      it->second = static_cast<int>(i);
  }
}

namespace {

int toInt(std::string_view s) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // Empty or non-numeric fields give 0, the same as "none"; from_chars takes a leading number, so
  // "12x" gives 12.
  return r.ec == std::errc() ? v : 0;
}

bool readAll(CsvReader& reader, Source& out, QString* error) {
  std::vector<std::string> f;
  // The first row is the header.
  if (!reader.next(f)) {
    if (error) *error = QStringLiteral("the word source is empty");
    return false;
  }
  // Without this the first name would not equal "word".
  if (!f.empty() && f[0].rfind("\xEF\xBB\xBF", 0) == 0) f[0].erase(0, 3);  // byte order mark
  enum Col { Word, Phonetic, Definition, Translation, Exchange, Tag, Frq, Bnc, Collins, Oxford, Count };
  const char* names[Count] = {"word", "phonetic", "definition", "translation", "exchange",
                              "tag",  "frq",      "bnc",        "collins",     "oxford"};
  int col[Count];
  // A name found twice takes its last column.
  for (int c = 0; c < Count; ++c) {
    col[c] = -1;
    for (std::size_t i = 0; i < f.size(); ++i)
      if (f[i] == names[c]) col[c] = static_cast<int>(i);
  }
  if (col[Word] < 0 || col[Phonetic] < 0 || col[Translation] < 0) {
    if (error) *error = QStringLiteral("the word source lacks the columns word, phonetic and translation");
    return false;
  }
  const std::size_t width = f.size();
  // Optional columns that are absent read as empty, giving empty strings and zero numbers.
  auto field = [&](int c) -> std::string_view {
    return col[c] >= 0 ? std::string_view(f[static_cast<std::size_t>(col[c])]) : std::string_view();
  };
  while (reader.next(f)) {
    if (f.size() != width) {
      // A row of a single empty field is skipped without being counted.
      if (!(f.size() == 1 && f[0].empty())) ++out.badRows;
      continue;
    }
    Entry e;
    e.word = std::string(field(Word));
    // Rows without a word are dropped uncounted.
    if (e.word.empty()) continue;
    e.phonetic = unescapeField(field(Phonetic));
    e.definition = unescapeField(field(Definition));
    e.translation = unescapeField(field(Translation));
    // exchange and tags are copied raw; only the three text fields go through unescapeField.
    e.exchange = std::string(field(Exchange));
    e.tags = std::string(field(Tag));
    e.frq = toInt(field(Frq));
    e.bnc = toInt(field(Bnc));
    e.collins = toInt(field(Collins));
    e.oxford = toInt(field(Oxford));
    out.entries.push_back(std::move(e));
  }
  // Rows are appended, so entries already in out are indexed along with the new ones.
  out.index();
  return true;
}

}  // namespace

bool loadSource(const QString& path, Source& out, QString* error) {
  // The file is closed when this scope ends on every return path.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(QFile::encodeName(path).constData(), "rb"),
                                                        &std::fclose);
  if (!file) {
    if (error) *error = QStringLiteral("cannot open %1").arg(path);
    return false;
  }
  CsvReader reader(file.get());
  return readAll(reader, out, error);
}

bool loadSourceText(std::string_view text, Source& out, QString* error) {
  CsvReader reader(text);
  return readAll(reader, out, error);
}

}  // namespace databuild
