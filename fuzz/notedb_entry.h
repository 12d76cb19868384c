#pragma once
// One input read as the user-note database usernote.mdb of the program
// folder: the check made at start, then notes looked up, stored and removed
// by word, as the learning windows do. A damaged or foreign file gives
// false or no note, never a fault, and a note stored reads back. Shared by
// the fuzz program and the learning windows' seeded test.
#include "fuzz/fuzz_common.h"
#include "main/learning/usernotes.h"
#include "main/shell/lexorglobals.h"

#include <QDir>
#include <cstdint>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace corvex::fuzz {

namespace detail {
// The bytes of a database made in memory by the statements given.
inline std::string databaseBytes(const char* sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(":memory:", &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
    sqlite3_int64 n = 0;
    if (unsigned char* p = sqlite3_serialize(db, "main", &n, 0)) {
      out.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
      sqlite3_free(p);
    }
  }
  sqlite3_close(db);
  return out;
}
// True when SQLite finds the file sound (PRAGMA quick_check says "ok").
inline bool quickCheckPasses(const char* path) {
  sqlite3* db = nullptr;
  bool ok = false;
  if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      ok = text && std::string_view(text) == "ok" && sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return ok;
}
}  // namespace detail

inline bool readNoteDatabase(const std::uint8_t* data, std::size_t size) {
  using lexmain::globals;
  Limits limits;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ::unlink("../usernote.mdb-journal");
  writeInput("../usernote.mdb", bytes);
  globals().AppPath = QDir(QStringLiteral("..")).absolutePath();
  globals().NotesUnavailable = 0;
  lexmain::OpenUserNoteDb();
  const lexmain::UserNoteDb& db = lexmain::userNotes();
  LEXOR_FUZZ_EXPECT(db.path() == QDir(QStringLiteral("../usernote.mdb")).absolutePath());
  const bool usable = globals().NotesUnavailable == 0;
  // SQLite answers from a damaged file as it finds it (an index that misses
  // rows of its table): a stored note must read back only from a sound one.
  // Every operation opens the file anew, so the checks here are few.
  int soundness = -1;
  auto sound = [&soundness] {
    if (soundness < 0) soundness = detail::quickCheckPasses("../usernote.mdb") ? 1 : 0;
    return soundness == 1;
  };
  // A word of the input too, so that rows it holds can be met.
  const QString fromInput =
      QString::fromUtf8(bytes.data() + size / 2, static_cast<qsizetype>(std::min<std::size_t>(12, size - size / 2)));
  for (const QString& word : {QStringLiteral("苹果"), fromInput}) {
    const QString before = lexmain::GetUserNote(word);
    if (!usable) {
      LEXOR_FUZZ_EXPECT(before.isEmpty());
      continue;
    }
    LEXOR_FUZZ_EXPECT(globals().NoteMissing == 0 || before.isEmpty());
    const QString note = QStringLiteral("note of ") + word;
    if (!db.store(word, note)) continue;
    if (db.find(word) != note) LEXOR_FUZZ_EXPECT(!sound());
    if (db.remove(word) && db.find(word)) LEXOR_FUZZ_EXPECT(!sound());
  }
  lexmain::CloseUserNoteDb();
  LEXOR_FUZZ_EXPECT(lexmain::userNotes().path().isEmpty() || !usable);
  globals().NotesUnavailable = 0;
  return limits.ok();
}


inline std::span<const std::string> noteDatabaseSeeds() {
  static const std::vector<std::string> seeds = {
      detail::databaseBytes("CREATE TABLE English(word TEXT PRIMARY KEY, note TEXT);"
                            "INSERT INTO English VALUES('apple','a fruit'),('pear',NULL),('be', x'ff00');"),
      detail::databaseBytes("CREATE TABLE English(word INTEGER, other BLOB); INSERT INTO English VALUES(1, 2);"),
      detail::databaseBytes("CREATE TABLE Other(x); CREATE VIEW English AS SELECT 'apple' AS word, 'v' AS note;"),
      std::string("SQLite format 3\0", 16) + std::string(84, '\0'),
      "",
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeNoteDatabaseInput(std::mt19937& rng) {
  return mutateSeed(rng, noteDatabaseSeeds(), std::string_view("\0\x01\xff\x10", 4), 4096);
}

}  // namespace corvex::fuzz
