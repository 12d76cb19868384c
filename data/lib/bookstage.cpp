// The shipped books, the root and category books and the root libraries.
#include "data/lib/builder.h"
#include "data/lib/bookwrite.h"
#include "data/lib/roots.h"
#include "data/lib/rootwrite.h"
#include "data/lib/selection.h"

#include "platform/codepage.h"
#include "platform/files.h"

#include <QFile>

namespace databuild {

namespace {

// A root's explanation in its text file must leave room, in the engine's
// 600-byte drawing buffer, for the number put in front of it.
constexpr std::size_t kRootTextBytes = 560;

bool readText(const BuildContext& ctx, const char* name, QByteArray& out, QString* error) {
  QFile f(QDir(ctx.options.texts).filePath(QString::fromLatin1(name)));
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(f.fileName());
    return false;
  }
  out = f.readAll();
  return true;
}

std::vector<BookWord> recordsOf(BuildContext& ctx, const std::vector<int>& entries) {
  std::vector<BookWord> words;
  words.reserve(entries.size());
  for (int i : entries) {
    const Entry& e = ctx.source.entries[static_cast<std::size_t>(i)];
    words.push_back(bookWord(e, ctx.report.text, ctx.report.phonetics));
    ctx.bookWords.push_back(e.word);
  }
  return words;
}

bool save(const BuildContext& ctx, const QString& rel, const std::string& bytes, QString* error) {
  if (lexor::saveFile(ctx.path(rel), bytes)) return true;
  if (error) *error = QStringLiteral("cannot write %1").arg(ctx.path(rel));
  return false;
}

// "act（行动，做）：action 行动；actor 演员" within kRootTextBytes.
std::string rootText(const BuildContext& ctx, const PlannedRoot& r, TextStats& stats) {
  std::string text = gbk(QString::fromStdString(r.line.root) + QStringLiteral("（") +
                             QString::fromStdString(r.line.meaning) + QStringLiteral("）："),
                         stats);
  bool first = true;
  for (int i : r.entries) {
    const Entry& e = ctx.source.entries[static_cast<std::size_t>(i)];
    std::string part = e.word;
    const std::vector<SenseLine> senses = parseTranslation(e.translation);
    if (!senses.empty() && !senses[0].items.isEmpty()) part += ' ' + gbk(senses[0].items.first(), stats);
    const std::string sep = first ? std::string() : gbk(QStringLiteral("；"), stats);
    if (text.size() + sep.size() + part.size() > kRootTextBytes) break;
    text += sep + part;
    first = false;
  }
  return text;
}

}  // namespace

bool buildBooks(BuildContext& ctx, QString* error) {
  const QString folder = ctx.path(QStringLiteral("bdclib"));
  for (const BookSpec& spec : shippedBooks()) {
    const std::vector<int> entries = selectBook(ctx.source, spec, ctx.byFrequency);
    if (entries.empty()) continue;  // nothing in the source honestly fits: the book stays absent
    if (!writeBook(folder, spec.id, recordsOf(ctx, entries), error)) return false;
    ctx.report.books.push_back({spec.id, spec.title, static_cast<int>(entries.size())});
  }
  return true;
}

bool buildRootBooks(BuildContext& ctx, QString* error) {
  const QString folder = ctx.path(QStringLiteral("bdclib"));
  QByteArray text;
  std::vector<RootLine> rootLines, categoryLines;
  if (!readText(ctx, "roots.txt", text, error) ||
      !parseRootList(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), rootLines, error))
    return false;
  if (!readText(ctx, "categories.txt", text, error) ||
      !parseCategoryList(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), categoryLines,
                         error))
    return false;

  // The root book 7b0: prefixes, roots and suffixes in list order, each root's
  // words one run of its index.
  const RootPlan roots = planRoots(ctx.source, rootLines);
  if (!writeBook(folder, "7b0", recordsOf(ctx, roots.bookEntries), error)) return false;
  ctx.report.books.push_back({"7b0", "英语单词词根记忆大全", static_cast<int>(roots.bookEntries.size())});
  ctx.report.roots = static_cast<int>(roots.roots.size());
  ctx.report.missingListWords = roots.missing;

  std::vector<RootRecord> all;
  // Types 0 to 3: the roots in two halves, the prefixes, the suffixes; their
  // texts lie in the .sea file of the same name.
  struct Typed {
    const char* name;
    std::vector<RootRecord> records;
    std::string sea;
  } typed[4] = {{"rvkroot1", {}, {}}, {"rvkroot2", {}, {}}, {"rvkpref", {}, {}}, {"rvksuf", {}, {}}};
  std::size_t rootCount = 0, rootSeen = 0;
  for (const PlannedRoot& r : roots.roots) rootCount += r.line.kind == RootKind::Root;
  for (const PlannedRoot& r : roots.roots) {
    RootRecord rec;
    rec.text1 = gbk(QString::fromStdString(r.line.root), ctx.report.text);
    rec.text2 = gbk(QString::fromStdString(r.line.meaning), ctx.report.text);
    rec.first = r.first;
    rec.count = r.count;
    all.push_back(rec);
    int type = 2;
    if (r.line.kind == RootKind::Root) type = rootSeen++ < (rootCount + 1) / 2 ? 0 : 1;
    if (r.line.kind == RootKind::Suffix) type = 3;
    Typed& t = typed[type];
    const std::string body = rootText(ctx, r, ctx.report.text);
    RootRecord addr;
    addr.text1 = std::to_string(t.sea.size());
    addr.text2 = std::to_string(body.size());
    addr.first = r.first;
    addr.count = r.count;
    t.records.push_back(addr);
    t.sea += body + "\r\n";
  }
  if (!save(ctx, QStringLiteral("bdclib/root.mdb"), rootLibraryBytes(all), error)) return false;
  for (const Typed& t : typed) {
    const QString base = QStringLiteral("bdclib/") + QString::fromLatin1(t.name);
    if (!save(ctx, base + QStringLiteral(".mdb"), rootLibraryBytes(t.records), error) ||
        !save(ctx, base + QStringLiteral(".sea"), t.sea, error))
      return false;
  }

  // The category book 8b0 and its library FLC.mdb: category and English name.
  const RootPlan cats = planRoots(ctx.source, categoryLines);
  if (!writeBook(folder, "8b0", recordsOf(ctx, cats.bookEntries), error)) return false;
  ctx.report.books.push_back({"8b0", "英语单词分类记忆", static_cast<int>(cats.bookEntries.size())});
  ctx.report.categories = static_cast<int>(cats.roots.size());
  ctx.report.missingListWords.insert(ctx.report.missingListWords.end(), cats.missing.begin(), cats.missing.end());
  std::vector<RootRecord> flc;
  for (const PlannedRoot& r : cats.roots) {
    RootRecord rec;
    rec.text1 = gbk(QString::fromStdString(r.line.root), ctx.report.text);
    rec.text2 = gbk(QString::fromStdString(r.line.meaning), ctx.report.text);
    rec.first = r.first;
    rec.count = r.count;
    flc.push_back(rec);
  }
  return save(ctx, QStringLiteral("bdclib/FLC.mdb"), rootLibraryBytes(flc), error);
}

}  // namespace databuild
