#include "paths.h"

#include "codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace lexor {

QString slashPath(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
}

namespace {
// Finds `name` in `dir` ignoring case; exact match wins.
QString matchInDir(const QString& dir, const QString& name) {
  QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
  if (QFileInfo::exists(d.filePath(name))) return name;
  const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}
}  // namespace

QString resolvePath(const QString& path) {
  QString p = slashPath(path);
  if (p.isEmpty()) return p;
  const bool absolute = p.startsWith(QLatin1Char('/'));
  const QStringList parts = p.split(QLatin1Char('/'), Qt::KeepEmptyParts);
  QString cur = absolute ? QStringLiteral("/") : QString();
  // Usually the path exists as written: then every component matches exactly
  // and one stat answers for all of them, without listing any folder.
  struct stat st {};
  bool matching = ::stat(QFile::encodeName(p).constData(), &st) != 0;
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (part.isEmpty()) continue;
    QString next;
    if (part == QLatin1String(".") || part == QLatin1String("..")) {
      next = part;
    } else if (matching) {
      QString found = matchInDir(cur, part);
      if (found.isEmpty()) {
        matching = false;
        next = part;
      } else {
        next = found;
      }
    } else {
      next = part;
    }
    if (cur.isEmpty())
      cur = next;
    else if (cur.endsWith(QLatin1Char('/')))
      cur += next;
    else
      cur += QLatin1Char('/') + next;
  }
  if (p.endsWith(QLatin1Char('/')) && !cur.endsWith(QLatin1Char('/'))) cur += QLatin1Char('/');
  return cur;
}

NameProblem componentProblem(const QString& name) {
  if (name.isEmpty()) return NameProblem::Empty;
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return NameProblem::Separator;
  if (name == QLatin1String(".") || name.contains(QLatin1String(".."))) return NameProblem::DotDot;
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0))
      return NameProblem::Control;
  return NameProblem::None;
}

QString joinComponent(const QString& folder, const QString& name) {
  if (componentProblem(name) != NameProblem::None) return {};
  const QString found = matchInDir(folder, name);
  const QString base = folder.isEmpty() ? QStringLiteral(".") : folder;
  return (base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/')) + (found.isEmpty() ? name : found);
}

QString resolveGbkPath(std::string_view gbkPath) { return resolvePath(fromGbk(gbkPath)); }

bool pathExists(const QString& path) { return QFileInfo::exists(resolvePath(path)); }

bool wildcardMatch(const QString& pattern, const QString& name) {
  // Iterative glob match with backtracking on '*'.
  qsizetype p = 0, n = 0, star = -1, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == QLatin1Char('?') ||
                               pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
      star = p++;
      mark = n;
    } else if (star >= 0) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
  return p == pattern.size();
}

QStringList findEntries(const QString& dirAndPattern, EntryKind kind) {
  QString p = slashPath(dirAndPattern);
  qsizetype cut = p.lastIndexOf(QLatin1Char('/'));
  QString dir = cut >= 0 ? p.left(cut + 1) : QString();
  QString pattern = cut >= 0 ? p.mid(cut + 1) : p;
  QString realDir = dir.isEmpty() ? QString() : resolvePath(dir);
  QDir d(realDir.isEmpty() ? QStringLiteral(".") : realDir);
  QDir::Filters filters = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
  if (kind == EntryKind::Files) filters |= QDir::Files;
  else if (kind == EntryKind::Dirs) filters |= QDir::Dirs;
  else filters |= QDir::AllEntries;
  QStringList out;
  const QStringList entries = d.entryList(filters, QDir::Name);
  for (const QString& e : entries) {
    if (!wildcardMatch(pattern, e)) continue;
    if (realDir.isEmpty())
      out << e;
    else
      out << (realDir.endsWith(QLatin1Char('/')) ? realDir + e : realDir + QLatin1Char('/') + e);
  }
  return out;
}


}  // namespace lexor
