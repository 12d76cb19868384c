#include "paths.h"

#include "codepage.h"
#include "files.h"
#include "files_internal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace lexor {

QString slashPath(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
}

namespace {
bool sameAsciiIgnoringCase(const char* entry, const QByteArray& name) {
  const std::size_t n = std::strlen(entry);
  if (n != static_cast<std::size_t>(name.size())) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < n; ++i)
    if (lower(entry[i]) != lower(name[static_cast<qsizetype>(i)])) return false;
  return true;
}

// Finds `name` in `dir` ignoring case; exact match wins. missingAsWritten:
// the caller found dir/name missing as written already.
QString matchInDir(const QString& dir, const QString& name, bool missingAsWritten = false) {
  const QString base = dir.isEmpty() ? QStringLiteral(".") : dir;
  const QByteArray folderName = QFile::encodeName(base);
  // name as the system spells it: for ASCII also the bytes compared below.
  const QByteArray nameBytes = QFile::encodeName(name);
  if (!missingAsWritten) {
    struct stat st {};
    char asWritten[4096];
    const bool slash = folderName.endsWith('/');
    const std::size_t len = static_cast<std::size_t>(folderName.size()) + (slash ? 0 : 1) + static_cast<std::size_t>(nameBytes.size());
    if (len < sizeof asWritten) {
      std::memcpy(asWritten, folderName.constData(), static_cast<std::size_t>(folderName.size()));
      std::size_t at = static_cast<std::size_t>(folderName.size());
      if (!slash) asWritten[at++] = '/';
      std::memcpy(asWritten + at, nameBytes.constData(), static_cast<std::size_t>(nameBytes.size()) + 1);
      if (::stat(asWritten, &st) == 0) return name;
    } else if (::stat((folderName + (slash ? "" : "/") + nameBytes).constData(), &st) == 0) {
      return name;
    }
  }
  // The names alone answer in one pass without a stat per entry; only when
  // several differ from name in case alone does the sorted listing choose.
  // An entry of ASCII letters alone is compared as bytes; any other is
  // decoded, since case folding can match other letters to ASCII ones.
  const bool nameIsAscii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
  const QByteArray& asciiName = nameBytes;  // compared only when name is ASCII
  auto isAscii = [](const char* s) {
    for (; *s; ++s)
      if (static_cast<unsigned char>(*s) >= 0x80) return false;
    return true;
  };
  QString only;
  int found = 0;
  forEachEntry(folderName.constData(), [&](const char* entry, unsigned char, int) {
    const bool same = nameIsAscii && isAscii(entry) ? sameAsciiIgnoringCase(entry, asciiName)
                                                    : QFile::decodeName(entry).compare(name, Qt::CaseInsensitive) == 0;
    if (same && found++ == 0) only = QFile::decodeName(entry);
  });
  if (found <= 1) return only;
  const QStringList entries = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}
}  // namespace

namespace {
// resolvePath; with found, also whether the result exists, and its status in
// *st when it does (the first stat's when the path exists as written, else
// one more stat of what the match made).
QString resolve(const QString& path, struct stat* found, bool* exists) {
  auto answer = [&](const QString& result, const struct stat* known) {
    if (!found) return result;
    if (known) {
      *found = *known;
      *exists = true;
    } else {
      *exists = ::stat(QFile::encodeName(result).constData(), found) == 0;
    }
    return result;
  };
  auto absent = [&](const QString& result) {
    if (found) *exists = false;
    return result;
  };
  QString p = slashPath(path);
  if (p.isEmpty()) return absent(p);
  // bdclib and the other user folders are the program folder's, also seen
  // from a user folder that is a link to another disk.
  if (p.contains(QLatin1String(".."))) p = detail::climbIntoProgramFolder(p);
  // Usually the path exists as written: then every component matches exactly
  // and one stat answers for all of them, without listing any folder. When it
  // does not (a file about to be made, renamed or deleted), the longest part
  // that exists as written is found the same way, and only the folders below
  // it are listed.
  struct stat st {};
  QByteArray encoded = QFile::encodeName(p);
  bool matching = ::stat(encoded.constData(), &st) != 0;
  const struct stat whole = st;  // what the path names when it exists as written
  // As written, with no empty component to drop: the path is its own answer.
  if (!matching && !p.contains(QLatin1String("//"))) return answer(p, &whole);
  // Most misses are a file about to be made in a folder that exists as
  // written: only that folder is looked in, without taking the path apart.
  if (matching && !p.contains(QLatin1String("//")) && !p.endsWith(QLatin1Char('/'))) {
    const qsizetype cut = p.lastIndexOf(QLatin1Char('/'));
    const qsizetype encodedCut = encoded.lastIndexOf('/');
    if (cut > 0 && encodedCut > 0) {
      const QStringView last = QStringView(p).mid(cut + 1);
      encoded[encodedCut] = '\0';
      const bool parentThere = ::stat(encoded.constData(), &st) == 0;
      encoded[encodedCut] = '/';
      if (parentThere && last != QLatin1String(".") && last != QLatin1String("..")) {
        const QString parent = p.left(cut);
        const QString name = last.toString();
        const QString match = matchInDir(parent, name, true);
        if (match.isEmpty()) return absent(parent + QLatin1Char('/') + name);
        return answer(parent + QLatin1Char('/') + match, nullptr);
      }
    }
  }
  const bool absolute = p.startsWith(QLatin1Char('/'));
  // The parts are views of p, and cur grows in place.
  QVarLengthArray<QStringView, 32> parts;
  for (qsizetype from = 0;;) {
    const qsizetype to = p.indexOf(QLatin1Char('/'), from);
    parts.append(QStringView(p).mid(from, (to < 0 ? p.size() : to) - from));
    if (to < 0) break;
    from = to + 1;
  }
  QString cur;
  cur.reserve(p.size() + 8);
  if (absolute) cur = QStringLiteral("/");
  qsizetype exact = matching ? 0 : parts.size();
  // The first k parts are what stands before the k-th '/' (a '/' byte is
  // always a separator in the encoded name): cut there, from the right.
  qsizetype k = parts.size() - 1;
  for (qsizetype cut = encoded.lastIndexOf('/'); matching && k > 0 && cut > 0; --k) {
    encoded.truncate(cut);
    if (::stat(encoded.constData(), &st) == 0) {
      exact = k;
      break;
    }
    cut = encoded.lastIndexOf('/');
  }
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QStringView part = parts[i];
    if (part.isEmpty()) continue;
    QString found;
    if (!(i < exact || part == QLatin1String(".") || part == QLatin1String("..")) && matching) {
      found = matchInDir(cur, part.toString());
      if (found.isEmpty()) matching = false;
    }
    if (!cur.isEmpty() && !cur.endsWith(QLatin1Char('/'))) cur += QLatin1Char('/');
    if (found.isEmpty())
      cur += part;
    else
      cur += found;
  }
  if (p.endsWith(QLatin1Char('/')) && !cur.endsWith(QLatin1Char('/'))) cur += QLatin1Char('/');
  // There as written but for empty parts: the first stat answers. Matched
  // part by part: one more stat says (a listed link may lead nowhere).
  if (exact == parts.size()) return answer(cur, &whole);
  return matching ? answer(cur, nullptr) : absent(cur);
}
}  // namespace

QString resolvePath(const QString& path) { return resolve(path, nullptr, nullptr); }

QString resolvePath(const QString& path, struct stat& st, bool& exists) { return resolve(path, &st, &exists); }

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

NameProblem listedNameProblem(const QString& name) {
  const NameProblem p = componentProblem(name);
  if (p != NameProblem::None) return p;
  if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].unicode() < 0x80 && name[0].isLetter())
    return NameProblem::Drive;
  return NameProblem::None;
}

QString confinedPath(const QString& folder, const QString& name) {
  return listedNameProblem(name) == NameProblem::None ? joinComponent(folder, name) : QString();
}

QString resolveGbkPath(std::string_view gbkPath) { return resolvePath(fromGbk(gbkPath)); }

bool pathExists(const QString& path) { return QFileInfo::exists(resolvePath(path)); }

namespace {
// Glob match with backtracking on '*', over a pattern of plen characters and
// a name that has(n) an n-th character: star(p) says the pattern's p-th is a
// '*' (a wildcard even where the name holds a '*' too), same(p, n) that it
// takes the name's n-th ('?' or the same letter in any case).
template <class Star, class Has, class Same>
bool globMatch(qsizetype plen, Star star, Has has, Same same) {
  qsizetype p = 0, n = 0, lastStar = -1, mark = 0;
  while (has(n)) {
    if (p < plen && star(p)) {
      lastStar = p++;
      mark = n;
    } else if (p < plen && same(p, n)) {
      ++p;
      ++n;
    } else if (lastStar >= 0) {
      p = lastStar + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < plen && star(p)) ++p;
  return p == plen;
}
}  // namespace

bool wildcardMatch(const QString& pattern, const QString& name) {
  return globMatch(
      pattern.size(), [&](qsizetype p) { return pattern[p] == QLatin1Char('*'); },
      [&](qsizetype n) { return n < name.size(); },
      [&](qsizetype p, qsizetype n) {
        return pattern[p] == QLatin1Char('?') || pattern[p].toCaseFolded() == name[n].toCaseFolded();
      });
}

namespace {
// wildcardMatch for a pattern and a name of ASCII bytes alone, without
// decoding the name: among ASCII characters case folding only matches A-Z
// with a-z.
bool asciiWildcardMatch(const QByteArray& pattern, const char* name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return globMatch(
      pattern.size(), [&](qsizetype p) { return pattern[p] == '*'; }, [&](qsizetype n) { return name[n] != '\0'; },
      [&](qsizetype p, qsizetype n) { return pattern[p] == '?' || lower(pattern[p]) == lower(name[n]); });
}

bool asciiOnly(const char* s) {
  for (; *s; ++s)
    if (static_cast<unsigned char>(*s) >= 0x80) return false;
  return true;
}
}  // namespace

QStringList findEntries(const QString& dirAndPattern, EntryKind kind) {
  QString p = slashPath(dirAndPattern);
  qsizetype cut = p.lastIndexOf(QLatin1Char('/'));
  QString dir = cut >= 0 ? p.left(cut + 1) : QString();
  QString pattern = cut >= 0 ? p.mid(cut + 1) : p;
  QString realDir = dir.isEmpty() ? QString() : resolvePath(dir);
  const QByteArray folder = QFile::encodeName(realDir.isEmpty() ? QStringLiteral(".") : realDir);
  // The names alone decide most entries (the folders listed hold many files
  // and a pattern takes few); the kind of one that matches comes from the
  // listing, or one stat for a link. A folder (or a link to one) is listed
  // as a folder, a file (or a link to one) as a file, and anything else (a
  // FIFO, socket or device, a link leading nowhere) as either, hidden
  // entries included.
  QStringList names;
  // A name of ASCII bytes is matched as bytes (most names, and the
  // folders listed hold many that a pattern does not take); only a match
  // is decoded.
  const bool asciiPattern = std::all_of(pattern.begin(), pattern.end(), [](QChar c) { return c.unicode() < 0x80; });
  const QByteArray patternBytes = asciiPattern ? pattern.toLatin1() : QByteArray();
  // Each match is made as its full path at once (one shared folder part:
  // sorting the paths sorts the names).
  const QString prefix =
      realDir.isEmpty() ? QString() : realDir.endsWith(QLatin1Char('/')) ? realDir : realDir + QLatin1Char('/');
  forEachEntry(folder.constData(), [&](const char* entry, unsigned char type, int dirFd) {
    const bool asciiEntry = asciiOnly(entry);
    if (asciiPattern && asciiEntry && !asciiWildcardMatch(patternBytes, entry)) return;
    QString name;
    if (asciiEntry) {
      const auto len = static_cast<qsizetype>(std::strlen(entry));
      name.reserve(prefix.size() + len);
      name += prefix;
      name += QLatin1String(entry, len);
    } else {
      const QString decoded = QFile::decodeName(entry);
      if (!wildcardMatch(pattern, decoded)) return;
      name = prefix + decoded;
    }
    if (asciiEntry && !asciiPattern && !wildcardMatch(pattern, QString::fromLatin1(entry))) return;
    bool isDir = type == DT_DIR, isFile = type == DT_REG;
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat st {};
      const bool there = ::fstatat(dirFd, entry, &st, 0) == 0;
      isDir = there && S_ISDIR(st.st_mode);
      isFile = there && S_ISREG(st.st_mode);
    }
    if ((isDir && kind == EntryKind::Files) || (isFile && kind == EntryKind::Dirs)) return;
    names << name;
  });
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lexor
