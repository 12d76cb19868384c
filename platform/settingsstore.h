#pragma once
// The settings store: one INI file per application, UTF-8, in the suite's
// config folder. Sections and keys match regardless of letter case; the first
// spelling written is the one kept in the file.
//
// Several programs of the suite write the same file (the main program and the
// flasher both write "lexor2003", the games program its records), so every
// write takes the folder's lock, re-reads the file, changes it and replaces it
// through AtomicFile: a concurrent writer never loses another one's keys.
#include "services.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace lexor {

// $XDG_CONFIG_HOME/lexor2003, or ~/.config/lexor2003 when XDG_CONFIG_HOME is
// unset or not absolute. Also the place of files the suite writes for outside
// programs (lexor4.ini).
QString settingsFolder();

// The parsed content of one settings file, in file order.
struct IniSection {
  QString name;
  std::vector<std::pair<QString, QString>> entries;  // key, value
};

class IniDocument {
 public:
  // Spaces around names and values are trimmed. Lines that are neither
  // "[section]" nor "key=value" are ignored, as are keys before the first section; a repeated section or key merges into the first
  // (the first value wins, as readers always saw it).
  static IniDocument parse(const QByteArray& utf8);
  QByteArray serialize() const;

  const QString* value(const QString& section, const QString& key) const;
  // True when the content changed.
  bool set(const QString& section, const QString& key, const QString& value);
  bool removeKey(const QString& section, const QString& key);
  bool removeSection(const QString& section);
  QStringList sectionNames() const;
  QStringList keyNames(const QString& section) const;

 private:
  IniSection* find(const QString& section);
  const IniSection* find(const QString& section) const;
  std::vector<IniSection> m_sections;
};

// Escaping used in the file: values keep any text (line breaks, '\', control
// characters, spaces at either end); names also escape the characters that
// would end a name ('=', '[', ']', ';' or '#' at the start).
QString escapeIniValue(const QString& value);
QString escapeIniName(const QString& name);
QString unescapeIni(QStringView text);

// True when a section or key name is found again under its other letter
// case (false for dotless ı, İ, ß and the like, and for a name holding a lone
// surrogate half). The store refuses to write
// names for which this fails, and values or names that would not read back
// from the file exactly as given.
bool iniNameKeepsItsCase(const QString& name);

class IniSettings final : public ISettings {
 public:
  explicit IniSettings(QString folder);

  QString get(const QString& app, const QString& section, const QString& key,
              const QString& def = QString()) override;
  bool set(const QString& app, const QString& section, const QString& key,
           const QString& value) override;
  bool removeKey(const QString& app, const QString& section, const QString& key) override;
  bool removeSection(const QString& app, const QString& section) override;
  QStringList sections(const QString& app) override;
  QStringList keys(const QString& app, const QString& section) override;

  const QString& folder() const { return m_folder; }
  // The file of an application ("lexor2003" -> <folder>/lexor2003.ini); empty
  // when the name cannot be a file name (empty, path separators, leading dot).
  QString filePath(const QString& app) const;

 private:
  // nullopt when the file exists but cannot be read (a write must then not
  // replace it with what little we know).
  std::optional<IniDocument> load(const QString& path) const;
  template <typename Change>
  bool modify(const QString& app, Change change);

  QString m_folder;
};

}  // namespace lexor
