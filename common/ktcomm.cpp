/*
 * Small standalone helpers that keep no state: a file existence test, a two-word phrase test,
 * sorting and squeezing of unsigned arrays, and text lengths that stop at the first zero byte.
 */
#include "common/ktcomm.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstring>

namespace ktcomm {

void vcLoadKtcommon() {}

int vcNtOr95() { return 1; }

int vcIfFileExist(std::string_view path) {
  if (path.empty()) return 0;
  // The GBK bytes become a Unicode path first; an empty view answers 0 without touching the file
  // system.
  return lexor::pathExists(lexor::fromGbk(path)) ? 1 : 0;
}

int vcIsExpress(std::string_view text) {
  // A phrase has at least two words: a blank with something on both sides.
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  // All blanks leave last at npos as well, so this check comes before substr. "  look up " gives
  // core "look up", which holds a blank, so 1.
  if (first == std::string_view::npos) return 0;
  std::string_view core = text.substr(first, last - first + 1);
  return core.find(' ') != std::string_view::npos ? 1 : 0;
}

void vcSortUINT(std::span<std::uint32_t> values) { std::sort(values.begin(), values.end()); }

int vcRemoveSameUINT(std::span<std::uint32_t> values) {
  // std::unique drops only adjacent repeats: {3,3,1,3} keeps 3 values, 3,1,3.
  auto end = std::unique(values.begin(), values.end());
  return static_cast<int>(end - values.begin());
}

int vcMystrlen(std::string_view text) {
  std::size_t z = text.find('\0');
  return static_cast<int>(z == std::string_view::npos ? text.size() : z);
}

int vcTextLength(std::string_view text) { return vcMystrlen(text); }

}  // namespace ktcomm
