#pragma once
// ktcomm2003: our common library (text, files, numbers, wave and MP3, news,
// speech, dictionaries). Text crosses as code page 936 bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ktcomm {

// Loads the library (nothing to do: it is linked); kept so programs can call it first.
void vcLoadKtcommon();
// Kind of operating system; 2 would be Windows 95, which this never is.
int vcNtOr95();

// Nonzero when the file exists (case-insensitive lookup, '\\' or '/' separators).
int vcIfFileExist(std::string_view path);
// 1 when the text is a phrase (two or more words separated by blanks), else 0.
int vcIsExpress(std::string_view text);
// Sorts unsigned values up, in place.
void vcSortUINT(std::span<std::uint32_t> values);
// Drops repeats from a sorted array in place; returns the count left.
int vcRemoveSameUINT(std::span<std::uint32_t> values);
// Bytes before the terminating zero.
int vcMystrlen(std::string_view text);
int vcTextLength(std::string_view text);

}  // namespace ktcomm
