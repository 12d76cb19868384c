#pragma once
// Number helpers of the common library: sorting, de-duplication and shuffling
// of 32-bit arrays, and reading a 16-bit value as unsigned.
#include <cstdint>
#include <span>

namespace ktcomm {

// Sorts unsigned values up, in place.
void vcSortUINT(std::span<std::uint32_t> values);
// Drops every repeated value in place, keeping the first of each in its order
// (on a sorted array: the adjacent repeats); returns the count left at the front.
int vcRemoveSameUINT(std::span<std::uint32_t> values);

// Puts the values into a uniformly random order in place (each kept once),
// drawing from the random-number service.
void vcRandomIntArray(std::span<std::int32_t> values);
void vcRandomIntArray(std::span<std::uint32_t> values);

// The 16-bit value read as unsigned, 0 to 65535.
int vcWordToUnsigned(std::int16_t value);

}  // namespace ktcomm
