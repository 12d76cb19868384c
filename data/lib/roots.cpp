/*
 * Parses the tab-separated root and category lists into RootLine records, then resolves their
 * words against the source into a RootPlan. Both public parsers share parseLines, which stops at
 * the first bad line. planRoots lays each root's words end to end in one book order and notes
 * where each root's run begins.
 */
#include "data/lib/roots.h"

#include "data/lib/selection.h"
#include "platform/codepage.h"

#include <QStringList>
#include <algorithm>

namespace databuild {

namespace {

// Root and meaning share a 20-byte field with its terminating zero.
constexpr std::size_t kFieldText = 19;

// Converts to code page 936 and passes only when nothing failed to map and the bytes fit in 19. A
// Chinese character takes two bytes, so nine characters fit and ten do not.
bool fits(const QString& text) {
  int unmapped = 0;
  return lexor::toGbk(text, &unmapped).size() <= kFieldText && unmapped == 0;
}

bool parseLines(std::string_view text, bool categories, std::vector<RootLine>& out, QString* error) {
  // The later trim also drops a carriage return, so CRLF files parse. Error numbers count every
  // line from one, including skipped ones.
  const QStringList lines = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split(u'\n');
  for (int n = 0; n < lines.size(); ++n) {
    const QString line = lines[n].trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList f = line.split(u'\t');
    auto fail = [&](const QString& why) {
      if (error) *error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
      return false;
    };
    RootLine r;
    r.line = n + 1;
    // In a root list the fields shift by one, because its first column is the kind.
    int at = 0;
    if (categories) {
      if (f.size() != 3) return fail(QStringLiteral("expected category, English name and words"));
      r.kind = RootKind::Category;
    } else {
      if (f.size() != 4) return fail(QStringLiteral("expected kind, root, meaning and words"));
      const QString kind = f[0].trimmed();
      if (kind == QStringLiteral("前缀")) r.kind = RootKind::Prefix;
      else if (kind == QStringLiteral("词根")) r.kind = RootKind::Root;
      else if (kind == QStringLiteral("后缀")) r.kind = RootKind::Suffix;
      else return fail(QStringLiteral("unknown kind \"%1\"").arg(kind));
      at = 1;
    }
    const QString root = f[at].trimmed(), meaning = f[at + 1].trimmed();
    if (root.isEmpty() || !fits(root)) return fail(QStringLiteral("\"%1\" does not fit 19 bytes").arg(root));
    if (meaning.isEmpty() || !fits(meaning)) return fail(QStringLiteral("\"%1\" does not fit 19 bytes").arg(meaning));
    r.root = root.toStdString();
    r.meaning = meaning.toStdString();
    for (const QString& w : f[at + 2].split(u' ', Qt::SkipEmptyParts)) r.words.push_back(w.toStdString());
    if (r.words.empty()) return fail(QStringLiteral("no words"));
    // Lines parsed before a failure stay appended to out, which is never cleared.
    out.push_back(std::move(r));
  }
  return true;
}

}  // namespace

bool parseRootList(std::string_view text, std::vector<RootLine>& out, QString* error) {
  return parseLines(text, false, out, error);
}

bool parseCategoryList(std::string_view text, std::vector<RootLine>& out, QString* error) {
  return parseLines(text, true, out, error);
}

RootPlan planRoots(const Source& src, const std::vector<RootLine>& lines) {
  RootPlan plan;
  for (const RootLine& l : lines) {
    PlannedRoot p;
    p.line = l;
    // first is the book position where this root's words will start, taken before any of them are
    // appended.
    p.first = static_cast<int>(plan.bookEntries.size());
    for (const std::string& w : l.words) {
      const int e = src.findIndex(w);
      // A missing or unusable word is only recorded, and the root's other words still take
      // consecutive places.
      if (e < 0 || !usableWord(src.entries[static_cast<std::size_t>(e)].word)) {
        plan.missing.push_back(w);
        continue;
      }
      // A proper name keeps the capital the list gives it where the source
      // has only the common word's spelling (the month "May", the verb "may").
      const std::string& found = src.entries[static_cast<std::size_t>(e)].word;
      // For example, the list gives May and the source has may: the spellings differ, they fold
      // alike and the list's spelling has a capital, so May is shown.
      const bool capital = w != found && foldWord(w) == foldWord(found) &&
                           std::any_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
      p.entries.push_back(e);
      p.spellings.push_back(capital ? w : found);
      plan.bookEntries.push_back(e);
      plan.bookSpellings.push_back(p.spellings.back());
    }
    p.count = static_cast<int>(p.entries.size());
    plan.roots.push_back(std::move(p));
  }
  return plan;
}

}  // namespace databuild
