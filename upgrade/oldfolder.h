#pragma once
// What the upgrade reads from a hand-made old installation and what it must
// say about it: the old user folders as the system names them (GBK bytes of
// a folder unzipped without name conversion included), and the one warning
// that names every file left behind with its cause.
#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace uplift {

// An entry name as the file system holds it, shown: UTF-8 when it is valid
// UTF-8, else GBK (names of a Windows archive unpacked as they were).
QString decodeEntryName(const QByteArray& raw);

// The user folder `entry` (a shown name from oldUserFolders) of an old
// installation, opened for reading. A name that is not UTF-8 cannot be
// spelt in a path of this process; the folder is then reached through its
// open descriptor.
class OldUserFolder {
 public:
  OldUserFolder(const QString& oldFolder, const QString& entry);
  ~OldUserFolder();
  OldUserFolder(const OldUserFolder&) = delete;
  OldUserFolder& operator=(const OldUserFolder&) = delete;
  bool found() const { return !m_path.isEmpty(); }
  // A path of the folder for the rest of this run.
  const QString& path() const { return m_path; }

 private:
  int m_fd = -1;
  QString m_path;
};

// The files an upgrade left behind, each with its cause, and how many
// records it wrote.
class UpgradeReport {
 public:
  void refuse(const QString& name, lexor::Refusal why);
  void add(const lexor::RefusedFiles& files);
  // A date file whose book came over without it: its pages lost their learn dates.
  void datesLost(const QString& dayFile);
  bool lostDates() const { return m_lostDates; }
  void wrote(int files) { m_written += files; }
  int written() const { return m_written; }
  bool clean() const { return m_lines.isEmpty(); }
  // The one warning; empty when nothing was left behind.
  QString warning() const;

 private:
  QStringList m_lines;
  int m_written = 0;
  bool m_lostDates = false;
};

// A listed name as it can be shown: control characters spelt out.
QString shownFileName(const QString& name);

}  // namespace uplift
