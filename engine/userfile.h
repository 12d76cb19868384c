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
// the old file is then as it was. It takes the folder lock itself: do not
// call it (nor a vc write function) while holding a lexor::FolderLock on the
// same folder, the lock would wait for itself and the save fail.
bool saveUserFile(const QString& path, std::span<const std::uint8_t> data);

}  // namespace corvex
