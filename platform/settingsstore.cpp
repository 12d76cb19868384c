/*
 * Keeps settings as one INI file per application in a per-user folder. escapeText and unescapeIni
 * give names and values a line-safe form. IniDocument parses and serializes a file, matching
 * section and key names regardless of case. IniSettings turns each ISettings call into a load of
 * the whole file, and for changes a locked rewrite of it. Writes refuse names and values that
 * would not read back unchanged, and failed writes are reported on stderr and, once per file and
 * cause, through the messages service.
 */
#include "settingsstore.h"

#include "defaults.h"
#include "files.h"

#include "services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>

namespace lexor {

namespace {

// A settings file is small; anything this large is not ours to parse or rewrite.
constexpr std::uint64_t kMaxFileBytes = 16u << 20;
// Another program holds the lock only while it replaces the file; wait long
// enough for a slow disk rather than drop the caller's setting.
constexpr int kLockTimeoutMs = 30000;

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString escapeText(const QString& text, bool isName) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // The reader trims spaces around names and values (hand-edited files);
    // spaces that belong to the text are escaped at its ends.
    if (c.isSpace() && (i == 0 || i == text.size() - 1)) {
      out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
      continue;
    }
    switch (c.unicode()) {
      case '\\': out += QLatin1String("\\\\"); continue;
      case '\n': out += QLatin1String("\\n"); continue;
      case '\r': out += QLatin1String("\\r"); continue;
      case '\t': out += c; continue;
      default: break;
    }
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
      out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
      continue;
    }
    // A pair stays as it is; a lone half has no UTF-8 form and is spelt out.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out += c;
      out += text.at(++i);
      continue;
    }
    if (c.isSurrogate()) {
      out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
      continue;
    }
    if (isName && (c == QLatin1Char('=') || c == QLatin1Char('[') || c == QLatin1Char(']') ||
                   (i == 0 && (c == QLatin1Char(';') || c == QLatin1Char('#'))))) {
      out += QLatin1Char('\\');
    }
    out += c;
  }
  return out;
}

// Position of the first `what` not escaped by a backslash, or -1.
qsizetype findUnescaped(QStringView text, QChar what, qsizetype from = 0) {
  for (qsizetype i = from; i < text.size(); ++i) {
    // A backslash hides the next character. So in "a\]b]" the search for ']' passes the escaped
    // one and returns 4.
    if (text.at(i) == QLatin1Char('\\')) {
      ++i;
      continue;
    }
    if (text.at(i) == what) return i;
  }
  return -1;
}

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

}  // namespace

QString escapeIniValue(const QString& value) { return escapeText(value, false); }
QString escapeIniName(const QString& name) { return escapeText(name, true); }

QString unescapeIni(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const QChar n = text.at(++i);
    if (n == QLatin1Char('n')) {
      out += QLatin1Char('\n');
    } else if (n == QLatin1Char('r')) {
      out += QLatin1Char('\r');
    } else if (const int digits = n == QLatin1Char('x') ? 2 : n == QLatin1Char('u') ? 4 : 0;
               digits > 0 && i + digits < text.size()) {
      int code = 0;
      for (int d = 1; d <= digits && code >= 0; ++d) {
        const int h = hexDigit(text.at(i + d));
        code = h < 0 ? -1 : code * 16 + h;
      }
      if (code < 0) {
        out += n;
        continue;
      }
      out += QChar(static_cast<char16_t>(code));
      i += digits;
    } else {
      out += n;
    }
  }
  return out;
}

// ---- IniDocument ----------------------------------------------------------------

IniDocument IniDocument::parse(const QByteArray& utf8) {
  // The byte-order mark is dropped, and lines are split on \n and trimmed, so CRLF files read the
  // same. A repeated header continues the earlier section of that name whatever its case. A
  // repeated key keeps its first value, the one value() finds.
  IniDocument doc;
  QByteArray bytes = utf8;
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  const QString text = QString::fromUtf8(bytes);
  IniSection* current = nullptr;
  for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.front() == QLatin1Char(';') || line.front() == QLatin1Char('#')) continue;
    if (line.front() == QLatin1Char('[')) {
      const qsizetype close = findUnescaped(line, QLatin1Char(']'), 1);
      if (close < 0) {
        current = nullptr;  // a broken header: its keys belong to no section
        continue;
      }
      const QString name = unescapeIni(line.mid(1, close - 1).trimmed());
      current = doc.find(name);
      if (!current) {
        doc.m_sections.push_back({name, {}});
        current = &doc.m_sections.back();
      }
      continue;
    }
    if (!current) continue;
    const qsizetype eq = findUnescaped(line, QLatin1Char('='));
    // 0 means an empty key and -1 a line without '='; both lines are skipped.
    if (eq <= 0) continue;
    QString key = unescapeIni(line.left(eq).trimmed());
    if (key.isEmpty()) continue;
    bool seen = false;
    for (const auto& e : current->entries) seen = seen || sameName(e.first, key);
    if (!seen) current->entries.emplace_back(std::move(key), unescapeIni(line.mid(eq + 1).trimmed()));
  }
  return doc;
}

QByteArray IniDocument::serialize() const {
  QString out;
  for (const auto& s : m_sections) {
    // Sections are separated by a blank line. An empty document serializes to empty bytes.
    if (!out.isEmpty()) out += QLatin1Char('\n');
    out += QLatin1Char('[') + escapeIniName(s.name) + QLatin1String("]\n");
    for (const auto& [k, v] : s.entries) out += escapeIniName(k) + QLatin1Char('=') + escapeIniValue(v) + QLatin1Char('\n');
  }
  return out.toUtf8();
}

IniSection* IniDocument::find(const QString& section) {
  for (auto& s : m_sections)
    if (sameName(s.name, section)) return &s;
  return nullptr;
}

const IniSection* IniDocument::find(const QString& section) const {
  for (const auto& s : m_sections)
    if (sameName(s.name, section)) return &s;
  return nullptr;
}

const QString* IniDocument::value(const QString& section, const QString& key) const {
  const IniSection* s = find(section);
  if (!s) return nullptr;
  for (const auto& e : s->entries)
    if (sameName(e.first, key)) return &e.second;
  return nullptr;
}

// Returns whether anything changed. An equal value returns false, which lets modify skip the
// rewrite. New sections and keys are appended with the spelling given, while an existing key keeps
// its stored spelling.
bool IniDocument::set(const QString& section, const QString& key, const QString& value) {
  IniSection* s = find(section);
  if (!s) {
    m_sections.push_back({section, {{key, value}}});
    return true;
  }
  for (auto& e : s->entries) {
    if (!sameName(e.first, key)) continue;
    if (e.second == value) return false;
    e.second = value;
    return true;
  }
  s->entries.emplace_back(key, value);
  return true;
}

bool IniDocument::removeKey(const QString& section, const QString& key) {
  IniSection* s = find(section);
  if (!s) return false;
  return std::erase_if(s->entries, [&](const auto& e) { return sameName(e.first, key); }) > 0;
}

bool IniDocument::removeSection(const QString& section) {
  return std::erase_if(m_sections, [&](const IniSection& s) { return sameName(s.name, section); }) > 0;
}

QStringList IniDocument::sectionNames() const {
  QStringList out;
  for (const auto& s : m_sections) out << s.name;
  return out;
}

QStringList IniDocument::keyNames(const QString& section) const {
  QStringList out;
  if (const IniSection* s = find(section))
    for (const auto& e : s->entries) out << e.first;
  return out;
}

// The name, its upper-case form and its lower-case form must all match under sameName, so a lookup
// in either case reaches the same entry.
bool iniNameKeepsItsCase(const QString& name) {
  // A lone surrogate half has no letter case Qt keeps through toUpper.
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    if (name.at(i).isSurrogate()) return false;
  }
  return sameName(name, name.toUpper()) && sameName(name, name.toLower()) && sameName(name.toUpper(), name.toLower());
}

namespace {
// What the store writes: names found again under either letter case, and
// every name and value read back from the file exactly as written.
bool keepableNames(const QString& section, const QString& key, const QString& value) {
  // A one-entry document is serialized and parsed back. It is accepted only if exactly that
  // section and key return with the value unchanged, so anything the escaping cannot carry is
  // refused before a file is touched.
  if (!iniNameKeepsItsCase(section) || !iniNameKeepsItsCase(key)) return false;
  IniDocument one;
  one.set(section, key, value);
  const IniDocument back = IniDocument::parse(one.serialize());
  const QString* read = back.value(section, key);
  return back.sectionNames() == QStringList{section} && back.keyNames(section) == QStringList{key} && read &&
         *read == value;
}
}  // namespace

// ---- IniSettings ----------------------------------------------------------------

QString settingsFolder() {
  // An empty or relative XDG_CONFIG_HOME is ignored in favour of ~/.config under the home folder.
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QLatin1String("/.config");
  return QDir::cleanPath(base + QLatin1String("/lexor2003"));
}

IniSettings::IniSettings(QString folder) : m_folder(std::move(folder)) {}

QString IniSettings::filePath(const QString& app) const {
  // An empty result marks a name that cannot be a file here: empty, hidden, holding a path
  // separator or NUL, or with letters whose case does not fold reliably. Every caller treats an
  // empty result as failure.
  if (app.isEmpty() || app.startsWith(QLatin1Char('.')) || app.contains(QLatin1Char('/')) ||
      app.contains(QLatin1Char('\\')) || app.contains(QChar(0)) || !iniNameKeepsItsCase(app))
    return {};
  // Application names, like sections and keys, do not depend on letter case.
  return m_folder + QLatin1Char('/') + app.toLower() + QLatin1String(".ini");
}

std::optional<IniDocument> IniSettings::load(const QString& path) const {
  ReadResult r = readFile(path, kMaxFileBytes);
  // A missing file counts as an empty document, so the first write creates it. Any other read
  // failure gives nullopt, and modify then leaves the file as it is.
  if (r.error == ReadError::CannotOpen && !QFileInfo::exists(path)) return IniDocument();
  if (!r) return std::nullopt;
  return IniDocument::parse(QByteArray(reinterpret_cast<const char*>(r.data.data()),
                                       static_cast<qsizetype>(r.data.size())));
}

namespace {
// A settings write that fails is told, naming the file and why: always on
// stderr, and to the learner once for a file until a write of it succeeds
// again or fails for another reason (a full disk would otherwise raise one
// message for every setting a closing window writes).
std::mutex g_toldMutex;
std::map<QString, QString>& toldFailures() {
  static std::map<QString, QString> told;
  return told;
}

// Always returns false, so modify can return it directly as its result.
bool sayWriteFailed(const QString& path, const QString& why) {
  const QString text = QStringLiteral("设置文件 %1 没能写入（%2），设置没有保存。").arg(path, why);
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  {
    std::lock_guard<std::mutex> g(g_toldMutex);
    QString& last = toldFailures()[path];
    // The same reason for the same file is not shown again; a new reason replaces the old one and
    // is shown.
    if (last == why) return false;
    last = why;
  }
  const QCoreApplication* app = QCoreApplication::instance();
  // The box is raised only on the application's thread, or when no application object exists.
  // Other threads still record the reason and write to stderr.
  if (!app || QThread::currentThread() == app->thread()) messages().show(text, MsgButtons::Ok, MsgIcon::Error);
  return false;
}

void writeSucceeded(const QString& path) {
  std::lock_guard<std::mutex> g(g_toldMutex);
  toldFailures().erase(path);
}
}  // namespace

template <typename Change>
bool IniSettings::modify(const QString& app, Change change) {
  // The folder must exist before the lock file in it. The lock is held across load, change and
  // commit, and the file is reread under it, so a write by another program in between is not lost.
  const QString path = filePath(app);
  if (path.isEmpty()) return false;
  if (!QDir().mkpath(m_folder)) {
    const int error = errno;
    return sayWriteFailed(path, QStringLiteral("不能建立文件夹 %1：%2").arg(m_folder, writeErrorText(error)));
  }
  FolderLock lock(m_folder, kLockTimeoutMs);
  // A lock file that cannot serve was reported by name already.
  if (!lock.locked()) return sayWriteFailed(path, QStringLiteral("另一个程序一直占用着这个文件夹的锁"));
  std::optional<IniDocument> doc = load(path);
  if (!doc) return sayWriteFailed(path, QStringLiteral("原来的文件读不出来，没有改写它"));
  if (!change(*doc)) return true;  // nothing to change, nothing to write
  const QByteArray bytes = doc->serialize();
  AtomicFile out(path);
  if (!(out.open() && out.write(bytes.constData(), static_cast<std::size_t>(bytes.size())) && out.commit()))
    return sayWriteFailed(path, writeErrorText(out.error()));
  writeSucceeded(path);
  return true;
}

// Reads without the lock. An unusable app name or an unreadable file gives def, as a missing key
// does.
QString IniSettings::get(const QString& app, const QString& section, const QString& key,
                         const QString& def) {
  const QString path = filePath(app);
  if (path.isEmpty()) return def;
  std::optional<IniDocument> doc = load(path);
  if (!doc) return def;
  const QString* v = doc->value(section, key);
  return v ? *v : def;
}

bool IniSettings::set(const QString& app, const QString& section, const QString& key,
                      const QString& value) {
  // Empty names, and anything that would not read back unchanged, are refused before the folder or
  // the file is touched.
  if (section.isEmpty() || key.isEmpty() || !keepableNames(section, key, value)) return false;
  return modify(app, [&](IniDocument& d) { return d.set(section, key, value); });
}

bool IniSettings::removeKey(const QString& app, const QString& section, const QString& key) {
  // With no file there is nothing to remove. A valid app name succeeds and an invalid one fails,
  // and no folder or file is created.
  if (!QFileInfo::exists(filePath(app))) return !filePath(app).isEmpty();
  return modify(app, [&](IniDocument& d) { return d.removeKey(section, key); });
}

bool IniSettings::removeSection(const QString& app, const QString& section) {
  if (!QFileInfo::exists(filePath(app))) return !filePath(app).isEmpty();
  return modify(app, [&](IniDocument& d) { return d.removeSection(section); });
}

QStringList IniSettings::sections(const QString& app) {
  const QString path = filePath(app);
  if (path.isEmpty()) return {};
  std::optional<IniDocument> doc = load(path);
  return doc ? doc->sectionNames() : QStringList();
}

QStringList IniSettings::keys(const QString& app, const QString& section) {
  const QString path = filePath(app);
  if (path.isEmpty()) return {};
  std::optional<IniDocument> doc = load(path);
  return doc ? doc->keyNames(section) : QStringList();
}

// The settings service that ensureDefaultServices installs when no other one is present.
std::shared_ptr<ISettings> makeSystemSettings() { return std::make_shared<IniSettings>(settingsFolder()); }

}  // namespace lexor
