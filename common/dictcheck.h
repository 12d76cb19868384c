#pragma once
// The index check at a dictionary's first open, for the dictionary's own use:
// the walk over every record of an index file (dictfile::recordsSound in
// blocks) and the list of indexes that passed it (dictfile::checkListPath).
// The calls that tests and benchmarks reach are declared in dictionary.h.
#include "common/dictionary.h"
#include "platform/records.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ktcomm::dictcheck {

// Where a record's entry lies in the library; nothing when it is empty, too
// long or not inside the library. The check and every search bound entries
// alike.
inline std::optional<std::pair<std::uint64_t, std::size_t>> entryBounds(const std::uint8_t* rec,
                                                                        std::uint64_t libSize) {
  const std::uint64_t off = lexor::getU32(rec + dictfile::kOffsetAt);
  const std::uint64_t len = lexor::getU32(rec + dictfile::kLengthAt);
  if (len == 0 || len > kDictEntryBytes || off + len > libSize) return std::nullopt;
  return std::pair{off, static_cast<std::size_t>(len)};
}

inline std::string_view recordKey(const std::uint8_t* rec) {
  const char* p = reinterpret_cast<const char*>(rec);
  return std::string_view(p, strnlen(p, dictfile::kKeyField));
}

// True when every record of the index file behind `fd` (`count` of them,
// after the header) is sound for a library of `libSize` bytes.
bool recordsSoundInFile(int fd, std::uint32_t count, std::uint64_t libSize);

// The check list as an open read it, so that the line it adds goes after it
// without a second read.
struct CheckList {
  std::string text;
  bool appendable = false;  // a regular file short enough, or none yet
};

// True when `line` (dictfile::checkedLine) is in the list; `list` keeps what
// was read for listAsChecked.
bool listedAsChecked(const std::string& line, CheckList& list);
// Adds the line of an index that passed; a list that cannot be written only
// means the next open checks again.
void listAsChecked(const std::string& line, const CheckList& list);

}  // namespace ktcomm::dictcheck
