#pragma once
// Saving and reading the user's record files (tags, pages, dates, cards,
// notebooks): every rewrite goes through the save helper under the user
// folder's lock, every read is capped in size.
#include <QString>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvex {

// Largest record file the engine reads whole (tags, pages, index, date file).
inline constexpr std::uint64_t kMaxRecordFileBytes = 64ull << 20;

// Writes data as the new content of path: temporary file, checked writes,
// sync, rename, under the lock of path's folder. False when anything failed;
// the old file is then as it was. It takes the folder lock itself (held once
// more when this thread holds it exclusively; refused inside a shared hold).
bool saveUserFile(const QString& path, std::span<const std::uint8_t> data);

// Makes path with data unless it exists by the time the folder's lock is held
// (another program may have made it, and saved into it, since the caller
// looked): true when the file is there. A reader that holds the lock shared
// makes it under that hold: no save can come between its look and this one,
// and every reader makes the same file.
bool saveMissingUserFile(const QString& path, std::span<const std::uint8_t> data);

}  // namespace corvex
