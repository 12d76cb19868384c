#pragma once
// One input as a backed-up note database and user file: the restore's
// merge of the notes (mergeUserNotes, an SQLite file from outside) and the
// restore of the whole backup (restoreRecords). A hostile database gives false, never a
// fault, and leaves a database the program can open. Fuzz program only.
#include "fuzz/fuzz_common.h"
#include "main/shell/backupplan.h"

#include <cstdint>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace corvex::fuzz {

inline bool runBackupRestore(const std::uint8_t* data, std::size_t size) {
  Limits limits;
  if (!clearUserFolder({"backup"})) return false;
  auto yes = std::make_shared<SilentMessages>();
  yes->answers = ~0u;  // the restore's one question is answered Yes
  MessagesScope quiet(yes);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  QDir().mkpath(QStringLiteral("backup"));
  writeInput("backup/usernote.mdb", bytes);
  writeInput("backup/3b0.tag", bytes);
  lexmain::mergeUserNotes(QStringLiteral("backup/usernote.mdb"), QStringLiteral("usernote.mdb"));
  // The database merged into is still one the program can read.
  sqlite3* db = nullptr;
  LEXOR_FUZZ_EXPECT(sqlite3_open_v2("usernote.mdb", &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK);
  LEXOR_FUZZ_EXPECT(sqlite3_exec(db, "SELECT count(*) FROM English", nullptr, nullptr, nullptr) == SQLITE_OK);
  sqlite3_close(db);
  const QString said = lexmain::restoreRecords(QStringLiteral("backup"), QDir::currentPath(), QStringLiteral(".."));
  LEXOR_FUZZ_EXPECT(!said.isEmpty());
  if (said.startsWith(QString::fromUtf8(lexmain::kMsgRestoreDone)))
    LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("3b0.tag")) == std::string(bytes));
  return limits.ok();
}

inline std::span<const std::string> backupSeeds() {
  static const std::string seeds[] = {std::string("SQLite format 3\0", 16) + std::string(84, '\0'), "not a database"};
  return seeds;
}
inline std::vector<std::uint8_t> makeBackupInput(std::mt19937& rng) {
  return mutateSeed(rng, backupSeeds(), std::string_view("\0\x01\xff", 3), 4096);
}

}  // namespace corvex::fuzz
