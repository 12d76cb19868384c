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
  LEXOR_FUZZ_EXPECT(usable == db.check());
  // A word of the input too, so that rows it holds can be met.
  const QString fromInput =
      QString::fromUtf8(bytes.data() + size / 2, static_cast<qsizetype>(std::min<std::size_t>(12, size - size / 2)));
  for (const QString& word : {QStringLiteral("apple"), QStringLiteral("苹果"), fromInput}) {
    const QString before = lexmain::GetUserNote(word);
    LEXOR_FUZZ_EXPECT(usable || before.isEmpty());
    if (usable) LEXOR_FUZZ_EXPECT((globals().NoteMissing == -1) == !db.find(word).has_value());
    const QString note = QStringLiteral("note of ") + word;
    if (usable && db.store(word, note)) {
      LEXOR_FUZZ_EXPECT(db.find(word) == note);
      if (db.remove(word)) LEXOR_FUZZ_EXPECT(!db.find(word));
    }
  }
  lexmain::CloseUserNoteDb();
  LEXOR_FUZZ_EXPECT(lexmain::userNotes().path().isEmpty() || !usable);
  globals().NotesUnavailable = 0;
  return limits.ok();
}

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
}  // namespace detail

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
