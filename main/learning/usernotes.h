#pragma once
// The user-note database usernote.mdb in the program folder: an SQLite file
// with the table English(word TEXT PRIMARY KEY, note TEXT), one row per word
// that has a note, shared by every user of the installation.
//
// Notes are read and written by word only; nothing keeps a position in the
// table between calls, so whatever another window looked up meanwhile cannot
// redirect a save. The file may sit on a shared folder, and the main program
// and other programs of the suite read it at the same time, so every
// operation opens its own connection, waits up to kBusyMs for a writer to
// finish, runs one statement and closes again. The journal stays in the
// default rollback mode: WAL needs shared memory that network folders do not
// offer.
#include <QString>
#include <optional>

namespace lexmain {

class UserNoteDb {
 public:
  static constexpr int kBusyMs = 3000;

  // The file to use; nothing is opened yet.
  explicit UserNoteDb(QString path = QString());
  const QString& path() const { return m_path; }

  // Checks that the file is there, is a database and holds (or can be given)
  // the table. False when it is missing, damaged or locked beyond the wait.
  bool check() const;
  // The note of the word; nullopt when the word has none or the file cannot
  // be read (readable() tells which).
  std::optional<QString> find(const QString& word) const;
  // Adds the note of a word, or replaces the one it has. False on failure.
  bool store(const QString& word, const QString& note) const;
  // Deletes the note of a word (none is no error). False on failure.
  bool remove(const QString& word) const;

 private:
  QString m_path;
};

// usernote.mdb in the program folder (found regardless of letter case).
QString userNotePath();

// The procedures the learning windows call; they keep NotesUnavailable in
// the shared state.
void OpenUserNoteDb();
void CloseUserNoteDb();
// The note of the word (empty when none); sets NoteMissing as found.
QString GetUserNote(const QString& word);
// The database the windows use while NotesUnavailable is 0.
const UserNoteDb& userNotes();

}  // namespace lexmain
