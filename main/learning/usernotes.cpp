/*
 * Keeps one note per word in the English table of an SQLite file in the program folder. Each find,
 * store or remove opens its own read-write connection, which never creates the file and waits out
 * locks up to a busy timeout, and runs a single prepared statement; both are released when they go
 * out of scope. A single function-local UserNoteDb holds the path. OpenUserNoteDb points it at
 * usernote.mdb and sets NotesUnavailable to -1 if the check fails, after which opening and
 * GetUserNote do nothing for the rest of the run. GetUserNote records in NoteMissing whether a
 * note was found.
 */
#include "main/learning/usernotes.h"

#include "main/shell/lexorglobals.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace lexmain {
namespace {

// One connection for one operation; closed on every path.
class Connection {
 public:
  explicit Connection(const QString& path) {
    // An empty path, or one that is missing or is a directory, leaves m_db null, so every later
    // call on this connection fails.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    const QByteArray name = QFile::encodeName(path);
    // Without SQLITE_OPEN_CREATE, a file that vanishes between the check and the open is not
    // recreated.
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed here.
      sqlite3_close(m_db);
      m_db = nullptr;
      return;
    }
    sqlite3_busy_timeout(m_db, UserNoteDb::kBusyMs);
  }
  // sqlite3_close accepts a null handle, so a connection that never opened closes without error.
  ~Connection() { sqlite3_close(m_db); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  sqlite3* db() const { return m_db; }

  bool exec(const char* sql) const { return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* m_db = nullptr;
};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // A null db or a failed prepare leaves m_st null; callers test ok() before binding.
    if (db && sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK) m_st = nullptr;
  }
  ~Statement() { sqlite3_finalize(m_st); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return m_st != nullptr; }
  void bind(int i, const QString& text) {
    const QByteArray u = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because u is destroyed when bind returns.
    sqlite3_bind_text(m_st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
  }
  int step() { return sqlite3_step(m_st); }
  QString column(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
    // A NULL note yields a null QString rather than an empty optional.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_st, i)) : QString();
  }

 private:
  sqlite3_stmt* m_st = nullptr;
};

constexpr char kCreate[] = "CREATE TABLE IF NOT EXISTS English(word TEXT PRIMARY KEY, note TEXT)";

// A function-local static, created on first use and shared by every caller.
UserNoteDb& notesInUse() {
  static UserNoteDb db;
  return db;
}

}  // namespace

UserNoteDb::UserNoteDb(QString path) : m_path(std::move(path)) {}

bool UserNoteDb::check() const {
  Connection c(m_path);
  if (!c.db()) return false;
  // Reading the schema proves the file is a database; the table is made when
  // an installation's file was shipped empty.
  return c.exec("SELECT count(*) FROM sqlite_master") && c.exec(kCreate);
}

std::optional<QString> UserNoteDb::find(const QString& word) const {
  Connection c(m_path);
  Statement st(c.db(), "SELECT note FROM English WHERE word = ?1");
  if (!st.ok()) return std::nullopt;
  st.bind(1, word);
  // No row for the word, a locked file or any failure to open or prepare all give nullopt.
  if (st.step() != SQLITE_ROW) return std::nullopt;
  return st.column(0);
}

bool UserNoteDb::store(const QString& word, const QString& note) const {
  Connection c(m_path);
  // Because word is the primary key, one statement serves both adding and editing.
  Statement st(c.db(), "INSERT OR REPLACE INTO English(word, note) VALUES(?1, ?2)");
  if (!st.ok()) return false;
  st.bind(1, word);
  st.bind(2, note);
  // Only SQLITE_DONE counts; a lock still held after the busy timeout returns false.
  return st.step() == SQLITE_DONE;
}

bool UserNoteDb::remove(const QString& word) const {
  Connection c(m_path);
  Statement st(c.db(), "DELETE FROM English WHERE word = ?1");
  if (!st.ok()) return false;
  st.bind(1, word);
  // Removing a word that has no note still finishes with SQLITE_DONE and returns true.
  return st.step() == SQLITE_DONE;
}

QString userNotePath() {
  // When AppPath is empty, the path falls back to the program folder.
  const QString base = globals().AppPath.isEmpty() ? lexor::programFolder() : globals().AppPath;
  return lexor::resolvePath(QDir(base).filePath(QStringLiteral("usernote.mdb")));
}

void OpenUserNoteDb() {
  if (globals().NotesUnavailable == -1) return;  // stays off for the run
  notesInUse() = UserNoteDb(userNotePath());
  // A failed check turns notes off, and later calls return at the early exit above.
  if (!notesInUse().check()) globals().NotesUnavailable = -1;
}

void CloseUserNoteDb() {
  // Nothing stays open between operations; the file name is forgotten.
  if (globals().NotesUnavailable != -1) notesInUse() = UserNoteDb();
}

QString GetUserNote(const QString& word) {
  if (globals().NotesUnavailable == -1) return QString();
  const auto note = notesInUse().find(word);
  // -1 covers both a missing row and a failed lookup.
  globals().NoteMissing = note ? 0 : -1;
  return note.value_or(QString());
}

// Callers get read access to the shared database object.
const UserNoteDb& userNotes() { return notesInUse(); }

}  // namespace lexmain
