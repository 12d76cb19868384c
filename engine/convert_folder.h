#pragma once
// A change of many record files of one folder made as one step: the new files
// are written into a work folder first, and only when all of them are there do
// they replace the old ones. A failure before that leaves the folder as it was.
#include "platform/files.h"
#include "platform/records.h"

#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace corvex::convert {

class FolderChange {
 public:
  // Looks at the files of folder (the current folder when empty).
  explicit FolderChange(QString folder = QString());

  // The records <id>.tag, <id>.pag and <id>.day (or only .tag) as the folder
  // holds them at this point of the change.
  void drop(const std::string& id, bool tagOnly = false);
  // The records of from take the names of to (replacing those of to).
  void rename(const std::string& from, const std::string& to, bool tagOnly = false);
  // All renames at once: every source is taken away first, then each takes
  // its new name.
  void renameAll(const std::vector<std::pair<std::string, std::string>>& moves, bool tagOnly);
  // Every tag file of the folder (as it will be) from the 2000 layout.
  void convert2000Tags() { m_convertTags = true; }

  // 0 done; -1 a file could not be read; -3 a file could not be written.
  int commit();

 private:
  struct Entry {
    QString name;    // the name it will have
    QString source;  // the existing file it comes from
    bool moved = false;
  };
  void moveEntry(const QString& fromKey, const QString& toName);

  QString m_folder;
  std::map<QString, QString> m_original;  // lower-case name -> existing name
  std::map<QString, Entry> m_entries;     // lower-case name -> entry
  bool m_convertTags = false;
};

// Copies bdclib\<name> of the program folder over <name> in the current folder
// and makes the copy writable. False when the master copy is missing or the
// copy fails.
bool renewRootLibrary(const QString& name);

// Copies the files of a folder into another (not its subfolders, nor our own
// hidden lock and temporary files), overwriting. -1 when the source folder is
// missing, 1 copied, -3 some file could not be copied (the others are; what
// was left behind and why goes to refused). A listed name is never re-parsed
// as a path: one holding a separator, ".." or a control character is refused.
int copyFolderFiles(const QString& source, const QString& destination, lexor::RefusedFiles* refused = nullptr);

}  // namespace corvex::convert
