#pragma once
// One input read as a settings file: the parser, what the writer makes of
// what it read, the escaping of names and values, and the store over a file
// holding the input. Shared by the fuzz program and the engine's seeded test.
#include "fuzz/fuzz_common.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvex::fuzz {

namespace detail {
inline bool sameDocument(const lexor::IniDocument& a, const lexor::IniDocument& b) {
  if (a.sectionNames() != b.sectionNames()) return false;
  for (const QString& s : a.sectionNames()) {
    if (a.keyNames(s) != b.keyNames(s)) return false;
    for (const QString& k : a.keyNames(s))
      if (!b.value(s, k) || *a.value(s, k) != *b.value(s, k)) return false;
  }
  return true;
}
}  // namespace detail

inline bool readSettings(const std::uint8_t* data, std::size_t size) {
  Limits limits;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const lexor::IniDocument original = lexor::IniDocument::parse(bytes);
  lexor::IniDocument doc = original;
  // What is written is read back as it was.
  LEXOR_FUZZ_EXPECT(detail::sameDocument(doc, lexor::IniDocument::parse(doc.serialize())));
  const QStringList sections = doc.sectionNames();
  for (const QString& s : sections) {
    LEXOR_FUZZ_EXPECT(lexor::unescapeIni(lexor::escapeIniName(s)) == s);
    for (const QString& k : doc.keyNames(s)) {
      // Under either letter case, for every name the store itself would write.
      LEXOR_FUZZ_EXPECT(doc.value(s, k) && (!lexor::iniNameKeepsItsCase(s) || !lexor::iniNameKeepsItsCase(k) ||
                                            doc.value(s.toUpper(), k.toLower())));
      LEXOR_FUZZ_EXPECT(lexor::unescapeIni(lexor::escapeIniValue(*doc.value(s, k))) == *doc.value(s, k));
    }
  }
  // Any text as name and value survives a change and a rewrite.
  const QString text = QString::fromUtf8(bytes.left(48));
  const QString section = sections.isEmpty() ? QStringLiteral("S") : sections.front();
  const QString key = text.isEmpty() ? QStringLiteral("k") : text;
  doc.set(section, key, text);
  doc.set(text + QLatin1Char('x'), QStringLiteral("k"), QStringLiteral(" v "));
  lexor::IniDocument again = lexor::IniDocument::parse(doc.serialize());
  LEXOR_FUZZ_EXPECT(again.value(section, key) && *again.value(section, key) == text);
  LEXOR_FUZZ_EXPECT(again.value(text + QLatin1Char('x'), QStringLiteral("k")) &&
                    *again.value(text + QLatin1Char('x'), QStringLiteral("k")) == QStringLiteral(" v "));
  again.removeKey(section, key);
  again.removeSection(text + QLatin1Char('x'));
  LEXOR_FUZZ_EXPECT(!again.value(section, key) && !again.value(text + QLatin1Char('x'), QStringLiteral("k")));

  // The store over a file holding the input: what it reads is what the
  // parser read, and a change keeps every other key.
  writeInput("fz.ini", std::string_view(bytes.constData(), size));
  lexor::IniSettings store(QDir::currentPath());
  const QString first = sections.isEmpty() ? QString() : sections.front();
  const QStringList keys = first.isEmpty() ? QStringList() : original.keyNames(first);
  if (!keys.isEmpty())
    LEXOR_FUZZ_EXPECT(store.get(QStringLiteral("fz"), first, keys.front(), QStringLiteral("?")) ==
                      *original.value(first, keys.front()));
  LEXOR_FUZZ_EXPECT(store.set(QStringLiteral("fz"), QStringLiteral("Added"), QStringLiteral("k"), text));
  const lexor::IniDocument stored = lexor::IniDocument::parse(QByteArray::fromStdString(readBack(QStringLiteral("fz.ini"))));
  LEXOR_FUZZ_EXPECT(stored.value(QStringLiteral("Added"), QStringLiteral("k")) &&
                    *stored.value(QStringLiteral("Added"), QStringLiteral("k")) == text);
  for (const QString& s : sections)
    for (const QString& k : original.keyNames(s))
      LEXOR_FUZZ_EXPECT(s.compare(QStringLiteral("Added"), Qt::CaseInsensitive) == 0 || stored.value(s, k));
  return limits.ok();
}

inline std::span<const std::string> settingsSeeds() {
  static const std::string seeds[] = {
      "[Alluser]\nMaxViewedMsg=12\nname = tom \n\n[User]\nname=\xe5\xbc\xa0\n",
      "\xef\xbb\xbf; note\n[a\\]b]\nk\\=1=v\\nw\\u0020\n#x\n[A]\nK=second\n=novalue\n[broken\nz=1\n",
      "[s]\r\nkey=\\x01\\\\\r\n",
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeSettingsInput(std::mt19937& rng) {
  return mutateSeed(rng, settingsSeeds(), std::string_view("[]=\\\n\r;#u ", 11));
}

}  // namespace corvex::fuzz
