#pragma once
// An old installation and a current program folder side by side in a
// temporary folder, with record files whose bytes tell where they came from.
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <map>
#include <string>

namespace uplift::test {

using Snapshot = std::map<QString, std::string>;

// Every file under a folder, by relative path.
inline Snapshot snapshot(const QString& folder) {
  Snapshot s;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    s[QDir(folder).relativeFilePath(f)] = lexor::test::readBytes(f);
  }
  return s;
}

// A 2001 tag file: its 400-byte header, then "tag <id>" in place of tags.
inline std::string tag2001(const std::string& id) { return std::string(400, '\0') + "tag " + id; }

// A 2001 page file: 400-byte header, one 32-bit page word per page.
inline std::string pages2001(int count) {
  std::string p(400, '\0');
  for (int i = 0; i < count; ++i) p += std::string("\x01\x00\x00\x00", 4);
  return p;
}

class Installations {
 public:
  // Both folders lie `under` levels below the temporary folder (root()), so
  // that a test can look for what an upgrade wrote above them.
  explicit Installations(const QString& under = QString()) : m_under(under) {
    QDir root(base());
    root.mkpath(QStringLiteral("prog/bdclib"));
    root.mkpath(QStringLiteral("old/tom.ile"));
    root.mkpath(QStringLiteral("old/bdclib"));
    put("prog/bdclib/root.mdb", "master root");
    put("prog/bdclib/flc.mdb", "master flc");
    put("prog/usernote.mdb", "new notes");
    put("old/usernote.mdb", "old notes");
    put("old/bdclib/zjmybook", std::string(4, '\0'));
    put("old/bdclib/zjmybook.lib", "$mine[]x$");
    put("old/bdclib/1b0.lib", "shipped, not copied");
  }
  QString prog() const { return path("prog"); }
  QString old() const { return path("old"); }
  QString oldUser() const { return path("old/tom.ile"); }
  QString newUser() const { return path("prog/tom.ile"); }
  QString path(const QString& rel) const { return QDir(base()).filePath(rel); }
  QString root() const { return m_dir.path(); }
  void put(const QString& rel, const std::string& bytes) const { lexor::test::writeBytes(path(rel), bytes); }
  std::string get(const QString& rel) const { return lexor::test::readBytes(path(rel)); }
  bool has(const QString& rel) const { return QFileInfo::exists(path(rel)); }

  // Tag and page files of 2001-layout books in the old user folder; each tag
  // file is tag2001(id).
  void books2001(std::initializer_list<const char*> ids) const {
    for (const char* id : ids) {
      put(QStringLiteral("old/tom.ile/%1.tag").arg(QLatin1String(id)), tag2001(id));
      put(QStringLiteral("old/tom.ile/%1.pag").arg(QLatin1String(id)), pages2001(2));
      put(QStringLiteral("old/tom.ile/%1.day").arg(QLatin1String(id)), "");
    }
  }

 private:
  QString base() const { return m_under.isEmpty() ? m_dir.path() : m_dir.filePath(m_under); }
  QTemporaryDir m_dir;
  QString m_under;
  // The new installation is the program folder: where a journal a killed
  // upgrade left is finished.
  lexor::test::ProgramFolderAt m_home{path(QStringLiteral("prog"))};
};

}  // namespace uplift::test
