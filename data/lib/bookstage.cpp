// The shipped books, the root and category books and the root libraries.
#include "data/lib/builder.h"
#include "data/lib/bookwrite.h"
#include "data/lib/headwords.h"
#include "data/lib/roots.h"
#include "data/lib/selection.h"

#include "engine/roots_writer.h"

#include <QFile>
#include <limits>

namespace databuild {

namespace {

// A root's explanation must fit the engine's root text buffer.
constexpr std::size_t kRootTextBytes = corvex::kRootTextMax;

bool readText(const BuildContext& ctx, const char* name, QByteArray& out, QString* error) {
  QFile f(QDir(ctx.options.texts).filePath(QString::fromLatin1(name)));
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(f.fileName());
    return false;
  }
  out = f.readAll();
  return true;
}

std::vector<BookWord> recordsOf(BuildContext& ctx, const std::vector<int>& entries,
                                const std::vector<std::string>* spellings = nullptr) {
  std::vector<BookWord> words;
  words.reserve(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = ctx.source.entries[static_cast<std::size_t>(entries[k])];
    // The synthesiser spoke the word as the book writes it.
    const std::string& spelling = spellings ? (*spellings)[k] : e.word;
    words.push_back(bookWord(e, ctx.ipaOf(spelling), ctx.report.text, ctx.report.bookPhonetics, ctx.otherCaseIpa(e.word)));
    words.back().word = spelling;
  }
  return words;
}

int withExamples(const BuildContext& ctx, const std::vector<int>& entries) {
  int n = 0;
  for (int i : entries) n += ctx.withExamples.count(foldWord(ctx.source.entries[static_cast<std::size_t>(i)].word)) != 0;
  return n;
}

void addBookWords(BuildContext& ctx, const std::vector<std::string>& spellings) {
  ctx.bookWords.insert(ctx.bookWords.end(), spellings.begin(), spellings.end());
}

}  // namespace

std::string rootExplanation(const BuildContext& ctx, const PlannedRoot& r, TextStats& stats) {
  std::string text = gbk(QString::fromStdString(r.line.root) + QStringLiteral("（") +
                             QString::fromStdString(r.line.meaning) + QStringLiteral("）："),
                         stats);
  bool first = true;
  for (std::size_t k = 0; k < r.entries.size(); ++k) {
    const Entry& e = ctx.source.entries[static_cast<std::size_t>(r.entries[k])];
    std::string part = r.spellings[k];
    // The gloss is the word's main sense: the first meaning of its most used
    // part of speech, not whatever the source happens to list first.
    auto pos = ctx.mainPos.find(e.word);
    const QString gloss = mainMeaning(e.translation, pos == ctx.mainPos.end() ? 0 : pos->second);
    if (!gloss.isEmpty()) part += ' ' + gbk(gloss, stats);
    const std::string sep = first ? std::string() : gbk(QStringLiteral("；"), stats);
    if (text.size() + sep.size() + part.size() > kRootTextBytes) break;
    text += sep + part;
    first = false;
  }
  return text;
}

namespace {

// The frequency levels take the most frequent entries that can be headwords
// at all, so that a level keeps its thousand words; the inflections are
// judged within each level, as in every other book.
std::vector<int> levelCandidates(BuildContext& ctx, const HeadwordRules& rules) {
  std::vector<int> out;
  const std::unordered_set<std::string> none;
  for (int i : selectByFrequency(ctx.source, std::numeric_limits<std::size_t>::max())) {
    if (out.size() >= ctx.options.frequencyWords) break;
    const Entry& e = ctx.source.entries[static_cast<std::size_t>(i)];
    const HeadwordFault f = headwordFault(ctx.source, e, none, rules);
    if (f == HeadwordFault::None) {
      out.push_back(i);
      continue;
    }
    HeadwordCounts& c = ctx.report.headwords;
    const auto k = static_cast<std::size_t>(f);
    ++c.left[k];
    if (c.examples[k].size() < 8) c.examples[k].push_back(e.word);
  }
  return out;
}

}  // namespace

bool planBooks(BuildContext& ctx, QString* error) {
  // The headword rule needs the lexical database: it is read here, before the
  // sound (which speaks the headwords as the books write them).
  if (!ctx.options.wordnet.isEmpty() && ctx.wordnet.empty()) {
    if (!loadWordNet(ctx.options.wordnet, ctx.wordnet, error)) return false;
    ctx.lexicon = headwordLexicon(ctx.wordnet, wordNetTimeSynsets(ctx.options.wordnet), ctx.source);
  }
  if (!loadSenseTable(ctx, ctx.wordnet, error)) return false;
  const HeadwordRules rules = ctx.headwordRules();
  const std::vector<int> levels = levelCandidates(ctx, rules);
  for (const BookSpec& spec : shippedBooks()) {
    const std::vector<int> selected = selectBook(ctx.source, spec, levels);
    if (selected.empty()) continue;  // nothing in the source honestly fits: the book stays absent
    Headwords h = wordBookHeadwords(ctx.source, selected, rules, &ctx.report.headwords);
    addBookWords(ctx, h.spellings);
    ctx.books.push_back({spec, std::move(h.entries), std::move(h.spellings)});
  }
  QByteArray text;
  std::vector<RootLine> rootLines, categoryLines;
  if (!readText(ctx, "roots.txt", text, error) ||
      !parseRootList(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), rootLines, error))
    return false;
  if (!readText(ctx, "categories.txt", text, error) ||
      !parseCategoryList(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), categoryLines,
                         error))
    return false;
  ctx.roots = planRoots(ctx.source, rootLines);
  ctx.categories = planRoots(ctx.source, categoryLines);
  addBookWords(ctx, ctx.roots.bookSpellings);
  addBookWords(ctx, ctx.categories.bookSpellings);
  return true;
}

bool buildBooks(BuildContext& ctx, QString* error) {
  const QString folder = ctx.path(QStringLiteral("bdclib"));
  for (const PlannedBook& b : ctx.books) {
    if (!writeBook(folder, b.spec.id, recordsOf(ctx, b.entries, &b.spellings), error)) return false;
    ctx.report.books.push_back({b.spec.id, b.spec.title, static_cast<int>(b.entries.size()), withExamples(ctx, b.entries)});
  }
  return true;
}

bool buildRootBooks(BuildContext& ctx, QString* error) {
  const QString folder = ctx.path(QStringLiteral("bdclib"));
  // The root book 7b0: prefixes, roots and suffixes in list order, each root's
  // words one run of its index.
  const RootPlan& roots = ctx.roots;
  if (!writeBook(folder, "7b0", recordsOf(ctx, roots.bookEntries, &roots.bookSpellings), error)) return false;
  ctx.report.books.push_back(
      {"7b0", "英语单词词根记忆大全", static_cast<int>(roots.bookEntries.size()), withExamples(ctx, roots.bookEntries)});
  ctx.report.roots = static_cast<int>(roots.roots.size());
  ctx.report.missingListWords = roots.missing;

  // Type 4 (root.mdb): root and meaning. Types 0 to 3: the roots in two
  // halves, the prefixes, the suffixes; their explanations lie in the .sea
  // file of the same name. All point at the same runs of 7b0.
  corvex::RootLibraryWriter byRoot(4);
  std::vector<corvex::RootLibraryWriter> typed = {corvex::RootLibraryWriter(0), corvex::RootLibraryWriter(1),
                                                  corvex::RootLibraryWriter(2), corvex::RootLibraryWriter(3)};
  std::size_t rootCount = 0, rootSeen = 0;
  for (const PlannedRoot& r : roots.roots) rootCount += r.line.kind == RootKind::Root;
  for (const PlannedRoot& r : roots.roots) {
    int type = 2;
    if (r.line.kind == RootKind::Root) type = rootSeen++ < (rootCount + 1) / 2 ? 0 : 1;
    if (r.line.kind == RootKind::Suffix) type = 3;
    if (!byRoot.addRoot(gbk(QString::fromStdString(r.line.root), ctx.report.text),
                        gbk(QString::fromStdString(r.line.meaning), ctx.report.text), r.first, r.count) ||
        !typed[static_cast<std::size_t>(type)].addRootText(rootExplanation(ctx, r, ctx.report.text), r.first, r.count)) {
      if (error) *error = QStringLiteral("line %1 does not fit a root record").arg(r.line.line);
      return false;
    }
  }
  typed.push_back(std::move(byRoot));
  for (const corvex::RootLibraryWriter& w : typed) {
    if (!w.save(folder)) {
      if (error) *error = QStringLiteral("cannot write the root libraries in %1").arg(folder);
      return false;
    }
  }

  // The category book 8b0 and its library flc.mdb: category and English name.
  const RootPlan& cats = ctx.categories;
  if (!writeBook(folder, "8b0", recordsOf(ctx, cats.bookEntries, &cats.bookSpellings), error)) return false;
  ctx.report.books.push_back(
      {"8b0", "英语单词分类记忆", static_cast<int>(cats.bookEntries.size()), withExamples(ctx, cats.bookEntries)});
  ctx.report.categories = static_cast<int>(cats.roots.size());
  ctx.report.missingListWords.insert(ctx.report.missingListWords.end(), cats.missing.begin(), cats.missing.end());
  corvex::RootLibraryWriter flc(5);
  for (const PlannedRoot& r : cats.roots) {
    if (!flc.addRoot(gbk(QString::fromStdString(r.line.root), ctx.report.text),
                     gbk(QString::fromStdString(r.line.meaning), ctx.report.text), r.first, r.count)) {
      if (error) *error = QStringLiteral("category line %1 does not fit a root record").arg(r.line.line);
      return false;
    }
  }
  if (!flc.save(folder)) {
    if (error) *error = QStringLiteral("cannot write the category library in %1").arg(folder);
    return false;
  }
  return true;
}

}  // namespace databuild
