#pragma once
// Root libraries: 56-byte records (two 20-byte texts, first word, word count,
// a spare value and the learn date), and the root text files (.sea) that the
// records of the root, prefix and suffix lists address by offset and length.
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr std::size_t kRootRecordBytes = 56;
inline constexpr std::size_t kRootTextField = 20;

struct RootRecord {
  std::string text1;  // code page 936, at most 19 bytes
  std::string text2;
  std::int32_t first = 0;
  std::int32_t count = 0;
  std::int32_t learnDate = -1;  // not learned
};

// The bytes of a root library.
std::string rootLibraryBytes(const std::vector<RootRecord>& records);

}  // namespace databuild
