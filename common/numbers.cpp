#include "common/numbers.h"

#include "platform/services.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace ktcomm {
namespace {
template <typename T>
void shuffle(std::span<T> values) {
  // Fisher-Yates: every order is equally likely.
  auto& r = lexor::rng();
  for (std::size_t i = values.size(); i > 1; --i) {
    std::size_t j = r.below(static_cast<std::uint32_t>(i));
    std::swap(values[i - 1], values[j]);
  }
}
}  // namespace

void vcSortUINT(std::span<std::uint32_t> values) { std::sort(values.begin(), values.end()); }

int vcRemoveSameUINT(std::span<std::uint32_t> values) {
  // Callers sort first, but an unsorted array must not keep repeats either.
  std::unordered_set<std::uint32_t> seen;
  seen.reserve(values.size());
  std::size_t kept = 0;
  for (std::uint32_t v : values)
    if (seen.insert(v).second) values[kept++] = v;
  return static_cast<int>(kept);
}

void vcRandomIntArray(std::span<std::int32_t> values) { shuffle(values); }
void vcRandomIntArray(std::span<std::uint32_t> values) { shuffle(values); }

int vcWordToUnsigned(std::int16_t value) { return static_cast<std::uint16_t>(value); }

}  // namespace ktcomm
