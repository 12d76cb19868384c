#pragma once
// Whole record files read straight into the arrays the engine keeps: one
// read() into the array's own storage, no buffer in between.
#include "platform/files.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace corvex::booklib {

// The file's bytes into `bytes` (resized to the file's size; nothing else
// written). Errors as lexor::readFile: CannotOpen for a missing file or one
// that is not a regular file, TooLarge, CannotRead.
lexor::ReadError readWholeFile(const QString& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes);

// The same into an array of little-endian 32-bit values; a remainder that
// makes no whole value is dropped.
lexor::ReadError readWholeFile(const QString& path, std::uint64_t maxBytes, std::vector<std::int32_t>& values);

}  // namespace corvex::booklib
