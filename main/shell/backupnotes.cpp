// The user notes a restore merges: the shared note database, by word.
#include "backupplan.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace lexmain {

// Merges the backup's English rows into the note database at `into`, making its table when
// missing; a word in both keeps the backup's note. False when `from` is no file or any step fails.
bool mergeUserNotes(const QString& from, const QString& into) {
  if (!QFileInfo(from).isFile()) return false;
  sqlite3* db = nullptr;
  const QByteArray intoPath = QFile::encodeName(into);
  if (sqlite3_open_v2(intoPath.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // A failed open can still leave a handle, which must be closed.
    sqlite3_close(db);
    return false;
  }
  // Waits up to five seconds for a lock another program holds.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* attach = nullptr;
  bool ok = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS English(word TEXT PRIMARY KEY, note TEXT)", nullptr,
                         nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS backup", -1, &attach, nullptr) == SQLITE_OK;
  if (ok) {
    const QByteArray fromPath = QFile::encodeName(from);
    // Bound as a parameter, so the path needs no quoting.
    sqlite3_bind_text(attach, 1, fromPath.constData(), int(fromPath.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(attach) == SQLITE_DONE;
  }
  sqlite3_finalize(attach);
  if (ok) {
    ok = sqlite3_exec(db,
                      "BEGIN IMMEDIATE; INSERT OR REPLACE INTO main.English(word, note) "
                      "SELECT word, note FROM backup.English; COMMIT;",
                      nullptr, nullptr, nullptr) == SQLITE_OK;
    // Undoes a partial insert, leaving `into` as it was.
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DETACH DATABASE backup", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return ok;
}

}  // namespace lexmain
